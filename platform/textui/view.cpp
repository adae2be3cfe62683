/*
 * Places views on the screen and handles their drawing, colours, state, focus, dragging and
 * commands. A view's origin is relative to its owner, and walks up the owner chain turn it into
 * screen positions, clip rectangles and final colours. Changes of state or bounds mark a screen
 * area through DrawView, while the Write methods hand cells to the active display, cut to the clip
 * rectangle; without an active display both do nothing. Moves and resizes go through Locate, which
 * applies SizeLimits before ChangeBounds. The command set and its changed flag are static, so the
 * views share them.
 */
#include "view.h"

#include <algorithm>
#include <climits>

#include "commands.h"
#include "display.h"
#include "group.h"
#include "term/keys.h"

TCommandSet TView::StartingCommandSet() {
    TCommandSet s = TCommandSet::All();
    for (uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) s.DisableCmd(c);
    return s;
}

// One set for the whole program: enabling or disabling a command through one view changes it for
// the others too.
TCommandSet TView::curCommandSet = TView::StartingCommandSet();
bool TView::commandSetChanged = false;
TPoint TView::shadowSize = {2, 1};
bool TView::showMarkers = false;

TView::TView(const TRect& bounds) {
    SetBounds(bounds);
}

// Leaves the owner first, so that the group does not keep a pointer to a destroyed view.
TView::~TView() {
    if (owner) owner->Remove(this);
}

void TView::Draw() {
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(GetColor(1)), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

// Draws nothing itself: it marks the view's area, shadow included, as out of date on the display.
void TView::DrawView() {
    if (TDisplay* d = TDisplay::Active()) d->Invalidate(ScreenArea());
}

TRect TView::ScreenArea() const {
    const TPoint at = MakeGlobal({0, 0});
    TRect area(at, at + size);
    // The shadow is the owner's to draw, but it goes where the view goes.
    if (GetState(sfShadow)) {
        // With the starting shadowSize of 2 by 1, a 20 x 3 view at (10, 5) covers (10, 5) to (32,
        // 9) instead of (30, 8).
        area.b.x += shadowSize.x;
        area.b.y += shadowSize.y;
    }
    return area;
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer) {
    // Only what the buffer holds and the view can show; the same row over
    // and over, placed and clipped once.
    w = std::min({w, buffer.Length(), size.x - x});
    TDisplay* d = TDisplay::Active();
    if (!d || w <= 0 || h <= 0) return;
    const TRect clip = GetClipRect();
    const TPoint g = MakeGlobal({x, y});
    // The stride of 0 makes each row read the same cells again, so one buffer row fills the whole
    // height.
    d->PutRows(g.x, g.y, buffer.Data(), 0, w, std::min(h, size.y - y), clip);
}

void TView::WriteBuf(int x, int y, int w, int h, const TScreenCell* cells) {
    TDisplay* d = TDisplay::Active();
    if (!d || w <= 0 || h <= 0) return;
    TRect clip = GetClipRect();
    TPoint g = MakeGlobal({x, y});
    // Rows keep their stride; only the cells inside the view are read.
    d->PutRows(g.x, g.y, cells, static_cast<size_t>(w), std::min(w, size.x - x),
               std::min(h, size.y - y), clip);
}

void TView::WriteChar(int x, int y, uint8_t c, uint8_t attr, int count) {
    count = std::min(count, size.x - x);
    if (count <= 0) return;
    TDrawBuffer b;
    b.MoveChar(0, c, attr, count);
    WriteBuf(x, y, std::min(count, b.Length()), 1, b.Data());
}

void TView::WriteStr(int x, int y, std::string_view text, uint8_t attr) {
    // The length is capped as a size_t before the cast, so a very long text cannot overflow the
    // int. Cells to the right of a short text are left as they were.
    int count = std::min(static_cast<int>(std::min<size_t>(text.size(), TDrawBuffer::maxLength)),
                         size.x - x);
    if (count <= 0) return;
    TDrawBuffer b;
    b.MoveStr(0, text.substr(0, static_cast<size_t>(count)), attr);
    WriteBuf(x, y, std::min(count, b.Length()), 1, b.Data());
}

// Looks the index up in the view's palette, then the result in the owner's, and so on to the top.
// Entries count from 1. If entry 1 here is 6 and entry 6 of the owner's palette is 0x1F, index 1
// gives 0x1F when no further palette follows. Views with no palette or an empty one pass the index
// on; an index of 0 or past a palette's end gives errorAttr.
uint8_t TView::MapColor(uint8_t index) const {
    if (index == 0) return errorAttr;
    uint8_t color = index;
    for (const TView* v = this; v; v = v->owner) {
        const TPalette* p = v->GetPalette();
        if (p && !p->empty()) {
            if (color > p->size()) return errorAttr;
            color = static_cast<uint8_t>((*p)[color - 1]);
            if (color == 0) return errorAttr;
        }
    }
    return color;
}

// Maps two indices at once, one in each byte. A high byte of 0 means there is no second colour and
// stays 0, where MapColor would return errorAttr.
uint16_t TView::GetColor(uint16_t color) const {
    uint16_t result = MapColor(static_cast<uint8_t>(color & 0xFF));
    if (color >> 8)
        result |= static_cast<uint16_t>(MapColor(static_cast<uint8_t>(color >> 8)) << 8);
    return result;
}

void TView::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        if (!GetState(sfSelected) && !GetState(sfDisabled) && (options & ofSelectable)) {
            Select();
            // The click that selects the view is used up by that, unless ofFirstClick leaves it
            // for the view to act on as well.
            if (!(options & ofFirstClick)) ClearEvent(event);
        }
    }
}

void TView::GetEvent(TEvent& event) {
    if (owner)
        owner->GetEvent(event);
    else
        event.what = evNothing;
}

void TView::PutEvent(const TEvent& event) {
    if (owner) owner->PutEvent(event);
}

void TView::ClearEvent(TEvent& event) {
    event.what = evNothing;
    // Message returns this pointer, which is how a sender learns which view took the event.
    event.message.infoPtr = this;
}

// Reads on until an event in the mask or the button's release arrives, and drops the others. False
// means the release, which ends a drag loop.
bool TView::MouseEvent(TEvent& event, uint16_t mask) {
    do {
        GetEvent(event);
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

bool TView::MouseInView(TPoint globalPoint) const {
    TPoint p = MakeLocal(globalPoint);
    return GetExtent().Contains(p);
}

void TView::SetState(uint16_t aState, bool enable) {
    // A shadow taken away leaves cells outside the view's new area.
    if (aState & sfShadow)
        if (TDisplay* d = TDisplay::Active()) d->Invalidate(ScreenArea());
    // The old shadow had to be marked before this point, because ScreenArea counts the shadow only
    // while the flag is set.
    uint16_t old = state;
    if (enable)
        state |= aState;
    else
        state &= static_cast<uint16_t>(~aState);
    // Setting a flag that is already set stops here, so the focus broadcast goes out on real
    // changes alone.
    if (state == old) return;
    if (aState & sfFocused) {
        if (owner) Message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
    }
    DrawView();
}

void TView::Select() {
    if (!(options & ofSelectable)) return;
    if (options & ofTopSelect)
        MakeFirst();
    else if (owner)
        owner->SetCurrent(this, TGroup::normalSelect);
}

void TView::Show() {
    if (!GetState(sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
    if (GetState(sfVisible)) {
        SetState(sfVisible, false);
        // The visible flag is already cleared when the owner is asked to reset its current view.
        if (owner && owner->current == this) owner->ResetCurrent();
    }
}

void TView::MakeFirst() {
    PutInFrontOf(owner ? owner->First() : nullptr);
}

void TView::PutInFrontOf(TView* target) {
    if (!owner || target == this) return;
    owner->MoveInFrontOf(this, target);
    if ((options & ofSelectable) && GetState(sfVisible)) owner->ResetCurrent();
    DrawView();
}

// Works from the top down: the owner must get the focus before this view is selected in it. A
// current view with ofValidate can refuse to let go through Valid(cmReleasedFocus), and the false
// goes back through the whole chain of calls.
bool TView::Focus() {
    bool result = true;
    if (!GetState(sfSelected | sfModal)) {
        if (owner) {
            result = owner->Focus();
            if (result) {
                if (!owner->current || !(owner->current->options & ofValidate) ||
                    owner->current->Valid(cmReleasedFocus))
                    Select();
                else
                    return false;
            }
        }
    }
    return result;
}

// Tells whether the owner chain is visible and some part lies inside the owners. Siblings lying on
// top are not considered.
bool TView::Exposed() const {
    for (const TView* v = this; v; v = v->owner)
        if (!v->GetState(sfVisible)) return false;
    return !GetClipRect().Empty();
}

TRect TView::GetClipRect() const {
    // One walk up: an owner's place on the screen is its subview's, less
    // the subview's origin.
    TPoint at = MakeGlobal({0, 0});
    TRect clip(at, at + size);
    for (const TView* v = this; v->owner; v = v->owner) {
        // For a 20 x 3 view at (70, 5) in an 80 x 25 owner at the screen's origin, this gives (0,
        // 0), and the clip (70, 5) to (90, 8) is cut to (80, 8).
        at = at - v->origin;
        clip.Intersect(TRect(at, at + v->owner->size));
    }
    return clip;
}

// Stores the bounds without redrawing; reversed corners give a size of 0, not a negative one.
void TView::SetBounds(const TRect& bounds) {
    origin = bounds.a;
    size = {std::max(0, bounds.b.x - bounds.a.x), std::max(0, bounds.b.y - bounds.a.y)};
}

void TView::ChangeBounds(const TRect& bounds) {
    DrawView();  // what it leaves
    SetBounds(bounds);
    DrawView();
}

// Works out new bounds after the owner's size changed by delta, without applying them. The owner
// must already have its new size, since the old one is found by subtracting delta.
void TView::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = GetBounds();
    auto grow = [&](int& v, int d) { v += d; };
    if (growMode & gfGrowRel) {
        // Keep the view's place in proportion to its owner's size.
        TPoint s = owner ? owner->size : TPoint{0, 0};
        TPoint old = s - delta;
        auto scale = [](int v, int from, int to) {
            // Rounds to the nearest cell: when the owner grows from 80 to 100 columns, an edge at
            // 10 moves to (1000 + 40) / 80 = 13. An old size of 0 leaves the edge alone, which
            // also avoids dividing by zero.
            return from > 0 ? (v * to + from / 2) / from : v;
        };
        bounds.a.x = scale(bounds.a.x, old.x, s.x);
        bounds.b.x = scale(bounds.b.x, old.x, s.x);
        bounds.a.y = scale(bounds.a.y, old.y, s.y);
        bounds.b.y = scale(bounds.b.y, old.y, s.y);
    } else {
        if (growMode & gfGrowLoX) grow(bounds.a.x, delta.x);
        if (growMode & gfGrowHiX) grow(bounds.b.x, delta.x);
        if (growMode & gfGrowLoY) grow(bounds.a.y, delta.y);
        if (growMode & gfGrowHiY) grow(bounds.b.y, delta.y);
    }
    TPoint min, max;
    SizeLimits(min, max);
    // Never below the view's own minimum, so that a tiny owner does not
    // shrink it to nothing for good.
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    if (owner)
        max = owner->size;
    else
        max = {INT_MAX / 2, INT_MAX / 2};
}

// Keeps the top left corner and moves the other one to fit the size limits. The area is marked
// even if the bounds stay the same.
void TView::Locate(TRect bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
    if (bounds != GetBounds()) ChangeBounds(bounds);
    DrawView();
}

void TView::MoveTo(int x, int y) {
    Locate(TRect(x, y, x + size.x, y + size.y));
}

// Here x and y are the new width and height, not a position.
void TView::GrowTo(int x, int y) {
    Locate(TRect(origin.x, origin.y, origin.x + x, origin.y + y));
}

// p is in the view's own coordinates: the view's own origin is added as well as its owners'.
// MakeLocal undoes exactly this.
TPoint TView::MakeGlobal(TPoint p) const {
    for (const TView* v = this; v; v = v->owner) p = p + v->origin;
    return p;
}

TPoint TView::MakeLocal(TPoint p) const {
    for (const TView* v = this; v; v = v->owner) p = p - v->origin;
    return p;
}

void TView::MoveGrow(TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize,
                     uint8_t mode) {
    // The size is settled first, because the position limits below depend on it.
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    // At least one column stays within the limits: with limits 0 to 80 and a width of 20, x may
    // run from -19 to 79. The dmLimit flags tighten this, so dmLimitHiX would stop x at 60.
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    // Applied after the low limits, so for a view wider than the limits the right edge wins when
    // both flags are set.
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    TRect r(p.x, p.y, p.x + s.x, p.y + s.y);
    if (r != GetBounds()) Locate(r);
}

// Runs until the drag ends. sfDragging is set meanwhile, which also switches GetHelpCtx. The
// result is false only when a keyboard drag was cancelled; a mouse drag counts as kept.
bool TView::DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
    SetState(sfDragging, true);
    bool kept = true;
    if (event.what == evMouseDown)
        DragWithMouse(event, mode, limits, minSize, maxSize);
    else
        kept = DragWithKeyboard(mode, limits, minSize, maxSize);
    SetState(sfDragging, false);
    return kept;
}

void TView::DragWithMouse(TEvent& event, uint8_t mode, const TRect& limits, TPoint minSize,
                          TPoint maxSize) {
    if (mode & dmDragMove) {
        // The distance from the pointer to the origin, in the owner's coordinates, keeps the view
        // from jumping to the pointer. Pressed at (14, 5) on a view at (10, 5), grab is (-4, 0),
        // and a pointer at (20, 8) puts the view at (16, 8).
        TPoint grab = origin - (owner ? owner->MakeLocal(event.mouse.where) : event.mouse.where);
        do {
            TPoint m = owner ? owner->MakeLocal(event.mouse.where) : event.mouse.where;
            MoveGrow(m + grab, size, limits, minSize, maxSize, mode);
        } while (MouseEvent(event, evMouseMove));
    } else {
        // The same for the size: the bottom right corner keeps its distance from the pointer while
        // the origin stays.
        TPoint grab = size - (owner ? owner->MakeLocal(event.mouse.where) : event.mouse.where);
        do {
            TPoint m = owner ? owner->MakeLocal(event.mouse.where) : event.mouse.where;
            MoveGrow(origin, m + grab, limits, minSize, maxSize, mode);
        } while (MouseEvent(event, evMouseMove));
    }
}

bool TView::DragWithKeyboard(uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize) {
    // Kept for Esc, since the view really moves with each key.
    TRect saved = GetBounds();
    TEvent event;
    for (;;) {
        GetEvent(event);
        if (event.what == evMouseDown) continue;
        if (event.what != evKeyDown) continue;
        TPoint p = origin;
        TPoint s = size;
        bool shift = event.keyDown.shiftState & (kbLeftShift | kbRightShift);
        // Shift resizes where dmDragGrow allows it; otherwise the step moves the view, if
        // dmDragMove allows that.
        auto change = [&](int dx, int dy) {
            if ((mode & dmDragGrow) && shift) {
                s.x += dx;
                s.y += dy;
            } else if (mode & dmDragMove) {
                p.x += dx;
                p.y += dy;
            }
        };
        switch (event.keyDown.keyCode) {
            case kbLeft:
                change(-1, 0);
                break;
            case kbRight:
                change(1, 0);
                break;
            case kbUp:
                change(0, -1);
                break;
            case kbDown:
                change(0, 1);
                break;
            case kbCtrlLeft:
                change(-8, 0);
                break;
            case kbCtrlRight:
                change(8, 0);
                break;
            case kbHome:
                if (mode & dmDragMove) p.x = limits.a.x;
                break;
            case kbEnd:
                if (mode & dmDragMove) p.x = limits.b.x - s.x;
                break;
            case kbPgUp:
                if (mode & dmDragMove) p.y = limits.a.y;
                break;
            case kbPgDn:
                if (mode & dmDragMove) p.y = limits.b.y - s.y;
                break;
            case kbEnter:
                return true;
            case kbEsc:
                Locate(saved);
                return false;
            default:
                // Continues the outer loop, so a key without a meaning here skips MoveGrow.
                continue;
        }
        MoveGrow(p, s, limits, minSize, maxSize, mode);
    }
}

void TView::SetCursor(int x, int y) {
    cursor = {x, y};
    DrawView();
}

// Hands the command to the nearest modal view up the chain. If that is this view, or there is
// none, nothing happens here.
void TView::EndModal(uint16_t command) {
    if (TView* top = TopView(); top && top != this) top->EndModal(command);
}

TView* TView::TopView() {
    for (TView* v = this; v; v = v->owner)
        if (v->GetState(sfModal)) return v;
    return nullptr;
}

bool TView::Valid(uint16_t) {
    return true;
}

uint16_t TView::GetHelpCtx() {
    return GetState(sfDragging) ? 1 : helpCtx;
}

bool TView::CommandEnabled(uint16_t command) {
    // The set is consulted for commands 0 to 255 alone; higher ones count as enabled.
    return command > 255 || curCommandSet.Has(command);
}

void TView::EnableCommands(const TCommandSet& commands) {
    // Changes a copy, so that SetCommands can compare it with the set in force and raise
    // commandSetChanged only for a real difference.
    TCommandSet s = curCommandSet;
    s.EnableCmd(commands);
    SetCommands(s);
}

void TView::DisableCommands(const TCommandSet& commands) {
    TCommandSet s = curCommandSet;
    s.DisableCmd(commands);
    SetCommands(s);
}

void TView::EnableCommand(uint16_t command) {
    EnableCommands(TCommandSet{command});
}

void TView::DisableCommand(uint16_t command) {
    DisableCommands(TCommandSet{command});
}

void TView::SetCommands(const TCommandSet& commands) {
    if (commands == curCommandSet) return;
    curCommandSet = commands;
    commandSetChanged = true;
}

TView* TView::NextView() const {
    return owner ? owner->Behind(this) : nullptr;
}

TView* TView::PrevView() const {
    return owner ? owner->InFrontOf(this) : nullptr;
}

// Delivers an event directly to the receiver and reports the outcome: null when it was not
// cleared, otherwise infoPtr, which ClearEvent sets to the view that took it.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
    if (!receiver) return nullptr;
    TEvent event;
    event.what = what;
    event.message.command = command;
    event.message.infoPtr = infoPtr;
    // For a key event the command argument carries the key code.
    if (what == evKeyDown) event.keyDown.keyCode = command;
    receiver->HandleEvent(event);
    return event.what == evNothing ? event.message.infoPtr : nullptr;
}
