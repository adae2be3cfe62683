// The reader in a stock xterm on a virtual X server: the Alt keys and the
// mouse as xterm sends them.
#include "xterm_session.h"

using xterm_session::Eventually;

TEST(StockXterm, AltKeysOpenMenusAndEndTheReader) {
    if (!HaveX()) GTEST_SKIP() << "no X server binary (Xvfb), xterm or xdotool: scripts/setup.sh";
    TXtermSession x;
    ASSERT_TRUE(x.Started()) << x.Errors();
    ASSERT_TRUE(x.Shows("Welcome to Tipstream Volume 6!"));
    // Meta-sends-escape is switched on, so Alt works whatever xterm's own
    // setting.
    EXPECT_NE(x.Log().find("\x1b[?1036h"), std::string::npos);
    x.Key("Return");
    x.Key("alt+s");
    EXPECT_TRUE(x.Shows("A Comment Column for 1-2-3")) << "Alt-S opens the Spreadsheet menu";
    x.Key("Escape");
    x.Key("alt+x");
    ASSERT_TRUE(Eventually([&] { return !x.Exit().empty(); }));
    EXPECT_EQ(x.Exit(), "EXIT=0\n");
    EXPECT_NE(x.Log().rfind("\x1b[?1036l"), std::string::npos) << "switched back off";
}

// xterm in a locale that is not UTF-8, the reader showing ASCII.
TEST(StockXterm, AltKeysOutsideUtf8) {
    if (!HaveX()) GTEST_SKIP() << "no X server binary (Xvfb), xterm or xdotool: scripts/setup.sh";
    TXtermSession x("C");
    ASSERT_TRUE(x.Started()) << x.Errors();
    ASSERT_TRUE(x.Shows("Welcome to Tipstream Volume 6!"));
    x.Key("Return");
    x.Key("alt+s");
    EXPECT_TRUE(x.Shows("A Comment Column for 1-2-3"));
    x.Key("Escape");
    x.Key("alt+x");
    ASSERT_TRUE(Eventually([&] { return !x.Exit().empty(); }));
    EXPECT_EQ(x.Exit(), "EXIT=0\n");
}

TEST(StockXterm, AClickOnAMenuTitleOpensIt) {
    if (!HaveX()) GTEST_SKIP() << "no X server binary (Xvfb), xterm or xdotool: scripts/setup.sh";
    TXtermSession x;
    ASSERT_TRUE(x.Started()) << x.Errors();
    ASSERT_TRUE(x.Shows("Welcome to Tipstream Volume 6!"));
    x.Key("Return");
    ASSERT_TRUE(x.Shows("Reduce Your Waste"));  // the desktop with the first tip
    x.Click(22, 0);                             // "Utilities"
    EXPECT_TRUE(x.Shows("Clearing Killer Keystrokes")) << "the Utilities menu opened";
    x.Key("Escape");
    x.Key("alt+x");
    ASSERT_TRUE(Eventually([&] { return !x.Exit().empty(); }));
    EXPECT_EQ(x.Exit(), "EXIT=0\n");
}

// xterm has left and right margins: the reader moves the rows of a tip's
// window within them, beside the desktop, and draws a screen of which
// nothing is shown an attribute at a time, rows of the desktop alone as one
// repeat. What xterm shows after Downs is what the reader draws afresh once
// stopped and continued; grown to 100 x 40, the rows above and below the
// welcome dialog are the desktop's whole.
TEST(StockXterm, RowsMovedWithinTheMarginsShowWhatTheReaderDrawsAfresh) {
    if (!HaveX()) GTEST_SKIP() << "no X server binary (Xvfb), xterm or xdotool: scripts/setup.sh";
    TXtermSession x;
    ASSERT_TRUE(x.Started()) << x.Errors();
    ASSERT_TRUE(x.Shows("Welcome to Tipstream Volume 6!"));
    x.Resize(100, 40);
    x.Settle();
    const std::string welcome = x.Printed();
    const std::string desktopRow = [] {
        std::string row;
        for (int i = 0; i < 100; ++i) row += "\u2591";
        return row + "\n";
    }();
    // The menu bar, then eight rows of the desktop alone above the dialog.
    const size_t second = welcome.find('\n') + 1;
    std::string eight;
    for (int i = 0; i < 8; ++i) eight += desktopRow;
    EXPECT_EQ(welcome.substr(second, eight.size()), eight) << welcome;
    EXPECT_NE(welcome.find("Welcome to Tipstream Volume 6!"), std::string::npos) << welcome;
    x.Resize(80, 25);
    x.Settle();
    x.Key("Return");
    x.Key("Return");
    x.Settle();
    EXPECT_NE(x.Printed().find("Q. CHKDSK says"), std::string::npos);
    for (int i = 0; i < 5; ++i) x.Key("Down");
    x.Settle();
    const std::string moved = x.Printed();
    EXPECT_EQ(moved.find("Q. CHKDSK says"), std::string::npos) << "scrolled:\n" << moved;
    EXPECT_NE(moved.find("A. Most of it went into slack"), std::string::npos) << moved;
    const std::string log = x.Log();
    EXPECT_NE(log.find("\x1b[?69h"), std::string::npos) << "margins switched on";
    EXPECT_NE(log.find("s\x1b[1S"), std::string::npos) << "rows moved within margins";
    // Stopped and continued, the reader draws the whole screen again.
    const pid_t reader = x.ReaderPid();
    ASSERT_GT(reader, 0);
    ASSERT_EQ(kill(reader, SIGTSTP), 0);
    x.Settle();
    ASSERT_EQ(kill(reader, SIGCONT), 0);
    x.Settle();
    EXPECT_GT(x.Log().size(), log.size() + 1000) << "drawn again whole";
    EXPECT_EQ(x.Printed(), moved);
    x.Key("alt+x");
    ASSERT_TRUE(Eventually([&] { return !x.Exit().empty(); }));
    EXPECT_EQ(x.Exit(), "EXIT=0\n");
}
