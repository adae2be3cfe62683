// The title screen in front of the real reader.
#include <fstream>
#include <sstream>
#include <string>

#include "e2e_support.h"
#include "picture_symbols.h"

TEST(TitleScreen, EachFamilyShowsAndKeysTypedMeanwhileAreDropped) {
    for (const char* family : {"+e", "+h", "+c"}) {
        SCOPED_TRACE(family);
        ScratchFolder dir;
        TmuxSession t("cd " + dir.Path() + " && stty -g > before && " + utf8Terminal + " " +
                          TsviewPath() + " " + family + "; stty -g > after",
                      100, 40);
        ASSERT_TRUE(t.WaitUntil([&] { return HasPictureSymbols(t.Screen()); })) << t.Screen();
        EXPECT_EQ(t.Format("#{alternate_on}"), "1");
        // Enter and a menu key end the title screen and go nowhere.
        t.Keys("Enter M-s");
        ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!"));
        // The next Enter closes the welcome and leaves the first menu open.
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor("Reduce Your Waste"));
        t.Keys("M-x");
        ASSERT_TRUE(t.WaitFor("EXIT=0"));
        ASSERT_TRUE(t.WaitUntil([&] { return t.Output().find("EXIT=0") != std::string::npos; }));
        // Had a key of the title screen gone through, it would have opened a
        // tip or another menu on the way.
        const std::string output = t.Output();
        EXPECT_EQ(output.find("A Comment Column"), std::string::npos) << "the menu key was dropped";
        EXPECT_EQ(output.find("Where did the rest of my disk go?"), std::string::npos)
            << "the Enter was dropped";
        EXPECT_EQ(dir.Read("before"), dir.Read("after")) << "the terminal modes are as they were";
        EXPECT_FALSE(HasPictureSymbols(t.Screen()));
    }
}

namespace {
// The memory map of the pane shell's child, the program it runs.
std::string ChildMaps(TmuxSession& t) {
    const std::string shell = t.Format("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    std::string child;
    children >> child;
    std::ifstream maps("/proc/" + child + "/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str();
}
}  // namespace

TEST(TitleScreen, PlusNLeavesItOut) {
    ScratchFolder dir;
    TmuxSession t("cd " + dir.Path() + " && " + utf8Terminal + " " + TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!"));
    // Nor are the picture's libraries loaded for it.
    const std::string maps = ChildMaps(t);
    EXPECT_NE(maps.find("/tsview"), std::string::npos) << maps;
    EXPECT_EQ(maps.find("libchafa"), std::string::npos);
    EXPECT_EQ(maps.find("libglib"), std::string::npos);
    t.Keys("Enter M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
    ASSERT_TRUE(t.WaitUntil([&] { return t.Output().find("EXIT=0") != std::string::npos; }));
    EXPECT_FALSE(HasPictureSymbols(t.Output())) << "no picture was ever drawn";
}
