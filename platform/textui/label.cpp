/*
 * Draws a caption and passes the focus to the linked control on a click or its hot letter. It
 * takes no focus itself: focus broadcasts make it look at the link's state and light up or go
 * dark.
 */
#include "label.h"

#include <cctype>

#include "commands.h"
#include "group.h"
#include "menu.h"
#include "term/keys.h"

namespace {
// Normal, lit, hot letter: entries of the dialog palette.
TPalette labelPalette("\x0A\x0B\x0C", 3);
}  // namespace

TLabel::TLabel(const TRect& bounds, std::string_view aText, TView* aLink)
    : TView(bounds), text(aText), link(aLink) {
    // The early pass catches Alt with the letter before the focused control does; the late pass
    // gets plain letters that control left unused.
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

TPalette* TLabel::GetPalette() const {
    return &labelPalette;
}

void TLabel::Draw() {
    // The low byte picks the text colour (1 normal, 2 lit), the high byte the hot letter's colour,
    // entry 3 in both cases.
    uint16_t colors = GetColor(light ? 0x0302 : 0x0301);
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(colors & 0xFF), size.x);
    b.MoveCStr(1, text, colors);
    if (showMarkers && light) b.MoveChar(0, 0x10, 0, 1);  // ►
    WriteLine(0, 0, size.x, 1, b);
}

void TLabel::FocusLink(TEvent& event) {
    if (link && (link->options & ofSelectable) && !link->GetState(sfDisabled)) link->Focus();
    ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown) {
        FocusLink(event);
    } else if (event.what == evKeyDown) {
        char hot = HotChar(text);
        // A zero hot letter would match keys that carry no character.
        if (!hot) return;
        uint16_t key = event.keyDown.keyCode;
        bool altHot = GetAltChar(key) == hot;
        bool plainHot = owner && owner->phase == TGroup::phPostProcess &&
                        std::toupper(event.keyDown.CharCode()) == hot;
        if (altHot || plainHot) FocusLink(event);
    } else if (event.what == evBroadcast && (event.message.command == cmReceivedFocus ||
                                             event.message.command == cmReleasedFocus)) {
        // Asks the link itself, so broadcasts about other views change nothing and cause no
        // repaint.
        bool lit = link && link->GetState(sfFocused);
        if (lit != light) {
            light = lit;
            DrawView();
        }
    }
}
