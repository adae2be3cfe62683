// The title screen on a real terminal: title_screen_probe in a tmux pane.
// The terminal must come back exactly as it was, with nothing of the
// picture left and no typed key or terminal answer left unread, also when
// a signal ends the program during the wait.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "picture_symbols.h"
#include "tmux_session.h"

namespace {

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

constexpr char kEnterAlternate[] = "\x1b[?1049h";

// A shell in a tmux pane that runs the probe between two readings of the
// terminal modes.
class ProbeShell {
  public:
    ProbeShell()
        : pane_("env PS1='$ ' LANG=C.UTF-8 LC_ALL=C.UTF-8 bash --norc --noprofile", 100, 30) {
        pane_.WaitFor("$");
    }

    TmuxSession& Pane() { return pane_; }
    bool Alternate() { return pane_.Format("#{alternate_on}") == "1"; }
    bool CursorShown() { return pane_.Format("#{cursor_flag}") == "1"; }
    bool PictureShown() { return Alternate() && HasBlockElements(pane_.Screen()); }

    // Runs the probe with the switch after saving the terminal modes; then,
    // unless `checks` is false, the checks of CheckAfterwards.
    void StartProbe(const std::string& argument, const std::string& environment = "",
                    bool checks = true) {
        const std::string probe = std::getenv("TITLE_SCREEN_PROBE");
        pane_.Type("stty -g > " + pane_.File("before") + "; " + environment +
                   " PROBE_PID_FILE=" + pane_.File("pid") + " " + probe + " " + argument +
                   (checks ? "; " + Checks() : ""));
        pane_.Keys("Enter");
    }
    // Prints "RC=" with the last exit code, and "SAME-MODES" when the modes
    // are those saved before the probe (upper case, so that the command
    // line itself never matches).
    void CheckAfterwards() {
        pane_.Type(Checks());
        pane_.Keys("Enter");
    }
    // Waits until the checks have printed and the prompt is back, with
    // nothing typed after it.
    bool WaitUntilDone() {
        return pane_.WaitUntil([&] {
            const std::string screen = pane_.Screen();
            return screen.find("RC=") != std::string::npos && PromptLine(screen) == "$";
        });
    }
    std::string ProbePid() { return Output("cat " + pane_.File("pid") + " 2>/dev/null"); }
    // Once done: the probe ended with exitCode, the modes are those of
    // before, the main screen is back and the cursor shown.
    void ExpectTerminalAsBefore(const std::string& screen, int exitCode) {
        EXPECT_NE(screen.find("RC=" + std::to_string(exitCode)), std::string::npos) << screen;
        EXPECT_NE(screen.find("SAME-MODES"), std::string::npos) << screen;
        EXPECT_FALSE(Alternate());
        EXPECT_TRUE(CursorShown());
    }

    // The last line of the pane: the prompt, and whatever reached it.
    static std::string PromptLine(const std::string& screen) {
        std::string trimmed = screen;
        while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' '))
            trimmed.pop_back();
        return trimmed.substr(trimmed.rfind('\n') + 1);
    }

  private:
    std::string Checks() {
        return "echo rc=$? | tr a-z A-Z; stty -g > " + pane_.File("after") + "; cmp -s " +
               pane_.File("before") + " " + pane_.File("after") +
               " && echo same-modes | tr a-z A-Z";
    }

    TmuxSession pane_;
};

// What the probe printed: bytes left unread, or -1 without its report.
int Leftover(const std::string& screen) {
    int elapsed_ms = -1;
    int leftover = -1;
    const size_t at = screen.find("title-probe: elapsed_ms=");
    if (at != std::string::npos)
        std::sscanf(screen.c_str() + at, "title-probe: elapsed_ms=%d leftover=%d", &elapsed_ms,
                    &leftover);
    return leftover;
}

TEST(TitleScreenInTmux, EachFamilyShowsAndTypedKeysAreDiscarded) {
    ASSERT_NE(std::getenv("TITLE_SCREEN_PROBE"), nullptr);
    for (const std::string argument : {"+e", "+h", "+c"}) {
        SCOPED_TRACE(argument);
        ProbeShell shell;
        shell.StartProbe(argument);
        ASSERT_TRUE(shell.Pane().WaitUntil([&] { return shell.PictureShown(); }))
            << shell.Pane().Screen();
        EXPECT_FALSE(shell.CursorShown());
        shell.Pane().Type("xyz");  // the first ends the wait, all are discarded
        ASSERT_TRUE(shell.WaitUntilDone()) << shell.Pane().Screen();
        const std::string screen = shell.Pane().Screen();
        EXPECT_EQ(Leftover(screen), 0) << screen;
        shell.ExpectTerminalAsBefore(screen, 0);
        EXPECT_FALSE(HasBlockElements(screen)) << screen;
    }
}

// The length of the wait is the unit tests' (with a clock of their own);
// here the picture goes by itself and leaves the terminal as it was.
TEST(TitleScreenInTmux, WithoutAKeyTheScreenEndsByItself) {
    ProbeShell shell;
    shell.StartProbe("+e");
    ASSERT_TRUE(shell.Pane().WaitUntil([&] { return shell.PictureShown(); }))
        << shell.Pane().Screen();
    ASSERT_TRUE(shell.WaitUntilDone()) << shell.Pane().Screen();
    const std::string screen = shell.Pane().Screen();
    EXPECT_EQ(Leftover(screen), 0) << "the terminal's answers were all read";
    shell.ExpectTerminalAsBefore(screen, 0);
}

TEST(TitleScreenInTmux, ASignalDuringTheWaitRestoresTheTerminalThenEndsTheProgram) {
    struct Case {
        const char* name;
        int number;
    };
    // The requests to end, and crashes and signals nobody handles.
    for (const Case& c : {Case{"TERM", 15}, Case{"HUP", 1}, Case{"INT", 2}, Case{"QUIT", 3},
                          Case{"SEGV", 11}, Case{"ABRT", 6}, Case{"USR1", 10}, Case{"ALRM", 14}}) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's handler, which crashes go on to, reports instead.
        if (c.number == 11) continue;
#endif
        ProbeShell shell;
        shell.StartProbe("+e", "", false);
        ASSERT_TRUE(shell.Pane().WaitUntil([&] { return shell.PictureShown(); }))
            << shell.Pane().Screen();
        const std::string pid = shell.ProbePid();
        ASSERT_FALSE(pid.empty());
        ASSERT_EQ(std::system(("kill -" + std::string(c.name) + " " + pid).c_str()), 0);
        ASSERT_TRUE(shell.Pane().WaitUntil([&] { return !shell.Alternate(); }))
            << shell.Pane().Screen();
        shell.CheckAfterwards();
        ASSERT_TRUE(shell.WaitUntilDone()) << shell.Pane().Screen();
        const std::string screen = shell.Pane().Screen();
        shell.ExpectTerminalAsBefore(screen, 128 + c.number);
        EXPECT_EQ(screen.find("title-probe:"), std::string::npos) << "the program ended";
        EXPECT_FALSE(HasBlockElements(screen)) << screen;
    }
}

TEST(TitleScreenInTmux, CtrlCEndsTheWaitLikeAnyKeyAndTheProgramGoesOn) {
    ProbeShell shell;
    shell.StartProbe("+e");
    ASSERT_TRUE(shell.Pane().WaitUntil([&] { return shell.PictureShown(); }))
        << shell.Pane().Screen();
    shell.Pane().Keys("C-c");
    ASSERT_TRUE(shell.WaitUntilDone()) << shell.Pane().Screen();
    const std::string screen = shell.Pane().Screen();
    EXPECT_EQ(Leftover(screen), 0) << "Ctrl-C was discarded: " << screen;
    EXPECT_NE(screen.find("RC=0"), std::string::npos) << screen;
    EXPECT_NE(screen.find("SAME-MODES"), std::string::npos) << screen;
}

TEST(TitleScreenInTmux, StoppedAndContinuedItGivesTheTerminalBackThenShowsThePictureAgain) {
    ProbeShell shell;
    shell.StartProbe("+e", "", false);
    ASSERT_TRUE(shell.Pane().WaitUntil([&] { return shell.PictureShown(); }))
        << shell.Pane().Screen();
    const std::string pid = shell.ProbePid();
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(std::system(("kill -TSTP " + pid).c_str()), 0);
    ASSERT_TRUE(shell.Pane().WaitUntil([&] {
        return !shell.Alternate() && shell.Pane().Screen().find("Stopped") != std::string::npos;
    })) << shell.Pane().Screen();
    EXPECT_TRUE(shell.CursorShown());
    EXPECT_FALSE(HasBlockElements(shell.Pane().Screen()));
    shell.Pane().Type("fg");
    shell.Pane().Keys("Enter");
    ASSERT_TRUE(shell.Pane().WaitUntil([&] { return shell.PictureShown(); }))
        << shell.Pane().Screen();
    shell.Pane().Type("x");
    ASSERT_TRUE(shell.Pane().WaitUntil([&] {
        return !shell.Alternate() &&
               shell.Pane().Screen().find("title-probe:") != std::string::npos;
    })) << shell.Pane().Screen();
    shell.CheckAfterwards();
    ASSERT_TRUE(shell.WaitUntilDone()) << shell.Pane().Screen();
    const std::string screen = shell.Pane().Screen();
    EXPECT_NE(screen.find("RC=0"), std::string::npos) << screen;
    EXPECT_EQ(Leftover(screen), 0) << screen;
    EXPECT_NE(screen.find("SAME-MODES"), std::string::npos) << screen;
}

TEST(TitleScreenInTmux, NoTitleScreenWithPlusNOrADumbTerminal) {
    for (const auto& [argument, environment] :
         {std::pair{"+n", ""}, std::pair{"+e", "TERM=dumb"}, std::pair{"", "TERM="}}) {
        SCOPED_TRACE(std::string(argument) + " " + environment);
        ProbeShell shell;
        shell.StartProbe(argument, environment);
        ASSERT_TRUE(shell.WaitUntilDone()) << shell.Pane().Screen();
        const std::string screen = shell.Pane().Screen();
        EXPECT_EQ(Leftover(screen), 0) << screen;
        EXPECT_NE(screen.find("SAME-MODES"), std::string::npos) << screen;
        // All the probe wrote is in the record once the checks' line is.
        ASSERT_TRUE(shell.Pane().WaitUntil(
            [&] { return shell.Pane().Output().find("SAME-MODES") != std::string::npos; }));
        const std::string output = shell.Pane().Output();
        EXPECT_EQ(output.find(kEnterAlternate), std::string::npos) << "never took the screen";
        EXPECT_FALSE(HasBlockElements(output)) << "never drew";
    }
}

TEST(TitleScreenInTmux, NotATerminalMeansNoTitleScreen) {
    const std::string probe = std::getenv("TITLE_SCREEN_PROBE");
    const std::string out = Output(probe + " +e < /dev/null | cat");
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no escape sequences into a pipe";
    EXPECT_NE(out.find("title-probe: elapsed_ms="), std::string::npos) << out;
}

}  // namespace
