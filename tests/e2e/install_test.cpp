// cmake --install into a fresh prefix gives a working system.
#include <sys/stat.h>

#include <string>

#include "e2e_support.h"
#include "picture_symbols.h"

// Installs the build into a scratch prefix, then uses only what landed there. It first checks the
// files and runs the two small programs, then drives the reader in two terminal sessions: one
// started in an empty folder with +n, one without +n so that the title screen appears. The install
// has to come first and succeed, since each later step runs from the prefix.
TEST(Install, TheInstalledReaderFindsItsTipsFromAnyDirectory) {
    ScratchFolder prefixDir;
    const std::string prefix = prefixDir.Path();
    std::string build = std::string(TIPSTREAM_BIN_DIR) + "/..";
    ASSERT_EQ(
        std::system(
            ("cmake --install '" + build + "' --prefix '" + prefix + "' > /dev/null").c_str()),
        0);
    for (const char* f : {"bin/tsview", "bin/killtree", "bin/drvready", "share/man/man1/tsview.1",
                          "share/man/man1/killtree.1", "share/man/man1/drvready.1",
                          "share/bash-completion/completions/tsview"}) {
        struct stat st;
        EXPECT_EQ(::stat((prefix + "/" + f).c_str(), &st), 0) << f;
    }
    struct stat link;
    // lstat looks at the link itself, while the stat above followed it: together they show a link
    // whose target exists.
    ASSERT_EQ(::lstat((prefix + "/bin/tsview").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(std::system(("'" + prefix + "/bin/killtree' --version > /dev/null").c_str()), 0);
    EXPECT_EQ(std::system(("'" + prefix + "/bin/drvready' --help > /dev/null").c_str()), 0);
    {
        ScratchFolder elsewhere;  // the tips are not where the reader starts
        TmuxSession t("cd " + elsewhere.Path() + " && LANG=C.UTF-8 TERM=xterm-256color '" + prefix +
                      "/bin/tsview' +n");
        ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
        // The first Enter closes the welcome dialog, the second opens the tip selected in the menu
        // behind it.
        t.Keys("Enter Enter");
        EXPECT_TRUE(t.WaitFor("Where did the rest of my disk go?")) << t.Screen();
        EXPECT_EQ(t.Screen().find("Cannot open file"), std::string::npos);
        t.Keys("M-x");
        EXPECT_TRUE(t.WaitFor("EXIT=0"));
    }
    {
        // The title screen's picture comes from the module installed with it.
        TmuxSession t("LANG=C.UTF-8 TERM=xterm-256color '" + prefix + "/bin/tsview'", 100, 40);
        // Waits for the picture before Enter, which ends the title screen.
        EXPECT_TRUE(t.WaitUntil([&] { return HasPictureSymbols(t.Screen()); })) << t.Screen();
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
        t.Keys("Enter M-x");
        EXPECT_TRUE(t.WaitFor("EXIT=0"));
    }
}
