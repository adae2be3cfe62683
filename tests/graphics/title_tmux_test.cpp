// The title screen on a real terminal: title_screen_probe in a tmux pane.
// The terminal must come back exactly as it was, with nothing of the
// picture left and no typed key or terminal answer left unread, also when
// a signal ends the program during the wait.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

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

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool HasQuadrants(const std::string& text) {
    // U+2580..U+259F: E2 96 80..9F.
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '\xE2' && text[i + 1] == '\x96' &&
            static_cast<unsigned char>(text[i + 2]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 2]) <= 0x9F)
            return true;
    return false;
}

class TmuxPane {
  public:
    TmuxPane() {
        static int serial = 0;
        socket_ = "tipstream-title-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        dir_ = std::filesystem::temp_directory_path() / socket_;
        std::filesystem::create_directories(dir_);
        Tmux("new-session -d -s title -x 100 -y 30 " +
             Quoted("env PS1='$ ' bash --norc --noprofile"));
        WaitFor([&] { return Capture().find('$') != std::string::npos; });
    }
    ~TmuxPane() {
        Tmux("kill-server");
        std::filesystem::remove_all(dir_);
    }

    std::string Tmux(const std::string& arguments) const {
        return Output("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>&1");
    }
    void Type(const std::string& text) const { Tmux("send-keys -t title -l " + Quoted(text)); }
    void Press(const std::string& key) const { Tmux("send-keys -t title " + key); }
    std::string Capture() const { return Tmux("capture-pane -p -t title"); }
    std::string Format(const std::string& format) const {
        std::string value = Tmux("display -p -t title " + Quoted(format));
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }
    bool Alternate() const { return Format("#{alternate_on}") == "1"; }
    bool CursorShown() const { return Format("#{cursor_flag}") == "1"; }

    bool WaitFor(const std::function<bool()>& condition) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Runs the probe with the switch after saving the terminal modes; then,
    // unless `checks` is false, the checks of CheckAfterwards.
    void StartProbe(const std::string& argument, const std::string& environment = "",
                    bool checks = true) const {
        const std::string probe = std::getenv("TITLE_SCREEN_PROBE");
        Type("stty -g > " + File("before") + "; " + environment + " PROBE_PID_FILE=" + File("pid") +
             " " + probe + " " + argument + (checks ? "; " + Checks() : ""));
        Press("Enter");
    }
    // Prints "RC=" with the last exit code, and "SAME-MODES" when the modes
    // are those saved before the probe (upper case, so that the command
    // line itself never matches).
    void CheckAfterwards() const {
        Type(Checks());
        Press("Enter");
    }
    // The checks have printed and the prompt is back.
    bool Done() const {
        const std::string screen = Capture();
        return screen.find("RC=") != std::string::npos && PromptLine(screen) == "$";
    }
    std::string ProbePid() const { return Output("cat " + File("pid") + " 2>/dev/null"); }

    // The last line of the pane: the prompt, and whatever reached it.
    static std::string PromptLine(const std::string& screen) {
        std::string trimmed = screen;
        while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == ' '))
            trimmed.pop_back();
        return trimmed.substr(trimmed.rfind('\n') + 1);
    }

  private:
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    std::string Checks() const {
        return "echo rc=$? | tr a-z A-Z; stty -g > " + File("after") + "; cmp -s " +
               File("before") + " " + File("after") + " && echo same-modes | tr a-z A-Z";
    }

    std::string socket_;
    std::filesystem::path dir_;
};

// What the probe printed: elapsed time and bytes left unread.
struct ProbeReport {
    int elapsed_ms = -1;
    int leftover = -1;
};

ProbeReport Report(const std::string& screen) {
    ProbeReport report;
    const size_t at = screen.find("title-probe: elapsed_ms=");
    if (at != std::string::npos)
        std::sscanf(screen.c_str() + at, "title-probe: elapsed_ms=%d leftover=%d",
                    &report.elapsed_ms, &report.leftover);
    return report;
}

TEST(TitleScreenInTmux, EachFamilyShowsAndTypedKeysAreDiscarded) {
    ASSERT_NE(std::getenv("TITLE_SCREEN_PROBE"), nullptr);
    for (const std::string argument : {"+e", "+h", "+c"}) {
        SCOPED_TRACE(argument);
        TmuxPane pane;
        pane.StartProbe(argument);
        ASSERT_TRUE(pane.WaitFor([&] { return pane.Alternate() && HasQuadrants(pane.Capture()); }))
            << pane.Capture();
        EXPECT_FALSE(pane.CursorShown());
        pane.Type("xyz");  // the first ends the wait, all are discarded
        ASSERT_TRUE(pane.WaitFor([&] { return pane.Done(); })) << pane.Capture();
        const std::string screen = pane.Capture();
        const ProbeReport report = Report(screen);
        EXPECT_EQ(report.leftover, 0) << screen;
        EXPECT_LT(report.elapsed_ms, 4000) << "the key ended the wait";
        EXPECT_NE(screen.find("RC=0"), std::string::npos) << screen;
        EXPECT_NE(screen.find("SAME-MODES"), std::string::npos) << screen;
        EXPECT_FALSE(HasQuadrants(screen)) << screen;
        EXPECT_FALSE(pane.Alternate());
        EXPECT_TRUE(pane.CursorShown());
    }
}

TEST(TitleScreenInTmux, WithoutAKeyTheScreenStaysFourSeconds) {
    TmuxPane pane;
    pane.StartProbe("+e");
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Done(); })) << pane.Capture();
    const std::string screen = pane.Capture();
    const ProbeReport report = Report(screen);
    EXPECT_GE(report.elapsed_ms, 4000) << screen;
    EXPECT_EQ(report.leftover, 0) << "the terminal's answers were all read";
    EXPECT_NE(screen.find("SAME-MODES"), std::string::npos) << screen;
    EXPECT_TRUE(pane.CursorShown());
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
        TmuxPane pane;
        pane.StartProbe("+e", "", false);
        ASSERT_TRUE(pane.WaitFor([&] { return pane.Alternate() && HasQuadrants(pane.Capture()); }))
            << pane.Capture();
        const std::string pid = pane.ProbePid();
        ASSERT_FALSE(pid.empty());
        ASSERT_EQ(std::system(("kill -" + std::string(c.name) + " " + pid).c_str()), 0);
        ASSERT_TRUE(pane.WaitFor([&] { return !pane.Alternate(); })) << pane.Capture();
        pane.CheckAfterwards();
        ASSERT_TRUE(pane.WaitFor([&] { return pane.Done(); })) << pane.Capture();
        const std::string screen = pane.Capture();
        EXPECT_NE(screen.find("RC=" + std::to_string(128 + c.number)), std::string::npos) << screen;
        EXPECT_EQ(screen.find("title-probe:"), std::string::npos) << "the program ended";
        EXPECT_NE(screen.find("SAME-MODES"), std::string::npos) << screen;
        EXPECT_FALSE(HasQuadrants(screen)) << screen;
        EXPECT_FALSE(pane.Alternate());
        EXPECT_TRUE(pane.CursorShown());
    }
}

TEST(TitleScreenInTmux, CtrlCEndsTheWaitLikeAnyKeyAndTheProgramGoesOn) {
    TmuxPane pane;
    pane.StartProbe("+e");
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Alternate() && HasQuadrants(pane.Capture()); }))
        << pane.Capture();
    pane.Press("C-c");
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Done(); })) << pane.Capture();
    const std::string screen = pane.Capture();
    const ProbeReport report = Report(screen);
    EXPECT_LT(report.elapsed_ms, 4000) << screen;
    EXPECT_EQ(report.leftover, 0) << "Ctrl-C was discarded: " << screen;
    EXPECT_NE(screen.find("RC=0"), std::string::npos) << screen;
    EXPECT_NE(screen.find("SAME-MODES"), std::string::npos) << screen;
}

TEST(TitleScreenInTmux, StoppedAndContinuedItGivesTheTerminalBackThenShowsThePictureAgain) {
    TmuxPane pane;
    pane.StartProbe("+e", "", false);
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Alternate() && HasQuadrants(pane.Capture()); }))
        << pane.Capture();
    const std::string pid = pane.ProbePid();
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(std::system(("kill -TSTP " + pid).c_str()), 0);
    ASSERT_TRUE(pane.WaitFor([&] {
        return !pane.Alternate() && pane.Capture().find("Stopped") != std::string::npos;
    })) << pane.Capture();
    EXPECT_TRUE(pane.CursorShown());
    EXPECT_FALSE(HasQuadrants(pane.Capture()));
    pane.Type("fg");
    pane.Press("Enter");
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Alternate() && HasQuadrants(pane.Capture()); }))
        << pane.Capture();
    pane.Type("x");
    ASSERT_TRUE(pane.WaitFor([&] {
        return !pane.Alternate() && pane.Capture().find("title-probe:") != std::string::npos;
    })) << pane.Capture();
    pane.CheckAfterwards();
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Done(); })) << pane.Capture();
    const std::string screen = pane.Capture();
    EXPECT_NE(screen.find("RC=0"), std::string::npos) << screen;
    EXPECT_EQ(Report(screen).leftover, 0) << screen;
    EXPECT_NE(screen.find("SAME-MODES"), std::string::npos) << screen;
}

TEST(TitleScreenInTmux, NoTitleScreenWithPlusNOrADumbTerminal) {
    for (const auto& [argument, environment] :
         {std::pair{"+n", ""}, std::pair{"+e", "TERM=dumb"}, std::pair{"", "TERM="}}) {
        SCOPED_TRACE(std::string(argument) + " " + environment);
        TmuxPane pane;
        pane.StartProbe(argument, environment);
        ASSERT_TRUE(pane.WaitFor([&] { return pane.Done(); })) << pane.Capture();
        const std::string screen = pane.Capture();
        EXPECT_LT(Report(screen).elapsed_ms, 1000) << "no wait: " << screen;
        EXPECT_NE(screen.find("SAME-MODES"), std::string::npos) << screen;
    }
}

TEST(TitleScreenInTmux, NotATerminalMeansNoTitleScreen) {
    const std::string probe = std::getenv("TITLE_SCREEN_PROBE");
    const std::string out = Output(probe + " +e < /dev/null | cat");
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no escape sequences into a pipe";
    const ProbeReport report = Report(out);
    EXPECT_GE(report.elapsed_ms, 0) << out;
    EXPECT_LT(report.elapsed_ms, 1000) << out;
}

}  // namespace
