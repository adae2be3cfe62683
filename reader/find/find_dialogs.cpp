/*
 * Builds and runs the two dialogs of finding: one asks for the text, the other offers the tips
 * that hold it. A Make function assembles the views and hands back a raw pointer to the one that
 * matters, the input line or the list. The Ask or Choose function reads the result through that
 * pointer in the callback of ExecDialog, while the dialog still exists. Cancel leaves the result
 * empty.
 */
#include "find_dialogs.h"

#include <algorithm>
#include <memory>

#include "textui/button.h"
#include "textui/commands.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/history.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/list_viewer.h"
#include "textui/program.h"
#include "textui/scroll_bar.h"

namespace {

constexpr int maxFindLength = 80;
constexpr int categoryWidth = 15;
// The longest titles have 31 characters, so one blank is left before the count.
constexpr int titleWidth = 32;
constexpr int foundDialogWidth = 64;
constexpr int maxFoundRows = 10;

class TFoundList : public TListViewer {
  public:
    TFoundList(const TRect& bounds, TScrollBar* bar, const std::vector<TFoundTip>& found)
        : TListViewer(bounds, 1, nullptr, bar), found_(found) {
        SetRange(static_cast<int>(found.size()));
    }
    std::string GetText(int item) const override {
        return FoundRow(found_[static_cast<size_t>(item)]);
    }

  private:
    // Held by reference: the vector must outlive the list and keep its order, since a row number
    // is an index into it.
    const std::vector<TFoundTip>& found_;
};

// A chosen row (Enter, Space or a double click) ends the dialog as Open does.
class TFoundDialog : public TDialog {
  public:
    using TDialog::TDialog;
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        // The broadcast becomes cmOK, the command of the Open button, so ChooseFoundTip needs no
        // second case. Outside a modal run there is nothing to end.
        if (event.what == evBroadcast && event.message.command == cmListItemSelected &&
            GetState(sfModal)) {
            EndModal(cmOK);
            ClearEvent(event);
        }
    }
};

// Fills up but never cuts: a longer text pushes the rest of the row to the right.
std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

}  // namespace

static std::unique_ptr<TDialog> MakeFindDialog(const std::string& initial, TInputLine*& text) {
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 50, 8), "Find");
    dialog->options |= ofCentered;
    auto line = std::make_unique<TInputLine>(TRect(3, 3, 44, 4), maxFindLength);
    line->SetData(initial);
    // The label and the history need the line's address, so it goes in before them; the dialog
    // owns it from here.
    text = InsertOwned(*dialog, std::move(line));
    InsertOwned(*dialog, std::make_unique<TLabel>(TRect(2, 2, 18, 3), "~T~ext to find", text));
    InsertOwned(*dialog, std::make_unique<THistory>(TRect(44, 3, 47, 4), text, findHistory));
    InsertOwned(*dialog, std::make_unique<TButton>(TRect(13, 5, 23, 7), "~F~ind", cmOK, bfDefault));
    InsertOwned(*dialog,
                std::make_unique<TButton>(TRect(26, 5, 36, 7), "Cancel", cmCancel, bfNormal));
    text->Select();
    return dialog;
}

std::optional<std::string> AskFindText(const std::string& initial) {
    if (!TProgram::application || !TProgram::deskTop) return std::nullopt;
    TInputLine* text = nullptr;
    std::optional<std::string> typed;
    ExecDialog(BuildValidView<TDialog>([&] { return MakeFindDialog(initial, text); }),
               [&](TDialog&, uint16_t ended) {
                   // Accepting an empty line gives an empty string, not nullopt; FindInTips turns
                   // both away.
                   if (ended != cmCancel) typed = text->GetData();
               });
    return typed;
}

std::string FoundRow(const TFoundTip& found) {
    int n = found.matchingLines;
    return Padded(found.tip->category, categoryWidth) + Padded(found.tip->title, titleWidth) +
           std::to_string(n) + (n == 1 ? " line" : " lines");
}

static std::unique_ptr<TFoundDialog> MakeFoundDialog(const std::vector<TFoundTip>& found,
                                                     TFoundList*& list) {
    // 4 tips give 4 rows, a dialog 11 high and buttons at y 7; 25 tips give 10 rows, a height of
    // 17, buttons at 13 and a scroll bar.
    int rows = std::min(static_cast<int>(found.size()), maxFoundRows);
    auto dialog = std::make_unique<TFoundDialog>(TRect(0, 0, foundDialogWidth, rows + 7), "Found");
    dialog->options |= ofCentered;
    // A scroll bar only when the rows do not all fit.
    TScrollBar* bar = nullptr;
    if (static_cast<int>(found.size()) > rows) {
        bar = InsertOwned(*dialog, std::make_unique<TScrollBar>(TRect(
                                       foundDialogWidth - 3, 2, foundDialogWidth - 2, 2 + rows)));
    }
    list = InsertOwned(*dialog, std::make_unique<TFoundList>(
                                    TRect(2, 2, foundDialogWidth - 3, 2 + rows), bar, found));
    int buttonsY = rows + 3;
    InsertOwned(*dialog, std::make_unique<TButton>(TRect(19, buttonsY, 29, buttonsY + 2), "~O~pen",
                                                   cmOK, bfDefault));
    InsertOwned(*dialog, std::make_unique<TButton>(TRect(33, buttonsY, 43, buttonsY + 2), "Cancel",
                                                   cmCancel, bfNormal));
    list->Select();
    return dialog;
}

std::optional<size_t> ChooseFoundTip(const std::vector<TFoundTip>& found) {
    if (!TProgram::application || !TProgram::deskTop || found.empty()) return std::nullopt;
    TFoundList* list = nullptr;
    std::optional<size_t> chosen;
    ExecDialog(BuildValidView<TFoundDialog>([&] { return MakeFoundDialog(found, list); }),
               [&](TFoundDialog&, uint16_t ended) {
                   // The focused row is checked against the range because it becomes an index into
                   // found.
                   if (ended != cmCancel && list->focused >= 0 && list->focused < list->range)
                       chosen = static_cast<size_t>(list->focused);
               });
    return chosen;
}
