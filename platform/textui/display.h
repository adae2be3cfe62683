// The screen as the framework sees it: a grid of cells that the views paint
// back to front, shown through a driver once painting is done.
#pragma once

#include <vector>

#include "objects.h"
#include "screen_cell.h"
#include "screen_driver.h"

class TView;

class TDisplay {
  public:
    explicit TDisplay(TScreenDriver& driver);
    ~TDisplay();
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // The display views paint on; one at a time.
    static TDisplay* Active() { return active_; }

    TScreenDriver& Driver() { return driver_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    // Takes the driver's size again, after a resize.
    void Resize();

    // Everything changed: paint the whole screen again before the next wait
    // for input.
    void Invalidate();
    // What lies in area (screen columns and rows) changed: paint it again.
    void Invalidate(const TRect& area);
    bool Dirty() const { return !damage_.Empty(); }
    // Paints what changed of root and everything in it, then hands the
    // cells to the driver. Only views that lie in the changed area draw,
    // and only cells inside it are written.
    void Repaint(TView& root);
    // Whether a view's area on the screen is painted in this repaint.
    bool Paints(const TRect& area) const;
    // What this repaint writes: the rest of the screen is kept.
    const TRect& Painting() const { return painting_; }
    // While a repaint is checked against one of the whole screen: a view
    // that keeps what it drew last draws everything again instead.
    bool DrawingAnew() const { return drawingAnew_; }

    // For views while they paint: one cell, clipped to the screen and to clip.
    void Put(int x, int y, TScreenCell cell, const TRect& clip);
    // rows rows of count cells from (x, y) on, clipped likewise: row r's
    // cells from cells + r * stride on (a stride of 0: one row over and
    // over).
    void PutRows(int x, int y, const TScreenCell* cells, size_t stride, int count, int rows,
                 const TRect& clip);
    // Darkens a rectangle (a shadow), clipped likewise.
    void Shade(const TRect& area, const TRect& clip, uint8_t attr);

    const TScreenCell& At(int x, int y) const {
        return cells_[static_cast<size_t>(y * columns_ + x)];
    }
    const std::vector<TScreenCell>& Cells() const { return cells_; }

  private:
    TRect Screen() const { return TRect(0, 0, columns_, rows_); }
    void Blank(const TRect& area);
    void CheckAgainstWholeRepaint(TView& root, const TRect& painted);

    static TDisplay* active_;
    TScreenDriver& driver_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<TScreenCell> cells_;
    TRect damage_;    // changed since the last repaint; empty when nothing did
    TRect painting_;  // what the repaint under way writes: the rest is kept
    bool drawingAnew_ = false;
};
