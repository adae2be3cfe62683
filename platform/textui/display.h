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

    // Something changed: paint again before the next wait for input.
    void Invalidate() { dirty_ = true; }
    bool Dirty() const { return dirty_; }
    // Paints root and everything in it, then hands the cells to the driver.
    void Repaint(TView& root);

    // For views while they paint: one cell, clipped to the screen and to clip.
    void Put(int x, int y, TScreenCell cell, const TRect& clip);
    // count cells from (x, y) on in one row, clipped likewise.
    void PutRow(int x, int y, const TScreenCell* cells, int count, const TRect& clip);
    // Darkens a rectangle (a shadow), clipped likewise.
    void Shade(const TRect& area, const TRect& clip, uint8_t attr);

    const TScreenCell& At(int x, int y) const {
        return cells_[static_cast<size_t>(y * columns_ + x)];
    }
    const std::vector<TScreenCell>& Cells() const { return cells_; }

  private:
    static TDisplay* active_;
    TScreenDriver& driver_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<TScreenCell> cells_;
    bool dirty_ = true;
};
