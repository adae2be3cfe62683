/*
 * Shows the stored texts of one history number in a framed modal window. The viewer reads the
 * shared history list on demand and turns its order round, so item 0 is the newest. A choice in
 * the viewer or a key in the window ends the modal run with cmOK or cmCancel, and the caller then
 * asks the window for the focused text.
 */
#include "history_window.h"

#include <memory>

#include "commands.h"
#include "history_list.h"
#include "scroll_bar.h"
#include "term/keys.h"

namespace {
// Frame passive, frame active, frame icons, scroll bar page, scroll bar
// controls, entries, focused entry, chosen entry: entries of the dialog
// palette.
TPalette historyWindowPalette("\x1A\x1A\x1A\x1B\x1C\x1D\x1E\x1F", 8);
// Normal, focused, selected, divider: entries of the history window.
TPalette historyViewerPalette("\x06\x07\x08\x06", 4);
}  // namespace

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* h, TScrollBar* v,
                               uint8_t aHistoryId)
    : TListViewer(bounds, 1, h, v), historyId(aHistoryId) {
    SetRange(static_cast<int>(HistoryOf(historyId).size()));
    FocusItem(0);
}

TPalette* THistoryViewer::GetPalette() const {
    return &historyViewerPalette;
}

std::string THistoryViewer::GetText(int item) const {
    const auto& entries = HistoryOf(historyId);
    if (item < 0 || item >= static_cast<int>(entries.size())) return {};
    // The store is oldest first: with three entries, item 0 reads index 2 and item 2 reads index
    // 0.
    return entries[entries.size() - 1 - static_cast<size_t>(item)];
}

void THistoryViewer::SelectItem(int) {
    EndModal(cmOK);
}

void THistoryViewer::ItemClicked(int item, bool) {
    // One click is enough here, where the base class waits for a double click.
    SelectItem(item);
}

THistoryWindow::THistoryWindow(const TRect& bounds, uint8_t historyId)
    : TWindow(bounds, "", wnNoNumber) {
    flags = wfClose;
    TScrollBar* bar = StandardScrollBar(sbVertical);
    TRect r = GetExtent();
    // Leaves the border cells to the frame and its scroll bar.
    r.Grow(-1, -1);
    viewer = InsertOwned(*this, std::make_unique<THistoryViewer>(r, nullptr, bar, historyId));
}

TPalette* THistoryWindow::GetPalette() const {
    return &historyWindowPalette;
}

std::string THistoryWindow::GetSelection() const {
    return viewer && viewer->range > 0 ? viewer->GetText(viewer->focused) : std::string();
}

void THistoryWindow::HandleEvent(TEvent& event) {
    // Tested before the base handler, so that a click outside closes the list and goes no further.
    if (event.what == evMouseDown && !MouseInView(event.mouse.where)) {
        EndModal(cmCancel);
        ClearEvent(event);
        return;
    }
    TWindow::HandleEvent(event);
    // The list has had the key by now. Enter on an entry was handled and cleared there, so Enter
    // arrives here when the list is empty, and GetSelection then gives an empty text.
    if (event.what == evKeyDown &&
        (event.keyDown.keyCode == kbEsc || event.keyDown.keyCode == kbEnter)) {
        EndModal(event.keyDown.keyCode == kbEsc ? cmCancel : cmOK);
        ClearEvent(event);
    } else if (event.what == evCommand &&
               (event.message.command == cmOK || event.message.command == cmCancel)) {
        EndModal(event.message.command);
        ClearEvent(event);
    }
}
