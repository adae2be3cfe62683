/*
 * Runs a form dialog to check labels and input history against the screen. The name line is
 * shared: its label focuses it and lights up with it, and the history button drops a list of
 * earlier entries over it. Input and checks are queued on the session and take effect inside Run,
 * so a form must stay alive until Run returns. The history lists are kept by id outside the
 * dialogs, which lets a test see what an earlier form recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "textui/button.h"
#include "textui/commands.h"
#include "textui/dialog.h"
#include "textui/history.h"
#include "textui/history_list.h"
#include "textui/history_window.h"
#include "textui/input_line.h"
#include "textui/label.h"

namespace {

constexpr uint8_t historyId = 7;
constexpr uint8_t labelNormal = 0x70;
constexpr uint8_t labelLit = 0x7F;
// Expected only on the hot letter of a lit label; the other letters then have labelLit.
constexpr uint8_t labelHot = 0x7E;

// Two labelled input lines, the first with a history button, then OK and
// Cancel.
struct FormDialog {
    FormDialog() {
        dialog = std::make_unique<TDialog>(TRect(0, 0, 50, 14), "Form");
        dialog->options |= ofCentered;
        name = new TInputLine(TRect(3, 3, 30, 4), 60);
        dialog->Insert(name);
        // The label and the history button take a pointer to the line, so the line has to exist
        // before them.
        nameLabel = new TLabel(TRect(2, 2, 9, 3), "~N~ame", name);
        dialog->Insert(nameLabel);
        history = new THistory(TRect(30, 3, 33, 4), name, historyId);
        dialog->Insert(history);
        city = new TInputLine(TRect(3, 6, 30, 7), 60);
        dialog->Insert(city);
        cityLabel = new TLabel(TRect(2, 5, 9, 6), "~C~ity", city);
        dialog->Insert(cityLabel);
        dialog->Insert(new TButton(TRect(36, 3, 46, 5), "O~K~", cmOK, bfDefault));
        dialog->Insert(new TButton(TRect(36, 6, 46, 8), "Cancel", cmCancel, bfNormal));
        name->Select();
    }
    TPoint At(const TView& view, TPoint local = {0, 0}) const {
        return DialogSession::OnScreen(*dialog, view, local);
    }
    std::unique_ptr<TDialog> dialog;
    TInputLine* name;
    TInputLine* city;
    TLabel* nameLabel;
    TLabel* cityLabel;
    THistory* history;
};

TEST(Label, HotKeyAndClickFocusTheLinkWhichLightsTheLabel) {
    DialogSession s;
    FormDialog f;
    // The label's text starts one column in. This cell holds the hot letter, so the plain colours
    // are read from the next one.
    TPoint nameText = f.At(*f.nameLabel, {1, 0});
    TPoint cityText = f.At(*f.cityLabel, {1, 0});
    s.screen.Then([&] {
        EXPECT_EQ(s.screen.Text(nameText.x, nameText.y, 4), "Name");
        EXPECT_EQ(s.screen.Attr(nameText.x, nameText.y), labelHot);
        EXPECT_EQ(s.screen.Attr(nameText.x + 1, nameText.y), labelLit);
        EXPECT_EQ(s.screen.Attr(cityText.x + 1, cityText.y), labelNormal);
    });
    s.screen.Key(kbAltC).Then([&] {
        EXPECT_TRUE(f.city->GetState(sfFocused));
        EXPECT_EQ(s.screen.Attr(nameText.x + 1, nameText.y), labelNormal);
        EXPECT_EQ(s.screen.Attr(cityText.x + 1, cityText.y), labelLit);
    });
    s.screen.Click(nameText.x + 2, nameText.y).Then([&] {
        EXPECT_TRUE(f.name->GetState(sfFocused));
        EXPECT_EQ(s.screen.Attr(nameText.x + 1, nameText.y), labelLit);
    });
    // Letters go to the focused input line, not to the labels.
    s.screen.Type("c").Then([&] {
        EXPECT_TRUE(f.name->GetState(sfFocused));
        EXPECT_EQ(f.name->GetData(), "c");
    });
    // From a button, the plain hot letter works too.
    s.screen.Key(kbTab).Key(kbTab).Then([&] { EXPECT_FALSE(f.name->GetState(sfFocused)); });
    // The Tabs went from name over city to a button. With city still focused, the n would have
    // become text.
    s.screen.Type("n").Then([&] { EXPECT_TRUE(f.name->GetState(sfFocused)); });
    s.screen.Key(kbEsc);
    EXPECT_EQ(s.Run(f.dialog.get()), cmCancel);
}

TEST(History, ButtonPressesRecordTheTextAndEscDoesNot) {
    DialogSession s;
    {
        // Each block builds a new form with an empty line, while the recorded history carries over
        // to the next block.
        FormDialog f;
        s.screen.Type("first").Key(kbEnter);
        EXPECT_EQ(s.Run(f.dialog.get()), cmOK);
    }
    {
        FormDialog f;
        s.screen.Type("second").Key(kbEsc);
        EXPECT_EQ(s.Run(f.dialog.get()), cmCancel);
    }
    {
        FormDialog f;
        s.screen.Type("first").Key(kbEnter);
        EXPECT_EQ(s.Run(f.dialog.get()), cmOK);
    }
    // Enter presses the default OK, so first is recorded by the first block and offered again by
    // the third; Esc presses no button, so second is missing.
    EXPECT_EQ(HistoryOf(historyId), (std::vector<std::string>{"first"}))
        << "an equal entry is not doubled";
    EXPECT_TRUE(HistoryOf(historyId + 1).empty());
}

TEST(History, DropsDownNewestFirstAndTheChoiceReplacesTheText) {
    DialogSession s;
    // Added oldest first: HistoryOf has the newest entry at the back, while the list shows it on
    // top.
    HistoryAdd(historyId, "older");
    HistoryAdd(historyId, "newest");
    FormDialog f;
    TPoint line = f.At(*f.name);
    TPoint button = f.At(*f.history);
    s.screen.Then([&] {
        EXPECT_EQ(s.screen.Cell(button.x, button.y).ch, 0xDE);
        EXPECT_EQ(s.screen.Cell(button.x + 1, button.y).ch, 0x19);
        EXPECT_EQ(s.screen.Attr(button.x + 1, button.y), 0x20);
        EXPECT_EQ(s.screen.Attr(button.x, button.y), 0x72);
    });
    s.screen.Type("typed");
    // Down in the line drops the list over it: newest first, focused.
    s.screen.Key(kbDown).Then([&] {
        // The top row is newest, so opening the list has not put the text typed above it.
        EXPECT_EQ(s.screen.Text(line.x + 1, line.y, 6), "newest");
        EXPECT_EQ(s.screen.Text(line.x + 1, line.y + 1, 5), "older");
        EXPECT_EQ(s.screen.Attr(line.x + 1, line.y), 0x2F);
        EXPECT_EQ(s.screen.Attr(line.x + 1, line.y + 1), 0x30);
    });
    s.screen.Key(kbDown).Key(kbEnter).Then([&] {
        // With the list open, Down moves in the list from newest to older, and Enter takes that
        // entry without closing the form.
        EXPECT_EQ(f.name->GetData(), "older");
        EXPECT_EQ(f.name->SelEnd(), 5) << "the choice is selected, ready to be typed over";
        EXPECT_TRUE(f.name->GetState(sfFocused));
        EXPECT_TRUE(f.name->GetState(sfSelected));
        EXPECT_EQ(s.screen.Text(line.x + 1, line.y + 1, 5), "     ") << "the list is gone";
    });
    // Esc closes the list and keeps the text.
    s.screen.Key(kbDown).Key(kbEsc).Then([&] { EXPECT_EQ(f.name->GetData(), "older"); });
    // A click on the button drops it down too; a click on an entry chooses it.
    s.screen.Click(button.x + 1, button.y).Click(line.x + 3, line.y).Then([&] {
        EXPECT_EQ(f.name->GetData(), "newest");
    });
    // A click outside the list closes it and changes nothing.
    s.screen.Click(button.x + 1, button.y).Then([&] { EXPECT_TRUE(s.screen.Contains("older")); });
    s.screen.Click(button.x + 10, button.y + 9).Then([&] {
        // The click landed at (40, 12) of the 50 by 14 form, clear of the list and the buttons.
        EXPECT_EQ(f.name->GetData(), "newest");
        EXPECT_FALSE(s.screen.Contains("older"));
    });
    // The line still edits as before.
    s.screen.Key(kbEnd).Type("!").Key(kbEnter);
    EXPECT_EQ(s.Run(f.dialog.get()), cmOK);
    // End dropped the selection first; otherwise the ! would have replaced newest.
    EXPECT_EQ(f.name->GetData(), "newest!");
    EXPECT_EQ(HistoryOf(historyId).back(), "newest!");
}

// Needs an empty history under historyId at the start, as the second half expects the empty list's
// text.
TEST(History, DownInAnotherLineOrAnEmptyHistoryLeavesTheText) {
    DialogSession s;
    FormDialog f;
    // The city line has no history button: Down does nothing there.
    s.screen.Key(kbAltC).Type("x").Key(kbDown).Then([&] {
        EXPECT_TRUE(f.city->GetState(sfFocused));
        EXPECT_EQ(f.city->GetData(), "x");
    });
    // An empty history drops an empty list; Enter there changes nothing.
    s.screen.Key(kbAltN).Type("kept").Key(kbDown).Then(
        [&] { EXPECT_TRUE(s.screen.Contains("<empty>")); });
    s.screen.Key(kbEnter).Then([&] {
        EXPECT_EQ(f.name->GetData(), "kept");
        EXPECT_FALSE(s.screen.Contains("<empty>"));
    });
    // Enter closed only the list, so it takes this Esc to end the form.
    s.screen.Key(kbEsc);
    EXPECT_EQ(s.Run(f.dialog.get()), cmCancel);
}

}  // namespace
