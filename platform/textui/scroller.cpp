/*
 * Keeps a view's scroll position in step with two optional scroll bars. The wheel, ScrollTo and
 * SetLimit pass positions to the bars, and ScrollDraw copies the bars' values into delta, so a
 * delta set by hand is overwritten at the next ScrollDraw.
 */
#include "scroller.h"

#include <algorithm>

#include "commands.h"
#include "group.h"
#include "scroll_bar.h"

namespace {
// Normal and selected text: entries of the window palette.
TPalette scrollerPalette("\x06\x07", 2);
}  // namespace

TScroller::TScroller(const TRect& bounds, TScrollBar* h, TScrollBar* v)
    : TView(bounds), hScrollBar(h), vScrollBar(v) {
    options |= ofSelectable;
    eventMask |= evBroadcast | evMouseWheel;
}

TPalette* TScroller::GetPalette() const {
    return &scrollerPalette;
}

void TScroller::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        ScrollDraw();
    } else if (event.what == evMouseWheel && vScrollBar) {
        // Three rows a step: a wheel of -1 at value 10 asks for 7.
        vScrollBar->SetValue(vScrollBar->value + 3 * event.mouse.wheel);
        ClearEvent(event);
    }
}

void TScroller::ScrollDraw() {
    // A missing bar counts as position 0.
    TPoint d{hScrollBar ? hScrollBar->value : 0, vScrollBar ? vScrollBar->value : 0};
    if (d != delta) {
        delta = d;
        DrawView();
    }
}

void TScroller::ScrollTo(int x, int y) {
    if (hScrollBar) hScrollBar->SetValue(x);
    if (vScrollBar) vScrollBar->SetValue(y);
}

void TScroller::SetLimit(int x, int y) {
    limit = {x, y};
    // A page is the whole view, as in a pager: every row of it is new.
    if (hScrollBar)
        hScrollBar->SetParams(hScrollBar->value, 0, std::max(0, x - size.x), std::max(1, size.x),
                              1);
    // 100 rows in a view 20 high give a range of 0 to 80, which puts the last row at the bottom
    // edge.
    if (vScrollBar)
        vScrollBar->SetParams(vScrollBar->value, 0, std::max(0, y - size.y), std::max(1, size.y),
                              1);
    ScrollDraw();
}

void TScroller::ChangeBounds(const TRect& bounds) {
    DrawView();  // what it leaves
    SetBounds(bounds);
    // The bars' ranges and pages depend on size, so they are set again once the bounds are in.
    SetLimit(limit.x, limit.y);
    DrawView();
}

void TScroller::ShowScrollBar(TScrollBar* bar) {
    if (!bar) return;
    if (GetState(sfActive) && GetState(sfSelected))
        bar->Show();
    else
        bar->Hide();
}

void TScroller::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // The base class has taken the new state by now, which ShowScrollBar reads back through
    // GetState.
    if (aState & (sfActive | sfSelected)) {
        ShowScrollBar(hScrollBar);
        ShowScrollBar(vScrollBar);
    }
}
