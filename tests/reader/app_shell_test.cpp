#include <string>

#include "app_session.h"
#include "textui/commands.h"
#include "textui/memory.h"
#include "textui/palette.h"
#include "tips/tip_window.h"

namespace {
std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

TEST(AppShell, WelcomeDialogShowsItsTextsCentredOnTheDesktop) {
    AppSession s;
    TipDirectory tips;
    // The desktop is rows 1 to 23; the 50 x 21 dialog is centred at (15, 1),
    // which is screen row 2, and its text area starts 3 columns in.
    s.screen.Then([&] {
        EXPECT_NE(s.screen.Row(2).find(" Welcome "), std::string::npos);
        EXPECT_EQ(s.screen.Text(18, 3, 44), std::string(44, ' '));
        EXPECT_EQ(s.screen.Text(18, 4, 44), "       Welcome to Tipstream Volume 6!       ");
        EXPECT_EQ(Trimmed(s.screen.Text(18, 6, 44)), "  Press <Enter>, or click the mouse on the");
        EXPECT_EQ(Trimmed(s.screen.Text(18, 7, 44)), "   OK button, for the Tipstream Desktop.");
        EXPECT_EQ(s.screen.Text(18, 9, 44), "To view tips, select a product category from");
        EXPECT_EQ(Trimmed(s.screen.Text(18, 10, 44)), " the menu bar (e.g., for spreadsheet tips,");
        EXPECT_EQ(Trimmed(s.screen.Text(18, 11, 44)),
                  " hold <Alt> and press S for \"Spreadsheet\").");
        EXPECT_EQ(s.screen.Text(18, 12, 44), std::string(44, ' '));
        EXPECT_EQ(Trimmed(s.screen.Text(18, 13, 44)), "    For more commands, see the menu bar,");
        EXPECT_EQ(Trimmed(s.screen.Text(18, 14, 44)), "       status line, and help window.");
        EXPECT_NE(s.screen.Text(35, 20, 10).find("OK"), std::string::npos);
        // While it is up, the menu and tip commands are off.
        EXPECT_FALSE(TView::CommandEnabled(cmHelp));
        EXPECT_FALSE(TView::CommandEnabled(cmQuit));
        EXPECT_TRUE(TView::CommandEnabled(cmOK));
    });
    s.screen.Key(kbF1).Key(kbAltX).Key(kbAltF).Key(kbF10).Key(kbAltS);
    s.screen.Then([&] {
        // None of those did anything: the dialog is still there, alone.
        EXPECT_TRUE(s.screen.Contains("Welcome to Tipstream Volume 6!"));
        EXPECT_EQ(OpenWindows, 0);
    });
    s.screen.Key(kbEnter);
    s.screen.Then([&] {
        // The DOS menu is open with its first title highlighted.
        int x, y;
        ASSERT_TRUE(s.screen.Find("Reduce Your Waste", x, y));
        EXPECT_EQ(y, 2);
        EXPECT_EQ(s.screen.Attr(x, y), 0x20);
        EXPECT_FALSE(s.screen.Contains("Welcome to Tipstream"));
    });
    s.screen.Key(kbEsc).Key(kbEsc);
    s.screen.Then([&] { EXPECT_FALSE(s.screen.Contains("Reduce Your Waste")); });
    s.Run();
}

TEST(AppShell, ClosingKeysOfTheWelcomeDialog) {
    struct Case {
        const char* name;
        std::function<void(THeadlessDriver&)> close;
    } cases[] = {
        {"Esc", [](THeadlessDriver& d) { d.Key(kbEsc); }},
        {"Alt-F3", [](THeadlessDriver& d) { d.Key(kbAltF3); }},
        {"click on OK", [](THeadlessDriver& d) { d.Click(37, 20); }},
        {"close icon", [](THeadlessDriver& d) { d.Click(18, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSession s;
        TipDirectory tips;
        c.close(s.screen);
        s.screen.Then(
            [&] { EXPECT_TRUE(s.screen.Contains("Reduce Your Waste")) << "the DOS menu is open"; });
        s.screen.Key(kbEsc).Key(kbEsc);
        s.Run();
    }
}

TEST(AppShell, StatusLineShowsSixKeysFromColumnOne) {
    AppSession s;
    TipDirectory tips;
    s.PastWelcome();
    s.screen.Then([&] {
        EXPECT_EQ(Trimmed(s.screen.Row(24)),
                  " F1 Help  F5 Zoom  F6 Next  Alt-F3 Close  Alt-F Listing to file  Alt-P Print");
        // Hot key in red, text in black on grey; F5, F6, Alt-F3, Alt-F and
        // Alt-P are disabled with no window open.
        EXPECT_EQ(s.screen.Attr(1, 24), 0x74);
        EXPECT_EQ(s.screen.Attr(4, 24), 0x70);
        int x, y;
        ASSERT_TRUE(s.screen.Find("F6 Next", x, y));
        EXPECT_EQ(s.screen.Attr(x, y), 0x78);
        ASSERT_TRUE(s.screen.Find("Alt-P Print", x, y));
        EXPECT_EQ(s.screen.Attr(x + 6, y), 0x78);
        // The desktop pattern is light grey on blue.
        EXPECT_EQ(s.screen.Cell(40, 12).ch, 0xB0);
        EXPECT_EQ(s.screen.Attr(40, 12), 0x17);
    });
    s.Run();
}

TEST(AppShell, BlackAndWhiteKeepsTheFrameworkDesktop) {
    AppSession s(80, 25, smBW80);
    TipDirectory tips;
    s.PastWelcome();
    s.screen.Then([&] { EXPECT_EQ(s.screen.Attr(40, 12), ApplicationPalette(apBlackWhite)[0]); });
    s.Run();
    EXPECT_NE(ApplicationPalette(apBlackWhite)[0], 0x17);
}

TEST(AppShell, MenusListEveryTitleInOrder) {
    struct Menu {
        uint16_t key;
        int count;
        const char* first;
        const char* last;
    } menus[] = {
        {kbAltO, 12, "Reduce Your Waste", "Select What You Check"},
        {kbAltS, 6, "A Comment Column for 1-2-3", "Auditing as Easy as 1-2-3"},
        {kbAltU, 13, "Clearing Killer Keystrokes", "Daylight Saving"},
        {kbAltW, 7, "Stealth Icons", "The World's Cheapest Sound Card"},
        {kbAltR, 13, "Merging Macros in WordPerfect", "Word in Reverse"},
        {kbAltM, 8, "Great Escapes", "Outsmarting FoxPro"},
    };
    AppSession s;
    TipDirectory tips;
    s.PastWelcome();
    for (const auto& m : menus) {
        s.screen.Key(m.key);
        s.screen.Then([&] {
            int x, y, lx, ly;
            ASSERT_TRUE(s.screen.Find(m.first, x, y)) << m.first;
            ASSERT_TRUE(s.screen.Find(m.last, lx, ly)) << m.last;
            EXPECT_EQ(ly - y, m.count - 1) << m.first;
            EXPECT_EQ(lx, x);
            // Box frame right below the last item: no item more.
            EXPECT_EQ(s.screen.Cell(x - 2, ly + 1).ch, 0xC0);
        });
        s.screen.Key(kbEsc).Key(kbEsc);
    }
    // The 31-character titles are shown whole.
    s.screen.Key(kbAltO).Then(
        [&] { EXPECT_TRUE(s.screen.Contains("Bouncing Buffers to High Memory")); });
    s.screen.Key(kbEsc).Key(kbEsc);
    s.screen.Key(kbAltM).Then(
        [&] { EXPECT_TRUE(s.screen.Contains("A Visible Pause in Visual Basic")); });
    s.screen.Key(kbEsc).Key(kbEsc);
    s.Run();
}

TEST(AppShell, MenuKeepsTheItemLastChosenAndF10OpensTheBar) {
    AppSession s;
    TipDirectory tips;
    // Choose the last DOS title right away: End, Enter. Its file is missing,
    // so a message tells so; OK closes it.
    s.screen.Key(kbEnter).Key(kbEnd).Key(kbEnter);
    s.screen.Then([&] { EXPECT_TRUE(s.screen.Contains("Cannot open file TSDOS011.TIP.")); });
    s.screen.Key(kbEnter);
    s.screen.Key(kbAltO).Then([&] {
        int x, y;
        ASSERT_TRUE(s.screen.Find("Select What You Check", x, y));
        EXPECT_EQ(s.screen.Attr(x, y), 0x20) << "the last choice is highlighted";
    });
    s.screen.Key(kbEsc).Key(kbEsc);
    // F10 activates the bar at the caption used last, without a box.
    s.screen.Key(kbF10).Then([&] {
        EXPECT_EQ(s.screen.Attr(2, 0), 0x20);
        EXPECT_FALSE(s.screen.Contains("Reduce Your Waste"));
    });
    s.screen.Key(kbDown).Then([&] { EXPECT_TRUE(s.screen.Contains("Reduce Your Waste")); });
    s.screen.Key(kbRight).Then(
        [&] { EXPECT_TRUE(s.screen.Contains("A Comment Column for 1-2-3")); });
    s.screen.Key(kbEsc).Key(kbEsc);
    s.Run();
}

TEST(AppShell, AltXEndsTheReaderFromTheFirstMenu) {
    AppSession s;
    TipDirectory tips;
    s.screen.Key(kbEnter);
    // Alt-X inside the open menu chooses Exit!: the first event of Run.
    s.screen.Key(kbAltX);
    s.Start();
    s.app->Run();
    EXPECT_EQ(s.screen.Pending(), 0u);
}

TEST(AppShell, LowMemoryAtStartShowsTheMessageInsteadOfTheWelcome) {
    AppSession s;
    TipDirectory tips;
    SetLowMemoryForTesting(true);
    s.screen.Then([&] {
        EXPECT_TRUE(s.screen.Contains("Not enough memory available"));
        EXPECT_FALSE(s.screen.Contains("Welcome to Tipstream"));
        SetLowMemoryForTesting(false);
    });
    s.screen.Key(kbEnter).Then([&] {
        EXPECT_TRUE(s.screen.Contains("Reduce Your Waste")) << "the DOS menu still drops down";
    });
    s.screen.Key(kbEsc).Key(kbEsc).Then(
        [] { EXPECT_TRUE(TView::CommandEnabled(cmQuit)) << "the command set is back"; });
    s.Run();
}

TEST(AppShell, EndOfInputCancelsTheDialogsAndEndsTheReader) {
    AppSession s;
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", "x\r\n");
    bool closed = false;
    s.screen.Key(kbEnter).Key(kbEnter).Then([&] {
        // A tip window open; then the input ends while the menu is open.
        EXPECT_EQ(OpenWindows, 1);
        s.screen.inputClosed = true;
        closed = true;
    });
    s.screen.Key(kbAltO);
    s.Start();
    // Without the cancelling, the run would wait for input that never
    // comes and the headless screen would throw.
    EXPECT_NO_THROW(s.app->Run());
    EXPECT_TRUE(closed);
    EXPECT_EQ(s.screen.Pending(), 0u);
}
