// Finding a text from the desktop: Ctrl-F, the list of tips it was found
// in, the tip opened at its first match, and F3 / Shift-F3 through it.
#include <algorithm>
#include <string>

#include "app/tip_app.h"
#include "app_session.h"
#include "catalogue/catalogue.h"
#include "find/find_commands.h"
#include "find/find_dialogs.h"
#include "textui/desktop.h"
#include "textui/history_list.h"
#include "textui/memory.h"
#include "textui/program.h"
#include "tips/tip_viewer.h"
#include "tips/tip_window.h"

namespace {

// count lines "filler N", with the given lines put at their indexes.
std::string TipText(int count, const std::vector<std::pair<int, std::string>>& lines) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        std::string line = "filler " + std::to_string(i);
        for (const auto& [at, text] : lines)
            if (at == i) line = text;
        s += line + "\r\n";
    }
    return s;
}

TTipWindow* FrontWindow() {
    return dynamic_cast<TTipWindow*>(TProgram::deskTop->current);
}

void Find(THeadlessDriver& d, const std::string& text) {
    d.Key(kbCtrlF).Type(text).Key(kbEnter);
}

// The screen row that shows text, -1 when none does.
int RowOf(const THeadlessDriver& d, const std::string& text) {
    int x, y;
    return d.Find(text, x, y) ? y : -1;
}

struct FindSession {
    FindSession() {
        LastFindText.clear();
        tips.Write("TSDOS000.TIP", TipText(5, {{1, "No needle here."}}));
        // Two matches far down, so that opening must scroll; one line
        // holds it twice.
        tips.Write("TSSPR001.TIP",
                   TipText(60, {{30, "a NEEDLE and a needle"}, {45, "last Needle"}}));
        tips.Write("TSHLP000.TIP", TipText(3, {{2, "Help: needles"}}));
        tips.Write("TSUTL000.TIP", TipText(3, {}));
        s.PastWelcome();
    }
    AppSession s;
    TipDirectory tips;
};

}  // namespace

TEST(Find, ListsTheTipsInCatalogueOrderAndOpensTheChosenAtItsFirstMatch) {
    FindSession f;
    THeadlessDriver& d = f.s.screen;
    d.Key(kbCtrlF).Then([&] {
        EXPECT_TRUE(d.Contains(" Find "));
        EXPECT_TRUE(d.Contains("Text to find"));
        EXPECT_TRUE(d.Contains("Find"));
        EXPECT_TRUE(d.Contains("Cancel"));
    });
    d.Type("needle").Key(kbEnter).Then([&] {
        EXPECT_TRUE(d.Contains(" Found "));
        // The text joins the dialog's own history list.
        const auto& history = HistoryOf(findHistory);
        EXPECT_NE(std::find(history.begin(), history.end(), "needle"), history.end());
        const auto& listingNames = HistoryOf(100);
        EXPECT_EQ(std::find(listingNames.begin(), listingNames.end(), "needle"), listingNames.end())
            << "not in the listing file dialog's list";
        int dos = RowOf(d, "DOS            Reduce Your Waste               1 line");
        int spr = RowOf(d, "Spreadsheet    Right Face                      2 lines");
        int help = RowOf(d, "Help           Tipstream Volume 6 Help         1 line");
        EXPECT_GT(dos, 0);
        EXPECT_EQ(spr, dos + 1);
        EXPECT_EQ(help, dos + 2) << "the help text comes last";
        EXPECT_FALSE(d.Contains("Clearing Killer Keystrokes")) << "only tips that hold the text";
    });
    d.Key(kbDown).Key(kbEnter).Then([&] {
        EXPECT_FALSE(d.Contains(" Found "));
        TTipWindow* w = FrontWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->BaseName(), "TSSPR001");
        TTipViewer* v = w->Viewer();
        EXPECT_EQ(v->MatchLine, 30);
        EXPECT_EQ(v->MatchColumn, 2);
        EXPECT_LE(v->delta.y, 30);
        EXPECT_GT(v->delta.y + v->size.y, 30) << "the first match is in view";
        // The matching characters, and only they, are highlighted.
        int x, y;
        ASSERT_TRUE(d.Find("a NEEDLE and a needle", x, y));
        uint8_t normal = static_cast<uint8_t>(v->GetColor(1));
        uint8_t lit = static_cast<uint8_t>(v->GetColor(2));
        EXPECT_NE(normal, lit);
        EXPECT_EQ(d.Attr(x + 1, y), normal);
        for (int i = 2; i < 8; ++i) EXPECT_EQ(d.Attr(x + i, y), lit) << i;
        EXPECT_EQ(d.Attr(x + 8, y), normal);
        EXPECT_EQ(d.Attr(x + 15, y), normal) << "the second one on the line is not the current one";
    });
    // A double click opens a row too: the help text, as F1 would. The
    // dialog of three rows is centred, its rows starting at column 11,
    // row 9.
    d.Key(kbCtrlF).Key(kbEnter).Then(
        [&] { EXPECT_EQ(d.Text(11, 11, 38), "Help           Tipstream Volume 6 Help"); });
    d.Click(20, 11).Click(20, 11);
    d.Then([&] {
        EXPECT_FALSE(d.Contains(" Found "));
        ASSERT_NE(HelpWindow, nullptr);
        EXPECT_EQ(TProgram::deskTop->current, HelpWindow);
        EXPECT_EQ(HelpWindow->Viewer()->MatchLine, 2);
        EXPECT_EQ(HelpWindow->Viewer()->MatchColumn, 6);
        EXPECT_EQ(OpenWindows, 2);
    });
    f.s.Run();
}

TEST(Find, F3AndShiftF3MoveThroughTheMatchesAndWrap) {
    FindSession f;
    THeadlessDriver& d = f.s.screen;
    Find(d, "needle");
    d.Key(kbDown).Key(kbEnter);
    struct Step {
        uint16_t key;
        int line, column;
    };
    // F3 and n go forwards, Shift-F3 and N backwards, round both ends.
    const Step steps[] = {
        {kbF3, 30, 15},
        {kbF3, 45, 5},
        {kbF3, 30, 2},
        {kbShiftF3, 45, 5},
        {kbShiftF3, 30, 15},
        {KeyCodeOfChar('n'), 45, 5},
        {KeyCodeOfChar('N'), 30, 15},
    };
    for (const Step& step : steps)
        d.Key(step.key).Then([&d, step] {
            TTipViewer* v = CurrentTipViewer();
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->MatchLine, step.line) << std::hex << step.key;
            EXPECT_EQ(v->MatchColumn, step.column) << std::hex << step.key;
            EXPECT_TRUE(v->delta.y <= step.line && step.line < v->delta.y + v->size.y);
            EXPECT_FALSE(d.Contains("Text not found."));
        });
    // A window not searched yet finds the last text found, from its top.
    d.Key(kbAltO).Key(kbHome).Key(kbEnter).Key(kbF3).Then([] {
        TTipViewer* v = CurrentTipViewer();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(FrontWindow()->BaseName(), "TSDOS000");
        EXPECT_EQ(v->MatchLine, 1);
        EXPECT_EQ(v->MatchColumn, 3);
    });
    // A tip without the text says so.
    d.Key(kbAltU).Key(kbHome).Key(kbEnter).Key(kbF3).Then(
        [&] { EXPECT_TRUE(d.Contains("Text not found.")); });
    d.Key(kbEnter);
    // / in a tip window asks as Ctrl-F does, offering the last text.
    d.Key(KeyCodeOfChar('/')).Then([&] {
        EXPECT_TRUE(d.Contains("Text to find"));
        EXPECT_TRUE(d.Contains("needle"));
    });
    d.Key(kbEsc);
    f.s.Run();
}

TEST(Find, ATextFoundNowhereGivesACentredErrorBox) {
    FindSession f;
    THeadlessDriver& d = f.s.screen;
    Find(d, "no such words");
    d.Then([&] {
        int x, y;
        ASSERT_TRUE(d.Find("Text not found.", x, y));
        EXPECT_TRUE(d.Contains(" Error "));
        EXPECT_NEAR(x + 7.5, 40, 1.5) << "centred";
        EXPECT_FALSE(d.Contains(" Found "));
    });
    d.Key(kbEnter).Then([&] {
        EXPECT_FALSE(d.Contains("Text not found."));
        EXPECT_EQ(OpenWindows, 0);
    });
    f.s.Run();
}

TEST(Find, CtrlFDoesNothingWhileADialogOrMessageBoxIsUp) {
    AppSession s;
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", "x\r\n---- BEGIN LISTING ----\r\nECHO\r\n");
    THeadlessDriver& d = s.screen;
    // Welcome dialog, then the first menu: Ctrl-F and F3 are ignored in it.
    d.Key(kbCtrlF).Key(kbF3).Then([&] {
        EXPECT_TRUE(d.Contains("Welcome to Tipstream Volume 6!"));
        EXPECT_FALSE(d.Contains("Text to find"));
    });
    d.Key(kbEnter).Key(kbEsc).Key(kbEsc);
    // A message box: the tip whose file is missing.
    d.Key(kbAltS).Key(kbHome).Key(kbEnter).Key(kbCtrlF).Then([&] {
        EXPECT_TRUE(d.Contains("Cannot open file"));
        EXPECT_FALSE(d.Contains("Text to find"));
    });
    d.Key(kbEnter);
    // The listing file dialog.
    d.Key(kbAltO).Key(kbHome).Key(kbEnter).Key(kbAltF).Key(kbCtrlF).Then([&] {
        EXPECT_TRUE(d.Contains("Write listing to a file"));
        EXPECT_FALSE(d.Contains("Text to find"));
    });
    d.Key(kbEsc);
    // The Find dialog itself does not stack a second one.
    d.Key(kbCtrlF).Key(kbCtrlF).Key(kbEsc).Then([&] { EXPECT_FALSE(d.Contains("Text to find")); });
    // Back on the desktop it works again.
    d.Key(kbCtrlF).Then([&] { EXPECT_TRUE(d.Contains("Text to find")); });
    d.Key(kbEsc);
    s.Run();
}

TEST(Find, WithNineWindowsOpenAnotherTipGivesTheMaximumMessageAndNothingElse) {
    AppSession s;
    TipDirectory tips;
    for (int i = 0; i < 10; ++i)
        tips.Write("TSDOS00" + std::to_string(i) + ".TIP",
                   "Tip " + std::to_string(i) + " common\r\n");
    LastFindText.clear();
    THeadlessDriver& d = s.screen;
    s.PastWelcome();
    for (int i = 0; i < 9; ++i) {
        d.Key(kbAltO).Key(kbHome);
        for (int k = 0; k < i; ++k) d.Key(kbDown);
        d.Key(kbEnter);
    }
    Find(d, "COMMON");
    // The tenth tip, TSDOS009, is the last row.
    d.Then([&] { EXPECT_TRUE(d.Contains("DOS            Time After Time")); });
    d.Key(kbEnd).Key(kbEnter).Then(
        [&] { EXPECT_TRUE(d.Contains("You already have the maximum")); });
    d.Key(kbEnter).Then([&] {
        EXPECT_EQ(OpenWindows, 9);
        EXPECT_EQ(FrontWindow()->BaseName(), "TSDOS008");
        for (TView* v : TProgram::deskTop->Subviews())
            if (auto* w = dynamic_cast<TTipWindow*>(v)) {
                EXPECT_EQ(w->Viewer()->MatchLine, -1);
            }
    });
    // A tip that is open already comes to the front, its match highlighted.
    Find(d, "common");
    d.Key(kbHome).Key(kbDown).Key(kbDown).Key(kbDown).Key(kbEnter).Then([&] {
        EXPECT_EQ(OpenWindows, 9);
        EXPECT_EQ(FrontWindow()->BaseName(), "TSDOS003");
        EXPECT_EQ(FrontWindow()->Viewer()->MatchLine, 0);
        EXPECT_EQ(FrontWindow()->Viewer()->MatchColumn, 6);
    });
    s.Run();
}

TEST(Find, LowMemoryGivesTheMessageInsteadOfTheDialog) {
    FindSession f;
    THeadlessDriver& d = f.s.screen;
    d.Then([] { SetLowMemoryForTesting(true); });
    d.Key(kbCtrlF).Then([&] {
        EXPECT_TRUE(d.Contains("Not enough memory available"));
        EXPECT_FALSE(d.Contains("Text to find"));
        SetLowMemoryForTesting(false);
    });
    d.Key(kbEnter).Then([&] { EXPECT_FALSE(d.Contains("Not enough memory available")); });
    // Memory running low during the search gives the message, not an
    // answer from tips read only in part.
    d.Key(kbCtrlF).Type("needle").Then([] { SetLowMemoryForTesting(true); });
    d.Key(kbEnter).Then([&] {
        EXPECT_TRUE(d.Contains("Not enough memory available"));
        EXPECT_FALSE(d.Contains(" Found "));
        EXPECT_FALSE(d.Contains("Text not found."));
        SetLowMemoryForTesting(false);
    });
    d.Key(kbEnter).Then([] { EXPECT_EQ(OpenWindows, 0); });
    f.s.Run();
}
