/*
 * Draws a small arrow button and, on a click or on Down in the linked input line, runs a modal
 * list of earlier entries laid over that line. An accepted entry is written back into the line.
 * Storing goes the other way: the record broadcast puts the line's current text into the list kept
 * under the same history number.
 */
#include "history.h"

#include <algorithm>
#include <memory>

#include "commands.h"
#include "dialog.h"
#include "group.h"
#include "history_list.h"
#include "history_window.h"
#include "input_line.h"
#include "term/keys.h"

namespace {
// Arrow, sides: entries of the dialog palette.
TPalette historyPalette("\x19\x1A", 2);
constexpr uint8_t leftSide = 0xDE;   // ▐
constexpr uint8_t downArrow = 0x19;  // ↓
constexpr uint8_t rightSide = 0xDD;  // ▌
// Rows of entries the drop-down shows at most.
constexpr int listRows = 8;
}  // namespace

THistory::THistory(const TRect& bounds, TInputLine* aLink, uint8_t aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
    // Down goes to the focused input line first; post-processing lets this view see the key after
    // the line has left it unused.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

TPalette* THistory::GetPalette() const {
    return &historyPalette;
}

void THistory::Draw() {
    uint8_t arrow = static_cast<uint8_t>(GetColor(1));
    uint8_t sides = static_cast<uint8_t>(GetColor(2));
    TDrawBuffer b;
    b.MoveChar(0, ' ', sides, size.x);
    b.MoveChar(0, leftSide, sides, 1);
    if (size.x > 1) b.MoveChar(1, downArrow, arrow, 1);
    if (size.x > 2) b.MoveChar(size.x - 1, rightSide, sides, 1);
    WriteLine(0, 0, size.x, size.y, b);
}

void THistory::RecordHistory() {
    if (link) HistoryAdd(historyId, link->GetData());
}

THistoryWindow* THistory::InitHistoryWindow(const TRect& bounds) {
    return new THistoryWindow(bounds, historyId);
}

void THistory::DropDown() {
    if (!link || !owner || !link->Focus()) return;
    // Over the input line and below it, one cell wider on each side for
    // the frame, and kept inside the owner.
    TRect r = link->GetBounds();
    // A link at (10,5)-(30,6) gives (9,4)-(31,14): eight entry rows plus two frame rows, before
    // the cut to the owner's extent.
    r.a.x -= 1;
    r.b.x += 1;
    r.a.y -= 1;
    r.b.y = r.a.y + listRows + 2;
    r.Intersect(owner->GetExtent());
    // Below three cells either way the frame leaves no room for an entry.
    if (r.Height() < 3 || r.Width() < 3) return;
    std::string chosen;
    uint16_t result = ExecDialog(
        std::unique_ptr<THistoryWindow>(InitHistoryWindow(r)),
        [&](THistoryWindow& window, uint16_t) { chosen = window.GetSelection(); }, owner);
    // Accepting an empty list gives cmOK with no text; the line then keeps what it has.
    if (result == cmOK && !chosen.empty()) link->SetData(chosen);
    link->DrawView();
}

void THistory::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.what == evMouseDown || (event.what == evKeyDown && event.keyDown.keyCode == kbDown &&
                                      link && link->GetState(sfFocused))) {
        ClearEvent(event);
        DropDown();
    } else if (event.what == evBroadcast && event.message.command == cmRecordHistory) {
        RecordHistory();
    }
}
