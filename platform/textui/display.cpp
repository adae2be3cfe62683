/*
 * Holds the screen as a buffer of cells and redraws only the damaged part of it. Invalidate
 * gathers damage into one rectangle; Repaint takes it, lets the root view draw within it, sets the
 * cursor and hands the buffer to the driver. The drawing methods clip to painting_, which is the
 * damaged area while Repaint draws and the whole screen otherwise. Resize must run when the
 * driver's size changes, since the buffer's indexes depend on it.
 */
#include "display.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "view.h"

TDisplay* TDisplay::active_ = nullptr;

TDisplay::TDisplay(TScreenDriver& driver) : driver_(driver) {
    active_ = this;
    Resize();
}

TDisplay::~TDisplay() {
    // A display made later may have become the active one, and it must stay so.
    if (active_ == this) active_ = nullptr;
}

// Drops the old contents and damages the whole screen, because cells at the old width would land
// in the wrong places. Negative sizes count as 0.
void TDisplay::Resize() {
    columns_ = std::max(0, driver_.Columns());
    rows_ = std::max(0, driver_.Rows());
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), TScreenCell{});
    painting_ = Screen();
    Invalidate();
}

void TDisplay::Invalidate() {
    damage_ = Screen();
    // A screen of no size still goes out once.
    if (damage_.Empty()) damage_ = TRect(0, 0, 1, 1);
}

// Damage is one bounding rectangle, so two distant spots cost everything between them: one cell in
// each of two opposite corners repaints the whole screen.
void TDisplay::Invalidate(const TRect& area) {
    TRect r = area;
    r.Intersect(Screen());
    if (r.Empty()) return;
    if (damage_.Empty())
        damage_ = r;
    else
        damage_.Union(r);
}

// A partial overlap with the area being painted is enough.
bool TDisplay::Paints(const TRect& area) const {
    TRect r = area;
    r.Intersect(painting_);
    return !r.Empty();
}

// The area must be nonempty and inside the screen, as nothing is clipped here; both callers see to
// that.
void TDisplay::Blank(const TRect& area) {
    // The first row filled, the others copies of it.
    const size_t width = static_cast<size_t>(area.Width());
    TScreenCell* first = cells_.data() + static_cast<size_t>(area.a.y * columns_ + area.a.x);
    FillCells(first, width, TScreenCell{' ', 0x07});
    for (int y = area.a.y + 1; y < area.b.y; ++y)
        std::memcpy(cells_.data() + static_cast<size_t>(y * columns_ + area.a.x), first,
                    width * sizeof(TScreenCell));
}

void TDisplay::Repaint(TView& root) {
    TRect area = damage_;
    area.Intersect(Screen());
    // Cleared before the views draw, so that damage they report while drawing is kept for the next
    // repaint.
    damage_ = TRect();
    if (!area.Empty()) {
        painting_ = area;
        try {
            // Where the views cover the screen, nothing of the blank would
            // be left.
            if (!root.GetState(sfVisible) || !root.PaintsEveryCell()) Blank(area);
            if (root.GetState(sfVisible)) root.Draw();
            // Widened before the check below, whose second drawing has to reach every cell.
            painting_ = Screen();
            if (driver_.ChecksRepaints() && area != Screen()) CheckAgainstWholeRepaint(root, area);
        } catch (...) {
            // Memory ran out while a view drew: what it left half drawn is
            // drawn again next time.
            painting_ = Screen();
            Invalidate(area);
            throw;
        }
    }

    // The cursor of the focused view, when it shows one.
    TView* focused = root.FocusedView();
    bool cursorShown = false;
    // The cursor shows only if the view wants it, is exposed, and has it inside its clip
    // rectangle; otherwise it is hidden.
    if (focused && focused->GetState(sfCursorVis) && focused->Exposed()) {
        TPoint p = focused->MakeGlobal(focused->cursor);
        TRect clip = focused->GetClipRect();
        if (clip.Contains(p)) {
            driver_.SetCursor(p.x, p.y, true);
            cursorShown = true;
        }
    }
    if (!cursorShown) driver_.SetCursor(0, 0, false);
    // This runs even when nothing was repainted, since the cursor may have changed.
    if (area == Screen())
        driver_.Show(cells_.data(), columns_, rows_);
    else
        driver_.ShowChanged(cells_.data(), columns_, rows_, area);
}

// Draws the whole screen again and compares it with what the partial repaint left, throwing at the
// first cell that differs. Repaint catches the exception, marks the area damaged again and passes
// it on.
void TDisplay::CheckAgainstWholeRepaint(TView& root, const TRect& painted) {
    const std::vector<TScreenCell> partly = cells_;
    Blank(Screen());
    // Set just for this second drawing, and reset on an exception too, so that it never stays on.
    drawingAnew_ = true;
    try {
        if (root.GetState(sfVisible)) root.Draw();
    } catch (...) {
        drawingAnew_ = false;
        throw;
    }
    drawingAnew_ = false;
    for (int y = 0; y < rows_; ++y) {
        for (int x = 0; x < columns_; ++x) {
            const size_t i = static_cast<size_t>(y * columns_ + x);
            if (partly[i] == cells_[i]) continue;
            throw std::logic_error(
                "a repaint of columns " + std::to_string(painted.a.x) + "-" +
                std::to_string(painted.b.x - 1) + ", rows " + std::to_string(painted.a.y) + "-" +
                std::to_string(painted.b.y - 1) + " left cell (" + std::to_string(x) + ", " +
                std::to_string(y) + ") unlike a repaint of the whole screen");
        }
    }
}

void TDisplay::Put(int x, int y, TScreenCell cell, const TRect& clip) {
    // painting_ lies within the screen, so this test also keeps the index inside the buffer.
    if (!painting_.Contains({x, y}) || !clip.Contains({x, y})) return;
    cells_[static_cast<size_t>(y * columns_ + x)] = cell;
}

// The stride is the number of cells from one source row to the next, which may be more than the
// count copied.
void TDisplay::PutRows(int x, int y, const TScreenCell* cells, size_t stride, int count, int rows,
                       const TRect& clip) {
    // Placed and clipped once for all the rows.
    const int top = std::max({y, painting_.a.y, clip.a.y});
    const int bottom = std::min({y + rows, painting_.b.y, clip.b.y});
    const int from = std::max({x, painting_.a.x, clip.a.x});
    const int to = std::min({x + count, painting_.b.x, clip.b.x});
    if (top >= bottom || from >= to) return;
    const auto width = static_cast<size_t>(to - from);
    // What is clipped at the top and left is skipped in the source as well: with x = -2 and
    // clipping at column 0, each row starts from its third cell.
    const TScreenCell* source = cells + static_cast<size_t>(top - y) * stride + (from - x);
    TScreenCell* target = cells_.data() + static_cast<size_t>(top) * static_cast<size_t>(columns_) +
                          static_cast<size_t>(from);
    for (int row = top; row < bottom; ++row, source += stride, target += columns_) {
        if (width == 1)
            *target = *source;
        else
            std::memcpy(target, source, width * sizeof(TScreenCell));
    }
}

// Recolors cells already drawn and keeps their characters, so whatever is to be shaded must be
// drawn first.
void TDisplay::Shade(const TRect& area, const TRect& clip, uint8_t attr) {
    TRect r = area;
    r.Intersect(clip);
    r.Intersect(painting_);
    for (int y = r.a.y; y < r.b.y; ++y)
        for (int x = r.a.x; x < r.b.x; ++x)
            cells_[static_cast<size_t>(y * columns_ + x)].attr = attr;
}
