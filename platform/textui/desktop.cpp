/*
 * Draws the pattern behind the windows and switches between and arranges the windows in front of
 * it. The desktop inserts its background first and later uses it as the marker for the back of the
 * window order. Commands reach the subviews before the desktop acts on them. Tile and Cascade both
 * work on the list from TileableWindows and move each window with Locate.
 */
#include "desktop.h"

#include <algorithm>

#include "commands.h"
#include "window.h"

namespace {
TPalette backgroundPalette("\x01", 1);
}  // namespace

TBackground::TBackground(const TRect& bounds, uint8_t aPattern) : TView(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, pattern, static_cast<uint8_t>(GetColor(1)), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

TPalette* TBackground::GetPalette() const {
    return &backgroundPalette;
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    // A virtual call in a constructor runs this class's own version, so an override in a derived
    // class takes no part here. A null result is allowed and leaves the desktop without a
    // background.
    background = InitBackground(GetExtent());
    if (background) Insert(background);
}

TBackground* TDeskTop::InitBackground(const TRect& bounds) {
    return new TBackground(bounds, defaultBackground);
}

void TDeskTop::HandleEvent(TEvent& event) {
    // The subviews go first, so the test below sees what they left of the event.
    TGroup::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmNext:
            if (Valid(cmReleasedFocus)) SelectNext(false);
            ClearEvent(event);
            break;
        case cmPrev:
            // Placing the current window directly in front of the background sends it behind the
            // other windows. The command is cleared even when Valid refuses the change.
            if (current && Valid(cmReleasedFocus)) current->PutInFrontOf(background);
            ClearEvent(event);
            break;
        default:
            break;
    }
}

std::vector<TView*> TDeskTop::TileableWindows() const {
    std::vector<TView*> result;
    for (TView* v : Subviews())
        if ((v->options & ofTileable) && v->GetState(sfVisible)) result.push_back(v);
    return result;
}

void TDeskTop::Tile(const TRect& r) {
    std::vector<TView*> windows = TileableWindows();
    int n = static_cast<int>(windows.size());
    if (n == 0 || r.Empty()) return;
    // As near a square as the windows make: the columns, the root of n
    // rounded up.
    int cols = 1;
    while (cols * cols < n) ++cols;
    // Five windows give 3 columns, base 1 and extra 2, so the columns hold 1, 2 and 2 windows.
    int base = n / cols;
    int extra = n % cols;  // the rightmost columns take one window more
    int index = 0;
    for (int c = 0; c < cols; ++c) {
        int rows = base + (c >= cols - extra ? 1 : 0);
        // Multiplying before dividing spreads the remainder and makes neighbours share an edge: a
        // width of 80 in 3 columns gives edges at 0, 26, 53 and 80.
        int x0 = r.a.x + r.Width() * c / cols;
        int x1 = r.a.x + r.Width() * (c + 1) / cols;
        for (int row = 0; row < rows && index < n; ++row, ++index) {
            int y0 = r.a.y + r.Height() * row / rows;
            int y1 = r.a.y + r.Height() * (row + 1) / rows;
            windows[static_cast<size_t>(index)]->Locate(TRect(x0, y0, x1, y1));
        }
    }
}

void TDeskTop::Cascade(const TRect& r) {
    std::vector<TView*> windows = TileableWindows();
    int n = static_cast<int>(windows.size());
    if (n == 0 || r.Empty()) return;
    TPoint min, max;
    windows.front()->SizeLimits(min, max);
    // The offset stops where the front window would get too small.
    int room = std::max(0, std::min(r.Width() - min.x, r.Height() - min.y));
    for (int i = 0; i < n; ++i) {
        // The last window in the list gets no offset and the first the largest. With three windows
        // and room 1, the steps are 1, 1 and 0.
        int fromBack = n - 1 - i;
        int step = std::min(fromBack, room);
        windows[static_cast<size_t>(i)]->Locate(TRect(r.a.x + step, r.a.y + step, r.b.x, r.b.y));
    }
}

void TDeskTop::ChangeBounds(const TRect& bounds) {
    // Windows place themselves from their own bounds; the background
    // covers exactly what there is.
    TGroup::ChangeBounds(bounds);
    if (background) background->ChangeBounds(GetExtent());
}
