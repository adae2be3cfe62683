#include <string>

#include "e2e_support.h"

TEST(TsviewInTerminal, WelcomeMenusAndExit) {
    ScratchFolder dir;
    TmuxSession t("cd " + dir.Path() + " && " + utf8Terminal + " " + TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!"));
    EXPECT_NE(t.Line(4).find("Welcome to Tipstream Volume 6!"), std::string::npos);
    EXPECT_EQ(t.Line(24).substr(0, 28), " F1 Help  F5 Zoom  F6 Next  ");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Reduce Your Waste"));
    EXPECT_TRUE(t.WaitForGone("Welcome to Tipstream"));
    // The first title is highlighted: black on green (VGA green as the
    // 256-colour index 34, or as RGB).
    std::string before;
    EXPECT_TRUE(t.WaitUntil([&] {
        const std::string styled = t.StyledScreen();
        const auto at = styled.find("Reduce Your Waste");
        if (at == std::string::npos) return false;
        before = styled.substr(at > 40 ? at - 40 : 0, 40);
        return before.find("48;5;34m") != std::string::npos ||
               before.find("48;2;0;170;0m") != std::string::npos;
    })) << before;
    t.Keys("Escape Escape");
    EXPECT_TRUE(t.WaitForGone("Reduce Your Waste"));
    // Each menu opens on its first title and closes again.
    struct Menu {
        const char* key;
        const char* first;
    };
    for (const Menu& menu :
         {Menu{"M-s", "A Comment Column for 1-2-3"}, Menu{"M-u", "Clearing Killer Keystrokes"},
          Menu{"M-w", "Stealth Icons"}, Menu{"M-r", "Merging Macros in WordPerfect"},
          Menu{"M-m", "Great Escapes"}}) {
        t.Keys(menu.key);
        EXPECT_TRUE(t.WaitFor(menu.first)) << menu.key;
        t.Keys("Escape Escape");
        EXPECT_TRUE(t.WaitForGone(menu.first)) << menu.key;
    }
    t.Keys("M-w");
    EXPECT_TRUE(t.WaitFor("The World's Cheapest Sound Card"));
    t.Keys("Escape Escape");
    EXPECT_TRUE(t.WaitForGone("The World's Cheapest Sound Card"));
    // F10 opens the bar at the caption used last.
    t.Keys("F10 Down");
    EXPECT_TRUE(t.WaitFor("Stealth Icons"));
    t.Keys("Escape Escape M-x");
    ASSERT_TRUE(t.WaitFor("EXIT=0"));
    // Back on the normal screen: nothing of the desktop is left.
    EXPECT_EQ(t.Screen().find("Alt-F3 Close"), std::string::npos);
}

TEST(TsviewInTerminal, ReadsATipFromTheProgramDirectory) {
    ScratchFolder elsewhere;  // the tips are not where the reader starts
    TmuxSession t("cd " + elsewhere.Path() + " && " + utf8Terminal + " " + TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
    t.Keys("Enter M-u Down Down Down Enter");
    ASSERT_TRUE(t.WaitFor("Everything Must Go"));
    EXPECT_TRUE(t.WaitFor("KILLTREE"));
    t.Keys("PageDown F1");
    EXPECT_TRUE(t.WaitFor("Tipstream Volume 6 Help"));
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(TsviewInTerminal, NoColorKeepsTheBlackAndWhiteLook) {
    ScratchFolder dir;
    TmuxSession t("cd " + dir.Path() + " && NO_COLOR=1 " + utf8Terminal + " " + TsviewPath() +
                  " +n");
    // The whole first screen is up once its last line is.
    ASSERT_TRUE(t.WaitUntil([&] {
        return t.Line(2).find("Welcome") != std::string::npos &&
               t.Line(24).find("F1 Help") != std::string::npos;
    })) << t.Screen();
    std::string styled = t.StyledScreen();
    EXPECT_EQ(styled.find("44m"), std::string::npos) << "no blue desktop";
    t.Keys("Enter M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}
