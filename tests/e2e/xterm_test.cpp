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
