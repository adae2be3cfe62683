// The real programs under faults: signals, a small memory limit, tip files
// that cannot be read, output into a closed pipe.
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e_support.h"

namespace {

bool SanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}
}  // namespace

TEST(Faults, TermAndHangupRestoreTheTerminal) {
    for (const char* signal : {"TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        ScratchFolder dir;
        TmuxSession t(
            "cd " + dir.Path() + " && sh -c 'echo $$ > pid; exec env " + utf8Terminal + " " +
            TsviewPath() +
            " +n'; echo STATUS=$?; stty -a | tr ' ' '\\n' | grep -x -- '-*icanon'; tput cols");
        ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
        std::string pid = dir.Read("pid");
        ASSERT_FALSE(pid.empty());
        ASSERT_EQ(std::system(("kill -" + std::string(signal) + " " + pid).c_str()), 0);
        // The checks after the reader have all printed once the shell is done.
        ASSERT_TRUE(t.WaitFor("EXIT="));
        std::string screen = t.Screen();
        EXPECT_EQ(screen.find("Welcome to Tipstream"), std::string::npos)
            << "the desktop's screen is gone";
        EXPECT_NE(screen.find("\nicanon"), std::string::npos) << "line mode is back:\n" << screen;
    }
}

TEST(Faults, ASmallMemoryLimitGivesTheMessageAndTheReaderGoesOn) {
    if (SanitizedBuild()) GTEST_SKIP() << "the sanitizers need far more address space";
    ScratchFolder dir;
    std::string big;
    for (int i = 0; i < 16380; ++i)
        big += std::to_string(100000 + i) + std::string(240, 'x') + "\r\n";
    dir.File("TSDOS000.TIP", big);
    dir.File("TSHLP000.TIP", "Small help\r\n");
    // Room for the reader and its libraries (with +n it starts from about
    // 5 MB, the picture's libraries left out), not for the big tip (refused
    // up to about 9 MB).
    TmuxSession t("cd " + dir.Path() + " && ulimit -v 7000 && " + utf8Terminal + " " +
                  TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
    t.Keys("Enter Enter");
    EXPECT_TRUE(t.WaitFor("Not enough memory available"));
    t.Keys("Enter F1");
    EXPECT_TRUE(t.WaitFor("Small help")) << t.Screen();
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

// Memory that the safety pool cannot make good ends the reader with a
// message in words, the terminal given back first.
TEST(Faults, MemoryThatRunsOutForGoodEndsTheReaderWithAWordedMessage) {
    if (SanitizedBuild()) GTEST_SKIP() << "the sanitizers need far more address space";
    ScratchFolder dir;
    TmuxSession t("cd " + dir.Path() + " && ulimit -v 11000 && " + utf8Terminal + " " +
                  TsviewPath() + " +n 2> errors");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
    // A screen of two million cells does not fit in what is left.
    t.Tmux("resize-window -t 0 -x 2000 -y 1000");
    ASSERT_TRUE(t.WaitFor("EXIT=1")) << t.Screen().substr(0, 400);
    EXPECT_EQ(dir.Read("errors"), "tsview: not enough memory to go on\n");
    EXPECT_EQ(t.Format("#{alternate_on}"), "0");
}

TEST(Faults, ControlBytesOfATipNeverReachTheTerminal) {
    ScratchFolder dir;
    dir.File("TSDOS000.TIP", "A\x1B[2J\x1B]0;pwned\x07 \x01\x0E end\r\n");
    TmuxSession t("cd " + dir.Path() + " && " + utf8Terminal + " " + TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
    t.Keys("Enter Enter");
    ASSERT_TRUE(t.WaitFor(" end"));
    // ESC shows as ←, BEL as •, 1 as ☺, 14 as ♫; the screen was not cleared.
    EXPECT_TRUE(t.WaitFor("A\u2190[2J\u2190]0;pwned\u2022 \u263A\u266B end")) << t.Screen();
    EXPECT_TRUE(t.WaitFor("Alt-F3 Close"));
    EXPECT_EQ(t.Format("#{pane_title}").find("pwned"), std::string::npos);
    ASSERT_TRUE(t.WaitUntil([&] { return t.Output().find("pwned") != std::string::npos; }));
    EXPECT_EQ(t.Output().find("\x1B]0;pwned"), std::string::npos) << "no title sequence was sent";
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(Faults, AnUnreadableTipIsReportedToAnOrdinaryUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    ScratchFolder dir;
    dir.File("TSDOS000.TIP", "secret\r\n");
    // The user runs a copy in the scratch folder: the build folder may lie
    // where that user cannot enter.
    ASSERT_EQ(std::system(("cp '" + TsviewPath() + "' '" + dir.Path() + "/tsview' && chmod 755 '" +
                           dir.Path() + "' '" + dir.Path() + "/tsview' && chmod 000 '" +
                           dir.Path() + "/TSDOS000.TIP'")
                              .c_str()),
              0);
    TmuxSession t("cd " + dir.Path() +
                  " && setpriv --reuid=65534 --regid=65534 --clear-groups env " + utf8Terminal +
                  " HOME=" + dir.Path() + " ./tsview +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
    t.Keys("Enter");
    t.Keys("Enter");
    EXPECT_TRUE(t.WaitFor("Cannot open file TSDOS000.TIP.")) << t.Screen();
    t.Keys("Enter");
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(Faults, KilltreeIntoAClosedPipeEndsQuietly) {
    ScratchFolder dir;
    std::string tree = dir.Path() + "/OLD";
    std::string make =
        "mkdir -p '" + tree + "' && cd '" + tree + "' && for i in $(seq 1 2000); do : > f$i; done";
    ASSERT_EQ(std::system(make.c_str()), 0);
    dir.File("run.sh", "cd '" + dir.Path() + "' && printf 'OLD\\ny\\n' | '" +
                           std::string(TIPSTREAM_BIN_DIR) +
                           "/killtree' | head -c 10 > /dev/null; echo ${PIPESTATUS[1]} > status\n");
    ASSERT_EQ(std::system(("bash '" + dir.Path() + "/run.sh'").c_str()), 0);
    std::string status = dir.Read("status");
    EXPECT_EQ(status, "0\n") << "no crash, no signal death";
}
