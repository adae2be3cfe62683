#include <string>

#include "tmux_session.h"

namespace {}

TEST(TsviewInTerminal, WelcomeMenusAndExit) {
    TmuxSession t("cd /tmp && " + utf8Terminal + " " + TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!"));
    EXPECT_NE(t.Line(4).find("Welcome to Tipstream Volume 6!"), std::string::npos);
    EXPECT_EQ(t.Line(24).substr(0, 28), " F1 Help  F5 Zoom  F6 Next  ");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Reduce Your Waste"));
    EXPECT_FALSE(t.WaitFor("Welcome to Tipstream", 200));
    // The first title is highlighted: black on green (VGA green, 256-colour index 34).
    std::string styled = t.StyledScreen();
    auto at = styled.find("Reduce Your Waste");
    ASSERT_NE(at, std::string::npos);
    std::string before = styled.substr(at > 40 ? at - 40 : 0, 40);
    EXPECT_NE(before.find("48;5;34m"), std::string::npos) << before;
    t.Keys("Escape");
    t.Keys("Escape");
    EXPECT_FALSE(t.WaitFor("Reduce Your Waste", 300));
    for (const char* key : {"M-s", "M-u", "M-w", "M-r", "M-m"}) {
        t.Keys(key);
        t.Keys("Escape");
        t.Keys("Escape");
    }
    t.Keys("M-w");
    EXPECT_TRUE(t.WaitFor("The World's Cheapest Sound Card"));
    t.Keys("Escape");
    t.Keys("Escape");
    // F10 opens the bar at the caption used last.
    t.Keys("F10");
    t.Keys("Down");
    EXPECT_TRUE(t.WaitFor("Stealth Icons"));
    t.Keys("Escape");
    t.Keys("Escape");
    t.Keys("M-x");
    ASSERT_TRUE(t.WaitFor("EXIT=0"));
    // Back on the normal screen: nothing of the desktop is left.
    EXPECT_EQ(t.Screen().find("Alt-F3 Close"), std::string::npos);
}

TEST(TsviewInTerminal, ReadsATipFromTheProgramDirectory) {
    TmuxSession t("cd / && " + utf8Terminal + " " + TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
    t.Keys("Enter");
    t.Keys("M-u");
    t.Keys("Down");
    t.Keys("Down");
    t.Keys("Down");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Everything Must Go"));
    EXPECT_TRUE(t.WaitFor("KILLTREE"));
    t.Keys("PageDown");
    t.Keys("F1");
    EXPECT_TRUE(t.WaitFor("Tipstream Volume 6 Help"));
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(TsviewInTerminal, NoColorKeepsTheBlackAndWhiteLook) {
    TmuxSession t("cd /tmp && NO_COLOR=1 " + utf8Terminal + " " + TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
    std::string styled = t.StyledScreen();
    EXPECT_EQ(styled.find("44m"), std::string::npos) << "no blue desktop";
    t.Keys("Enter");
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}
