/*
 * Draws push buttons, turns mouse, keyboard and broadcast input into their command, and lays out
 * rows of them. Input that counts as a press ends in Press, which either broadcasts the command to
 * the owner or puts it out as a new event. The buttons of one owner agree on the current default
 * through broadcasts: one that gains focus grabs the role and hands it back on losing focus. down_
 * holds the pressed look while the mouse is tracked, and drawing reads it.
 */
#include "button.h"

#include <memory>

#include "commands.h"
#include "group.h"
#include "menu.h"
#include "term/keys.h"

namespace {
// Normal, default, selected, disabled, shortcut, shadow: dialog entries.
TPalette buttonPalette("\x0D\x0E\x0F\x10\x11\x12", 6);
}  // namespace

// flags keeps what the button was made with, while amDefault changes as focus moves. A button
// whose command is disabled at this point starts out disabled.
TButton::TButton(const TRect& bounds, std::string_view aTitle, uint16_t aCommand, uint8_t aFlags)
    : TView(bounds),
      title(aTitle),
      command(aCommand),
      flags(aFlags),
      amDefault(aFlags & bfDefault) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    if (!CommandEnabled(aCommand)) state |= sfDisabled;
}

TPalette* TButton::GetPalette() const {
    return &buttonPalette;
}

void TButton::Draw() {
    DrawState(down_);
}

// The face is one column narrower and one row shorter than the view, which leaves room for the
// shadow. Pressed, it moves one column right over the shadow's place.
void TButton::DrawState(bool down) {
    uint16_t colors;
    // The order decides: disabled hides every other state, and selection shows only while the
    // button is also active.
    if (GetState(sfDisabled))
        colors = GetColor(0x0404);
    else if (GetState(sfSelected) && GetState(sfActive))
        colors = GetColor(0x0503);
    else if (amDefault)
        colors = GetColor(0x0502);
    else
        colors = GetColor(0x0501);
    uint8_t shadow = static_cast<uint8_t>(GetColor(6));
    int faceWidth = size.x - 1;
    TDrawBuffer b;
    for (int y = 0; y < size.y - 1; ++y) {
        b.MoveChar(0, ' ', shadow, size.x);
        int x = down ? 1 : 0;
        b.MoveChar(x, ' ', static_cast<uint8_t>(colors & 0xFF), faceWidth);
        if (y == (size.y - 1) / 2) {
            int l = CStrLen(title);
            int indent = (flags & bfLeftJust) ? 1 : (faceWidth - l) / 2;
            // With size.x 12 the face is 11 wide, so a title of 4 is indented by 3. A title of 14
            // would give -1, which is raised to 0.
            b.MoveCStr(x + (indent < 0 ? 0 : indent), title, colors);
            if (showMarkers && !down) {
                b.MoveChar(x, amDefault ? '\x10' : '[', 0, 1);
                b.MoveChar(x + faceWidth - 1, amDefault ? '\x11' : ']', 0, 1);
            }
        }
        if (!down) b.MoveChar(faceWidth, y == 0 ? 0xDC : 0xDB, shadow, 1);  // ▄ █
        WriteLine(0, y, size.x, 1, b);
    }
    if (size.y >= 1) {
        b.MoveChar(0, ' ', shadow, size.x);
        if (!down) b.MoveChar(1, 0xDF, shadow, faceWidth);  // ▀
        WriteLine(0, size.y - 1, size.x, 1, b);
    }
}

// The history broadcast goes out before the button's own command. Callers check sfDisabled first;
// it is not tested here.
void TButton::Press() {
    Message(owner, evBroadcast, cmRecordHistory, nullptr);
    if (flags & bfBroadcast) {
        Message(owner, evBroadcast, command, this);
    } else {
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        e.message.infoPtr = this;
        PutEvent(e);
    }
}

void TButton::HandleEvent(TEvent& event) {
    // A view one row high still gets a face of one row to click on.
    TRect face(0, 0, size.x - 1, std::max(1, size.y - 1));
    if (event.what == evMouseDown && !MouseInView(event.mouse.where)) return;
    // A click on the shadow is used up without pressing; one outside the view was left untouched
    // above.
    if (event.what == evMouseDown && !face.Contains(MakeLocal(event.mouse.where))) {
        ClearEvent(event);
        return;
    }
    TView::HandleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            if (GetState(sfDisabled)) break;
            bool inside = true;
            do {
                bool now = face.Contains(MakeLocal(event.mouse.where));
                // down_ is still false on the first pass, so the pressed face is drawn at once
                // although inside already matches.
                if (now != inside || !down_) {
                    inside = now;
                    down_ = now;
                    DrawView();
                }
            } while (MouseEvent(event, evMouseMove));
            down_ = false;
            DrawView();
            // Where the mouse is released decides: dragging off the face first cancels the press.
            if (face.Contains(MakeLocal(event.mouse.where))) Press();
            ClearEvent(event);
            break;
        }
        case evKeyDown: {
            if (GetState(sfDisabled)) break;
            char hot = HotChar(title);
            uint16_t key = event.keyDown.keyCode;
            bool altHot = hot && GetAltChar(key) == hot;
            // A bare letter counts only in the owner's post-process phase, whereas the Alt form
            // counts in any phase.
            bool plainHot = hot && owner && owner->phase == TGroup::phPostProcess &&
                            std::toupper(event.keyDown.CharCode()) == hot;
            bool space = GetState(sfFocused) && event.keyDown.CharCode() == ' ';
            if (altHot || plainHot || space) {
                Press();
                ClearEvent(event);
            }
            break;
        }
        case evBroadcast:
            switch (event.message.command) {
                case cmDefault:
                    if (amDefault && !GetState(sfDisabled)) {
                        Press();
                        ClearEvent(event);
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    // Tests the lasting flag, not amDefault: after a grab amDefault is false, and
                    // the release must still find the button that gets the role back.
                    if (flags & bfDefault) {
                        amDefault = event.message.command == cmReleaseDefault;
                        DrawView();
                    }
                    break;
                case cmCommandSetChanged: {
                    bool disabled = !CommandEnabled(command);
                    if (disabled != GetState(sfDisabled)) SetState(sfDisabled, disabled);
                    break;
                }
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void TButton::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // A button made as the default keeps the role when focused, so it has nothing to grab or
    // release.
    if ((aState & sfFocused) && !(flags & bfDefault) && owner) {
        // A focused button is the one Enter presses.
        Message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
        amDefault = enable;
    }
    if (aState & (sfSelected | sfActive)) DrawView();
}

// Keeps the order of the choices; a flag of 0 means the button is shown whatever the options say.
std::vector<TButtonChoice> ShownButtons(std::span<const TButtonChoice> choices, uint16_t options) {
    std::vector<TButtonChoice> shown;
    for (const TButtonChoice& c : choices)
        if (c.flag == 0 || (options & c.flag)) shown.push_back(c);
    return shown;
}

std::vector<TButton*> InsertButtonRow(TGroup& group, const std::vector<TButtonChoice>& shown,
                                      TPoint origin, TPoint step, TPoint size) {
    std::vector<TButton*> buttons;
    buttons.reserve(shown.size());
    bool defaultGiven = false;
    TPoint at = origin;
    for (const TButtonChoice& c : shown) {
        uint8_t buttonFlags = bfNormal;
        // Only the first shown choice that may be default gets the flag, so the order of the
        // choices matters and a row has at most one default.
        if (!defaultGiven && c.mayBeDefault) {
            buttonFlags = bfDefault;
            defaultGiven = true;
        }
        TRect bounds(at.x, at.y, at.x + size.x, at.y + size.y);
        // Ownership goes along with the unique_ptr; the pointers returned to the caller do not own
        // the buttons.
        buttons.push_back(
            InsertOwned(group, std::make_unique<TButton>(bounds, c.title, c.command, buttonFlags)));
        // The step runs from corner to corner, so it includes the button itself: width 10 with a
        // step of 12 leaves a gap of 2.
        at = at + step;
    }
    return buttons;
}
