#include "window.h"

#include <algorithm>
#include <memory>

#include "commands.h"
#include "frame.h"
#include "scroll_bar.h"
#include "term/keys.h"

TPoint TWindow::minWinSize = {16, 6};

namespace {
TPalette blueWindow("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 8);
TPalette cyanWindow("\x10\x11\x12\x13\x14\x15\x16\x17", 8);
TPalette grayWindow("\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F", 8);
}  // namespace

TWindow::TWindow(const TRect& bounds, std::string_view aTitle, int aNumber)
    : TGroup(bounds), zoomRect(GetBounds()), number(aNumber), title(NewStr(aTitle)) {
    placement_.bounds = GetBounds();
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = 0;
    // Should the frame fail, no destructor runs: the title is freed here.
    try {
        std::unique_ptr<TFrame> made(InitFrame(GetExtent()));
        frame = made.get();
        if (frame) InsertOwned(*this, std::move(made));
    } catch (...) {
        frame = nullptr;
        DisposeStr(title);
        throw;
    }
}

TWindow::~TWindow() {
    // Leave the owner while still a window, so that losing the selection
    // disables the window commands.
    if (owner) owner->Remove(this);
    // Subviews go first, while the title is still there for them.
    while (First()) delete First();
    DisposeStr(title);
}

TFrame* TWindow::InitFrame(const TRect& bounds) {
    return new TFrame(bounds);
}

TPalette* TWindow::GetPalette() const {
    switch (palette) {
        case wpCyanWindow:
            return &cyanWindow;
        case wpGrayWindow:
            return &grayWindow;
        default:
            return &blueWindow;
    }
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what == evCommand) {
        bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
        switch (event.message.command) {
            case cmResize:
                if (flags & (wfMove | wfGrow)) {
                    TPoint min, max;
                    SizeLimits(min, max);
                    TRect limits = owner ? owner->GetExtent() : GetBounds();
                    Placement saved = placement_;
                    uint16_t savedOptions = options;
                    if (!DragView(event,
                                  static_cast<uint8_t>(dragMode | (flags & (wfMove | wfGrow))),
                                  limits, min, max)) {
                        // Given up: the window is as it was, own bounds too.
                        placement_ = saved;
                        options = savedOptions;
                        FitInOwner();
                    }
                    ClearEvent(event);
                }
                break;
            case cmClose:
                if ((flags & wfClose) && forMe) {
                    ClearEvent(event);
                    if (!GetState(sfModal)) {
                        Close();
                    } else {
                        TEvent e;
                        e.what = evCommand;
                        e.message.command = cmCancel;
                        PutEvent(e);
                    }
                }
                break;
            case cmZoom:
                if ((flags & wfZoom) && forMe) {
                    Zoom();
                    ClearEvent(event);
                }
                break;
            default:
                break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            SelectNext(false);
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            SelectNext(true);
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
               event.message.infoLong == number && (options & ofSelectable)) {
        Select();
        ClearEvent(event);
    }
}

void TWindow::SetState(uint16_t aState, bool enable) {
    TGroup::SetState(aState, enable);
    if (aState & sfSelected) {
        SetState(sfActive, enable);
        TCommandSet windowCommands{cmNext, cmPrev};
        if (flags & (wfGrow | wfMove)) windowCommands += cmResize;
        if (flags & wfClose) windowCommands += cmClose;
        if (flags & wfZoom) windowCommands += cmZoom;
        if (enable)
            EnableCommands(windowCommands);
        else
            DisableCommands(windowCommands);
    }
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    min = minWinSize;
}

void TWindow::Close() {
    if (Valid(cmClose)) delete this;
}

void TWindow::Zoom() {
    placement_.zoomed = !placement_.zoomed;
    zoomRect = placement_.bounds;
    FitInOwner();
    // The bounds may be the same (a window that filled a small screen);
    // the zoom icon changes all the same.
    if (frame) frame->DrawView();
}

void TWindow::Locate(TRect bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::max(bounds.b.x - bounds.a.x, min.x);
    bounds.b.y = bounds.a.y + std::max(bounds.b.y - bounds.a.y, min.y);
    placement_.bounds = bounds;
    placement_.givenIn = owner ? owner->size : TPoint{};
    placement_.zoomed = false;
    // Placed where it was given, no longer centred.
    options &= static_cast<uint16_t>(~ofCentered);
    zoomRect = bounds;
    FitInOwner();
    DrawView();
}

void TWindow::CalcBounds(TRect& bounds, TPoint) {
    bounds = owner ? FitBounds(owner->size) : placement_.bounds;
}

void TWindow::FitInOwner() {
    if (owner && placement_.givenIn == TPoint{}) placement_.givenIn = owner->size;
    TRect r;
    CalcBounds(r, {});
    if (r != GetBounds()) ChangeBounds(r);
}

bool TWindow::ShowsAsGiven(int axis, TPoint ownerSize) const {
    auto pick = [axis](TPoint p) { return axis == 0 ? p.x : p.y; };
    int lo = pick(placement_.bounds.a);
    int hi = pick(placement_.bounds.b);
    int room = pick(ownerSize);
    int given = pick(placement_.givenIn);
    if (lo >= 0 && hi <= room) return true;
    // In an owner no smaller than when they were given, bounds that reach
    // out of it stay as they are, clipped at its edge, as long as part of
    // the window is in it: a window the user moved partly out, or one
    // given bigger than its owner.
    return room >= given && lo < room && hi > 0;
}

TRect TWindow::FitBounds(TPoint ownerSize) {
    TPoint min, max;
    SizeLimits(min, max);
    if (placement_.zoomed)
        return TRect(0, 0, std::max(ownerSize.x, min.x), std::max(ownerSize.y, min.y));
    TRect r = placement_.bounds;
    bool shrinks = ShrinksToFit();
    auto fit = [&](int& lo, int& hi, int room, int given, int least, bool centred, bool asGiven) {
        int extent = hi - lo;
        if (shrinks && !asGiven) extent = std::clamp(extent, least, std::max(least, room));
        // What is too big to fit is clipped: a dialog evenly on both
        // sides (and centred from then on, if it was too big when it was
        // given), a window on the far side, so that its title stays shown.
        if (centred || (!shrinks && (extent > room || extent > given)))
            lo = (room - extent) / 2;
        else if (!asGiven)
            lo = std::clamp(lo, 0, std::max(0, room - extent));
        hi = lo + extent;
    };
    TPoint given = placement_.givenIn;
    fit(r.a.x, r.b.x, ownerSize.x, given.x, min.x, options & ofCenterX, ShowsAsGiven(0, ownerSize));
    fit(r.a.y, r.b.y, ownerSize.y, given.y, min.y, options & ofCenterY, ShowsAsGiven(1, ownerSize));
    return r;
}

TScrollBar* TWindow::StandardScrollBar(uint16_t aOptions) {
    TRect r = GetExtent();
    if (aOptions & sbVertical)
        r = TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
    else
        r = TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    TScrollBar* bar = InsertOwned(*this, std::make_unique<TScrollBar>(r));
    if (aOptions & sbHandleKeyboard) bar->options |= ofPostProcess;
    return bar;
}
