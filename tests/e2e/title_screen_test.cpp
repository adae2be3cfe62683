// The title screen in front of the real reader.
#include <string>

#include "tmux_session.h"

namespace {
bool HasQuadrants(const std::string& screen) {
    // U+2596 to U+259F are E2 96 96 to E2 96 9F in UTF-8.
    for (size_t i = 0; i + 2 < screen.size(); ++i)
        if (screen[i] == '\xE2' && screen[i + 1] == '\x96' &&
            static_cast<unsigned char>(screen[i + 2]) >= 0x96 &&
            static_cast<unsigned char>(screen[i + 2]) <= 0x9F)
            return true;
    return false;
}
}  // namespace

TEST(TitleScreen, EachFamilyShowsAndKeysTypedMeanwhileAreDropped) {
    for (const char* family : {"+e", "+h", "+c"}) {
        SCOPED_TRACE(family);
        TempDir dir;
        TmuxSession t("cd " + dir.path + " && stty -g > before && " + utf8Terminal + " " +
                          TsviewPath() + " " + family + "; stty -g > after",
                      100, 40);
        bool shown = false;
        for (int i = 0; i < 40 && !shown; ++i) {
            shown = HasQuadrants(t.Screen());
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(shown) << t.Screen();
        EXPECT_NE(t.Tmux("display -p -t 0 '#{alternate_on}'").find('1'), std::string::npos);
        // Enter and a menu key end the title screen and go nowhere.
        t.Keys("Enter");
        t.Keys("M-s");
        ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!", 2000));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!", 100))
            << "the welcome dialog is still up";
        EXPECT_FALSE(t.WaitFor("A Comment Column", 100));
        t.Keys("Enter");
        t.Keys("M-x");
        ASSERT_TRUE(t.WaitFor("EXIT=0"));
        EXPECT_EQ(dir.Read("before"), dir.Read("after")) << "the terminal modes are as they were";
        EXPECT_FALSE(HasQuadrants(t.Screen()));
    }
}

TEST(TitleScreen, PlusNStartsAtOnce) {
    TmuxSession t("cd /tmp && " + utf8Terminal + " " + TsviewPath() + " +n");
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!", 2000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_FALSE(HasQuadrants(t.Screen()));
    t.Keys("Enter");
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}
