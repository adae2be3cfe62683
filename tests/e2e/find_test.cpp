// Finding a text in a real terminal: Ctrl-F, the text, Enter, and Enter on
// the first tip found opens it at the match.
#include <string>

#include "e2e_support.h"

TEST(FindInTerminal, CtrlFTextEnterEnterOpensTheTipAtTheMatch) {
    ScratchFolder dir;
    TmuxSession t("cd " + dir.Path() + " && " + utf8Terminal + " " + TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!"));
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Reduce Your Waste"));
    // Ctrl-F closes a menu that is open; the Escape only makes the start
    // plain.
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitForGone("Reduce Your Waste"));
    ASSERT_TRUE(t.WaitFor("Alt-P Print"));
    // The status line shows nothing new.
    EXPECT_EQ(t.Line(24).find("Find"), std::string::npos);
    t.Keys("C-f");
    ASSERT_TRUE(t.WaitFor("Text to find"));
    t.Keys("smartdrv");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor(" Found "));
    std::string screen = t.Screen();
    size_t dos = screen.find("DOS            DOS 6.0 Double Trouble          2 lines");
    size_t utl = screen.find("Utilities      Expanding SmartDrive            6 lines");
    size_t msc = screen.find("Misc           Stretching Memory               1 line");
    EXPECT_NE(dos, std::string::npos) << screen;
    EXPECT_NE(utl, std::string::npos) << screen;
    EXPECT_NE(msc, std::string::npos) << screen;
    EXPECT_LT(dos, utl);
    EXPECT_LT(utl, msc);
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("type SMARTDRV /C to write")) << t.Screen();
    EXPECT_EQ(t.Screen().find(" Found "), std::string::npos);
    EXPECT_NE(t.Screen().find("DOS 6.0 Double Trouble"), std::string::npos);
    // The match is drawn in its own colour: the colour changes right
    // before it and right after it.
    std::string styled = t.StyledScreen();
    size_t at = styled.find("type \x1b[");
    ASSERT_NE(at, std::string::npos) << styled;
    size_t word = at + 5;
    while (styled.compare(word, 2, "\x1b[") == 0) word = styled.find('m', word) + 1;
    EXPECT_EQ(styled.substr(word, 10), "SMARTDRV\x1b[") << styled.substr(at, 60);
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}
