/*
 * Paints a window's border and turns mouse presses on it into commands or drags. Draw and
 * HandleEvent read title, number and flags from the owning TWindow each time, so the frame keeps
 * no copy that could go stale. Both count the icons' columns from the same edges: close at 2 to 4,
 * zoom at width - 5 to width - 3; a change to one must be made in the other.
 */
#include "frame.h"

#include <algorithm>

#include "commands.h"
#include "window.h"

namespace {
// Passive frame, passive title, active frame, active title, icons.
TPalette framePalette("\x01\x01\x02\x02\x03", 5);

bool HasNumber(const TWindow* window) {
    return window && window->number >= 1 && window->number <= 9;
}

// The number sits left of the zoom icon while that is shown.
int NumberColumn(int width, uint8_t flags, bool active) {
    // The zoom icon starts at width - 5. At width 80 the number stands at column 73 with the icon
    // shown, leaving column 74 free, and otherwise at 77.
    return (flags & wfZoom) && active ? width - 7 : width - 3;
}

// The columns the title may take: clear of the close icon, the zoom icon
// and the number as the active frame shows them, so that the title stays
// where it is when the window is selected.
struct TitlePlace {
    int begin;
    int end;  // exclusive
};

// At width 40 with both icons and number 3 the place is 5 to 33; without a number it ends at 35.
TitlePlace TitleRoom(int width, uint8_t flags, int number) {
    TitlePlace place{1, width - 1};
    if (flags & wfClose) place.begin = 5;
    if (flags & wfZoom) place.end = width - 5;
    if (number >= 1 && number <= 9) place.end = NumberColumn(width, flags, true);
    return place;
}
}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

TPalette* TFrame::GetPalette() const {
    return &framePalette;
}

void TFrame::Draw() {
    auto* window = dynamic_cast<TWindow*>(owner);
    // A window being dragged is drawn as a passive one, so its icons vanish too until the drag
    // ends.
    bool active = GetState(sfActive) && !GetState(sfDragging);
    uint8_t frameColor = static_cast<uint8_t>(GetColor(active ? 3 : 1));
    uint8_t titleColor = static_cast<uint8_t>(GetColor(active ? 4 : 2));
    uint8_t iconColor = static_cast<uint8_t>(GetColor(5));
    // Double lines for the active window, single lines otherwise.
    const uint8_t* g;
    // Both tables have the order the code below indexes: top left, horizontal, top right, side,
    // bottom left, bottom right.
    static const uint8_t doubleLines[6] = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
    static const uint8_t singleLines[6] = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
    g = active ? doubleLines : singleLines;
    int w = size.x;
    int h = size.y;
    if (w <= 0 || h <= 0) return;

    TDrawBuffer b;
    // Top row.
    b.MoveChar(0, g[1], frameColor, w);
    b.MoveChar(0, g[0], frameColor, 1);
    b.MoveChar(w - 1, g[2], frameColor, 1);
    uint8_t flags = window ? window->flags : 0;
    if (window && window->title && !window->title->empty()) {
        TitlePlace place = TitleRoom(w, flags, window->number);
        int room = place.end - place.begin - 2;  // a blank on each side
        if (room > 0) {
            std::string shown = " " + window->title->substr(0, static_cast<size_t>(room)) + " ";
            int length = static_cast<int>(shown.size());
            // With place 5 to 33 at width 40, a title of 6 characters takes 8 cells from column
            // 16. One of 30 is cut to 26, takes 28 cells and is clamped to column 5. Since room
            // limits the text, the upper bound never falls below the lower one, which clamp
            // requires.
            int x = std::clamp((w - length) / 2, place.begin, place.end - length);
            b.MoveStr(x, shown, titleColor);
        }
    }
    if (HasNumber(window)) {
        // Left out where it would cover the close icon.
        int x = NumberColumn(w, flags, active);
        int first = active && (flags & wfClose) ? 5 : 1;
        if (x >= first) b.MoveChar(x, static_cast<uint8_t>('0' + window->number), frameColor, 1);
    }
    if (active) {
        // From width 6 on the close icon leaves the right corner alone; from width 10 on the zoom
        // icon starts at 5 or later, clear of the close icon.
        if ((flags & wfClose) && w >= 6) {
            b.MoveStr(2, "[ ]", frameColor);
            b.MoveChar(3, closeIcon, iconColor, 1);
        }
        if ((flags & wfZoom) && w >= 10) {
            // A window that merely fills a small screen is not zoomed.
            b.MoveStr(w - 5, "[ ]", frameColor);
            // Without a window flags is 0, so window is not null here.
            b.MoveChar(w - 4, window->IsZoomed() ? unZoomIcon : zoomIcon, iconColor, 1);
        }
    }
    WriteLine(0, 0, w, 1, b);

    // Sides.
    if (h > 2) {
        TDrawBuffer side;
        side.MoveChar(0, ' ', frameColor, w);
        side.MoveChar(0, g[3], frameColor, 1);
        side.MoveChar(w - 1, g[3], frameColor, 1);
        // The interior is blank in the frame's colour; subviews paint over it.
        WriteLine(0, 1, w, h - 2, side);
    }
    // Bottom row.
    if (h > 1) {
        TDrawBuffer bottom;
        bottom.MoveChar(0, g[1], frameColor, w);
        bottom.MoveChar(0, g[4], frameColor, 1);
        bottom.MoveChar(w - 1, g[5], frameColor, 1);
        // These two cells are the ones HandleEvent takes as the resize handle.
        if (active && (flags & wfGrow) && w >= 2) {
            bottom.MoveChar(w - 2, 0xC4, iconColor, 1);
            bottom.MoveChar(w - 1, 0xD9, iconColor, 1);
        }
        WriteLine(0, h - 1, w, 1, bottom);
    }
}

// Each pass samples the pointer anew, so leaving the icon and coming back before the release still
// counts. With x = 2 the icon is columns 2 to 4 of the top row.
bool TFrame::TrackIcon(TEvent& event, int x) {
    bool over = true;
    do {
        TPoint m = MakeLocal(event.mouse.where);
        over = m.y == 0 && m.x >= x && m.x < x + 3;
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    TPoint m = MakeLocal(event.mouse.where);
    return m.y == 0 && m.x >= x && m.x < x + 3 && over;
}

void TFrame::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what != evMouseDown) return;
    auto* window = dynamic_cast<TWindow*>(owner);
    if (!window) return;
    TPoint m = MakeLocal(event.mouse.where);
    uint8_t flags = window->flags;
    // The command goes out as an event of its own with the window in infoPtr, so the frame does
    // not close or zoom its window from within this call.
    auto issue = [&](uint16_t command) {
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        e.message.infoPtr = window;
        PutEvent(e);
    };
    if (m.y == 0) {
        // The icons are tested before the double click and the move, which take the whole top row.
        // On a window that is not active they are not drawn, and a press there falls through to
        // those two.
        if ((flags & wfClose) && GetState(sfActive) && m.x >= 2 && m.x <= 4) {
            if (TrackIcon(event, 2)) issue(cmClose);
            ClearEvent(event);
            return;
        }
        if ((flags & wfZoom) && GetState(sfActive) && m.x >= size.x - 5 && m.x <= size.x - 3) {
            if (TrackIcon(event, size.x - 5)) issue(cmZoom);
            ClearEvent(event);
            return;
        }
        if (event.mouse.doubleClick && (flags & wfZoom)) {
            issue(cmZoom);
            ClearEvent(event);
            return;
        }
        if (flags & wfMove) {
            TPoint min, max;
            window->SizeLimits(min, max);
            // A window without an owner has only its own bounds to be dragged in.
            TRect limits = window->owner ? window->owner->GetExtent() : window->GetBounds();
            window->DragView(event, static_cast<uint8_t>(window->dragMode | dmDragMove), limits,
                             min, max);
            ClearEvent(event);
        }
    } else if ((flags & wfGrow) && m.y == size.y - 1 && m.x >= size.x - 2) {
        TPoint min, max;
        window->SizeLimits(min, max);
        TRect limits = window->owner ? window->owner->GetExtent() : window->GetBounds();
        window->DragView(event, static_cast<uint8_t>(window->dragMode | dmDragGrow), limits, min,
                         max);
        ClearEvent(event);
    }
}

// Draw picks its lines, colours and icons by these two states, so a change of either needs a
// repaint.
void TFrame::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging)) DrawView();
}
