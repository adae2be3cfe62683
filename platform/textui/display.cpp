#include "display.h"

#include <algorithm>
#include <cstring>

#include "view.h"

TDisplay* TDisplay::active_ = nullptr;

TDisplay::TDisplay(TScreenDriver& driver) : driver_(driver) {
    active_ = this;
    Resize();
}

TDisplay::~TDisplay() {
    if (active_ == this) active_ = nullptr;
}

void TDisplay::Resize() {
    columns_ = std::max(0, driver_.Columns());
    rows_ = std::max(0, driver_.Rows());
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), TScreenCell{});
    dirty_ = true;
}

void TDisplay::Repaint(TView& root) {
    dirty_ = false;
    // Blank, a cell at a time no more: what is filled is copied on.
    if (!cells_.empty()) {
        cells_[0] = TScreenCell{' ', 0x07};
        for (size_t filled = 1; filled < cells_.size();) {
            const size_t count = std::min(filled, cells_.size() - filled);
            std::memcpy(cells_.data() + filled, cells_.data(), count * sizeof(TScreenCell));
            filled += count;
        }
    }
    if (root.GetState(sfVisible)) root.Draw();

    // The cursor of the focused view, when it shows one.
    TView* focused = root.FocusedView();
    bool cursorShown = false;
    if (focused && focused->GetState(sfCursorVis) && focused->Exposed()) {
        TPoint p = focused->MakeGlobal(focused->cursor);
        TRect clip = focused->GetClipRect();
        if (clip.Contains(p)) {
            driver_.SetCursor(p.x, p.y, true);
            cursorShown = true;
        }
    }
    if (!cursorShown) driver_.SetCursor(0, 0, false);
    driver_.Show(cells_.data(), columns_, rows_);
}

void TDisplay::Put(int x, int y, TScreenCell cell, const TRect& clip) {
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
    if (!clip.Contains({x, y})) return;
    cells_[static_cast<size_t>(y * columns_ + x)] = cell;
}

void TDisplay::PutRow(int x, int y, const TScreenCell* cells, int count, const TRect& clip) {
    if (y < 0 || y >= rows_ || y < clip.a.y || y >= clip.b.y) return;
    const int from = std::max({x, 0, clip.a.x});
    const int to = std::min({x + count, columns_, clip.b.x});
    if (from >= to) return;
    std::copy(cells + (from - x), cells + (to - x), cells_.begin() + (y * columns_ + from));
}

void TDisplay::Shade(const TRect& area, const TRect& clip, uint8_t attr) {
    TRect r = area;
    r.Intersect(clip);
    r.Intersect(TRect(0, 0, columns_, rows_));
    for (int y = r.a.y; y < r.b.y; ++y)
        for (int x = r.a.x; x < r.b.x; ++x)
            cells_[static_cast<size_t>(y * columns_ + x)].attr = attr;
}
