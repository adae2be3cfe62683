/*
 * Keeps the subviews in one list, front at index 0, and does painting, event routing, focus and
 * modal runs over it. HandleEvent sends an event on by its class: focused events by way of the
 * current view, positional ones to the view under the mouse, the rest to all that want them. Draw
 * paints from back to front, leaving out what would be hidden. Changes of the current view go
 * through SetCurrent, which keeps the selected and focused states in step. ExecView nests a modal
 * run, which lasts until EndModal sets endState and Valid agrees.
 */
#include "group.h"

#include <algorithm>
#include <new>

#include "commands.h"
#include "display.h"
#include "program.h"

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable;
    eventMask = 0xFFFF;
}

TGroup::~TGroup() {
    // The owner lets go first, so that its list and its current view no longer point here while
    // the subviews are destroyed.
    if (owner) owner->Remove(this);
    // Destroying a subview takes it out of the list.
    while (!views_.empty()) {
        TView* v = views_.front();
        delete v;
    }
}

void TGroup::Insert(TView* view) {
    InsertBefore(view, First());
}

// A target that is null or not in the list puts the view at the very back, since find then gives
// the end. A view that already has an owner is left where it is.
void TGroup::InsertBefore(TView* view, TView* target) {
    if (!view || view->owner) return;
    if (view->options & ofCenterX) view->origin.x = (size.x - view->size.x) / 2;
    if (view->options & ofCenterY) view->origin.y = (size.y - view->size.y) / 2;
    auto it = std::find(views_.begin(), views_.end(), target);
    views_.insert(it, view);
    view->owner = this;
    view->FitInOwner();
    // The new view becomes current at once. ExecView clears ofSelectable before inserting so that
    // this does not deselect the view it must come back to.
    if (view->options & ofSelectable && view->GetState(sfVisible)) SetCurrent(view, normalSelect);
    DrawView();
}

void TGroup::Remove(TView* view) {
    auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end()) return;
    bool wasCurrent = current == view;
    // The view gives up focus and selection while it is still in the list. A new current view is
    // chosen only after the erase, or the one leaving could be picked again.
    if (wasCurrent) SetCurrent(nullptr, normalSelect);
    views_.erase(it);
    view->owner = nullptr;
    if (wasCurrent) ResetCurrent();
    DrawView();
}

TView* TGroup::Behind(const TView* view) const {
    int i = IndexOf(view);
    return i >= 0 && i + 1 < static_cast<int>(views_.size()) ? views_[static_cast<size_t>(i + 1)]
                                                             : nullptr;
}

TView* TGroup::InFrontOf(const TView* view) const {
    int i = IndexOf(view);
    return i > 0 ? views_[static_cast<size_t>(i - 1)] : nullptr;
}

int TGroup::IndexOf(const TView* view) const {
    auto it = std::find(views_.begin(), views_.end(), view);
    return it == views_.end() ? -1 : static_cast<int>(it - views_.begin());
}

void TGroup::FocusView(TView* view, bool enable) {
    // Within a group that has no focus nothing is passed on; SetState gives the focus to the
    // current view once the group gets it.
    if (view && GetState(sfFocused)) view->SetState(sfFocused, enable);
}

void TGroup::SelectView(TView* view, bool enable) {
    if (view) view->SetState(sfSelected, enable);
}

// The old view loses the focus before the new one gets it. ExecView enters with enterSelect and
// goes back with leaveSelect, which does not select the old view a second time, as it never
// stopped being selected. A null view leaves the group without a current one.
void TGroup::SetCurrent(TView* view, SelectMode mode) {
    if (current == view) return;
    // Entering a modal view keeps the old one selected, so that leaving it
    // only has to give the focus back.
    TView* old = current;
    FocusView(old, false);
    if (mode != enterSelect) SelectView(old, false);
    if (mode != leaveSelect) SelectView(view, true);
    current = view;
    FocusView(view, true);
}

void TGroup::ResetCurrent() {
    TView* p =
        FirstThat([](TView* v) { return (v->options & ofSelectable) && v->GetState(sfVisible); });
    SetCurrent(p, normalSelect);
}

void TGroup::SelectNext(bool backwards) {
    if (!current || views_.size() < 2) return;
    auto selectable = [](TView* v) {
        return (v->options & ofSelectable) && v->GetState(sfVisible) && !v->GetState(sfDisabled);
    };
    int n = static_cast<int>(views_.size());
    int i = IndexOf(current);
    // With four views and the current one at index 0, forwards tries 3, 2, 1 and backwards 1, 2,
    // 3. The current view itself is not tried, so with no other candidate nothing changes.
    for (int step = 1; step < n; ++step) {
        int j = backwards ? (i + step) % n : (i - step + n) % n;
        TView* v = views_[static_cast<size_t>(j)];
        if (selectable(v)) {
            v->Select();
            return;
        }
    }
}

void TGroup::MoveInFrontOf(TView* view, TView* target) {
    auto it = std::find(views_.begin(), views_.end(), view);
    if (it == views_.end()) return;
    views_.erase(it);
    // The target is looked up after the erase, which shifts positions and invalidates iterators.
    // Only the order changes here; nothing is repainted.
    auto t = std::find(views_.begin(), views_.end(), target);
    views_.insert(t, view);
}

void TGroup::DrawSubView(TView* view) {
    if (!view->GetState(sfVisible)) return;
    TDisplay* d = TDisplay::Active();
    // A view outside what changed keeps what it showed.
    if (d && !d->Paints(view->ScreenArea())) return;
    view->Draw();
    if (view->GetState(sfShadow)) {
        if (!d) return;
        TRect clip = GetClipRect();
        // The bounds are in the group's coordinates and are moved to the screen's. For a view at
        // columns 10 to 30 and rows 5 to 10 with a shadow 2 wide and 1 high, the strips are
        // columns 30 to 32, rows 6 to 11, and columns 12 to 30, row 10. They do not overlap, so no
        // cell is shaded twice.
        TRect r = view->GetBounds();
        TPoint g = MakeGlobal({0, 0});
        r.Move(g.x, g.y);
        // Right of the view, one row down; then below it, shadow width right.
        d->Shade(TRect(r.b.x, r.a.y + shadowSize.y, r.b.x + shadowSize.x, r.b.y + shadowSize.y),
                 clip, shadowAttr);
        d->Shade(TRect(r.a.x + shadowSize.x, r.b.y, r.b.x, r.b.y + shadowSize.y), clip, shadowAttr);
    }
}

namespace {
// What is left of area once cover is taken from it, where that is a
// rectangle: all of it, a strip along an edge, or nothing.
TRect Uncovered(TRect area, const TRect& cover) {
    if (area.Empty()) return area;
    TRect common = area;
    common.Intersect(cover);
    if (common.Empty()) return area;
    if (common == area) return TRect();
    // From 80 by 25 cells a cover over the whole top row leaves rows 1 to 25. A cover in a corner
    // or in the middle would leave no rectangle, so area is returned whole: the answer may be too
    // large, never too small.
    const bool wholeHeight = common.a.y == area.a.y && common.b.y == area.b.y;
    const bool wholeWidth = common.a.x == area.a.x && common.b.x == area.b.x;
    if (wholeHeight && common.a.x == area.a.x)
        area.a.x = common.b.x;
    else if (wholeHeight && common.b.x == area.b.x)
        area.b.x = common.a.x;
    else if (wholeWidth && common.a.y == area.a.y)
        area.a.y = common.b.y;
    else if (wholeWidth && common.b.y == area.b.y)
        area.b.y = common.a.y;
    return area;
}
}  // namespace

// The subviews that paint every cell, taken from area front to back until
// nothing of it is left or none takes more: the deepest one that took
// part, or -1 where something is left.
int TGroup::DeepestCover(TRect area, bool onScreen) const {
    int deepest = -1;
    // A view that takes nothing at first may do so once others have cut the area down. Say A
    // covers the top left quarter, B the bottom half and C the top right quarter: the first pass
    // takes B and C, the second A, and the deepest is 2. Each take shrinks the area, so the loop
    // ends.
    for (bool took = true; took && !area.Empty();) {
        took = false;
        for (size_t i = 0; i < views_.size() && !area.Empty(); ++i) {
            const TView* v = views_[i];
            if (!v->GetState(sfVisible)) continue;
            // Whether it paints every cell is asked last: of a group, that
            // is a search of its own.
            const TRect left = Uncovered(area, onScreen ? v->GetClipRect() : v->GetBounds());
            if (left == area || !v->PaintsEveryCell()) continue;
            area = left;
            took = true;
            deepest = std::max(deepest, static_cast<int>(i));
        }
    }
    // An area that was empty from the start also gives -1, as no view took part.
    return area.Empty() ? deepest : -1;
}

void TGroup::Draw() {
    // Nothing behind the subviews that cover all that is painted here
    // would show.
    size_t from = views_.size();
    // If the deepest cover is index 2 of six views, only 2, 1 and 0 are painted, in that order.
    // Without an active display all are.
    if (const TDisplay* d = TDisplay::Active()) {
        TRect painted = d->Painting();
        painted.Intersect(GetClipRect());
        if (const int deepest = DeepestCover(painted, true); deepest >= 0)
            from = static_cast<size_t>(deepest) + 1;
    }
    while (from > 0) DrawSubView(views_[--from]);
}

bool TGroup::PaintsEveryCell() const {
    // Extent and subview bounds are both in the group's own coordinates, so the answer does not
    // depend on clipping.
    return DeepestCover(GetExtent(), false) >= 0;
}

TView* TGroup::FocusedView() {
    // A group without an owner answers even when it is not focused, so a search can start there.
    if (!GetState(sfFocused) && owner) return nullptr;
    if (current && current->GetState(sfFocused)) {
        if (TView* v = current->FocusedView()) return v;
    }
    return this;
}

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    // The event is looked at again before each delivery: once a view has cleared it, the remaining
    // ones get nothing. Disabled views miss only positional and focused events and still hear
    // broadcasts.
    auto deliver = [&](TView* v) {
        if (!v || event.what == evNothing) return;
        if (v->GetState(sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
        if (!(v->eventMask & event.what)) return;
        v->HandleEvent(event);
    };
    if (event.what & focusedEvents) {
        // Subviews can read phase to tell why they are called. One that is current and also has
        // ofPreProcess gets the event twice unless it clears it the first time.
        phase = phPreProcess;
        ForEach([&](TView* v) {
            if (v->options & ofPreProcess) deliver(v);
        });
        phase = phFocused;
        deliver(current);
        phase = phPostProcess;
        ForEach([&](TView* v) {
            if (v->options & ofPostProcess) deliver(v);
        });
        phase = phFocused;
    } else if (event.what & positionalEvents) {
        // Only the frontmost view under the mouse is tried. If it is disabled or does not want the
        // event, no view behind it gets it.
        TView* target = FirstThat(
            [&](TView* v) { return v->GetState(sfVisible) && v->MouseInView(event.mouse.where); });
        deliver(target);
    } else if (event.what != evNothing) {
        ForEach([&](TView* v) { deliver(v); });
    }
}

void TGroup::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Active and dragging concern all subviews, but the focus goes to the current one alone.
    if (aState & (sfActive | sfDragging)) {
        ForEach([&](TView* v) { v->SetState(aState & (sfActive | sfDragging), enable); });
    }
    if (aState & sfFocused) {
        if (current) current->SetState(sfFocused, enable);
    }
}

void TGroup::ChangeBounds(const TRect& bounds) {
    // The growth must be taken before SetBounds replaces size: from 40 to 50 columns delta.x is
    // 10. With no growth the subviews stay as they are, since their bounds are relative to the
    // group.
    TPoint delta{(bounds.b.x - bounds.a.x) - size.x, (bounds.b.y - bounds.a.y) - size.y};
    DrawView();  // what it leaves
    if (delta == TPoint{0, 0}) {
        SetBounds(bounds);
        DrawView();
        return;
    }
    SetBounds(bounds);
    ForEach([&](TView* v) {
        TRect r;
        v->CalcBounds(r, delta);
        v->ChangeBounds(r);
    });
    DrawView();
}

bool TGroup::Valid(uint16_t command) {
    // Giving up the focus concerns the current view only, and only if it has ofValidate. For other
    // commands the first subview that refuses decides.
    if (command == cmReleasedFocus)
        return !current || !(current->options & ofValidate) || current->Valid(command);
    for (TView* v : views_)
        if (!v->Valid(command)) return false;
    return true;
}

uint16_t TGroup::GetHelpCtx() {
    uint16_t h = current ? current->GetHelpCtx() : hcNoContext;
    return h == hcNoContext ? TView::GetHelpCtx() : h;
}

uint16_t TGroup::Execute() {
    do {
        // Cleared on each round, so that when Valid refuses the end, the loop goes on handling
        // events.
        endState = 0;
        do {
            TEvent e;
            GetEvent(e);
            try {
                HandleEvent(e);
            } catch (const std::bad_alloc&) {
                // What ran out of memory is abandoned; the user is told.
                if (TProgram::application) TProgram::application->OutOfMemory();
            }
        } while (endState == 0);
    } while (!Valid(endState));
    return endState;
}

void TGroup::EndModal(uint16_t command) {
    // Only a modal group keeps the command, for its own Execute loop. A command of 0 would not end
    // that loop.
    if (GetState(sfModal))
        endState = command;
    else
        TView::EndModal(command);
}

uint16_t TGroup::ExecView(TView* view) {
    if (!view) return cmCancel;
    uint16_t saveOptions = view->options;
    TGroup* saveOwner = view->owner;
    TView* saveCurrent = current;
    TCommandSet saveCommands;
    GetCommands(saveCommands);
    // Without this flag neither Insert nor ResetCurrent makes the view current, so the change is
    // left to SetCurrent with enterSelect.
    view->options &= static_cast<uint16_t>(~ofSelectable);
    view->SetState(sfModal, true);
    if (!saveOwner) Insert(view);
    SetCurrent(view, enterSelect);
    uint16_t result = view->Execute();
    if (!saveOwner) Remove(view);
    // The earlier view may have been removed during the run, so it is looked up by address before
    // it is used. If there was none, the lookup fails too and another is chosen.
    if (IndexOf(saveCurrent) >= 0)
        SetCurrent(saveCurrent, leaveSelect);
    else
        ResetCurrent();
    view->SetState(sfModal, false);
    view->options = saveOptions;
    // Commands enabled or disabled during the run go back to what they were before it.
    SetCommands(saveCommands);
    return result;
}
