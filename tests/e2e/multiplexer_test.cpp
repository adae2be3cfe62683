// The reader behind multiplexers whose variables say otherwise: tmux under
// xterm's TERM with TMUX removed, GNU screen under xterm's TERM, and GNU
// screen with the COLORTERM of the terminal outside. Each shows, cell for
// cell and colour for colour, what an ordinary tmux pane shows after the
// same keys: the welcome dialog, then a tip after 40 Downs.
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"

namespace {

constexpr char kUtf8[] = "LANG=C.UTF-8 LC_ALL=C.UTF-8";

// The screen once it has stopped changing.
std::string SettledScreen(TmuxSession& t) {
    std::string last = t.StyledScreen();
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::string now = t.StyledScreen();
        if (now == last) return now;
        last = now;
    }
    return last;
}

struct Screens {
    std::string welcome;
    std::string tip;
};

// The same steps everywhere; the reader still runs after them.
Screens TakeTheSteps(TmuxSession& t) {
    Screens screens;
    EXPECT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!")) << t.Screen();
    screens.welcome = SettledScreen(t);
    t.Keys("Enter");
    EXPECT_TRUE(t.WaitForGone("Welcome to Tipstream Volume 6!")) << t.Screen();
    t.Keys("M-o");
    t.Keys("Enter");
    EXPECT_TRUE(t.WaitFor("1\u2550[")) << t.Screen();  // window 1 and its zoom icon
    std::string downs;
    for (int i = 0; i < 40; ++i) downs += " Down";
    t.Keys(downs);
    screens.tip = SettledScreen(t);
    return screens;
}

// What an ordinary tmux pane shows, worked out once.
const Screens& OrdinaryPane() {
    static const Screens screens = [] {
        TmuxSession t(std::string(kUtf8) + " TERM=tmux-256color " + TsviewPath() + " +n");
        Screens taken = TakeTheSteps(t);
        t.Keys("M-x");
        EXPECT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
        return taken;
    }();
    return screens;
}

void ExpectTheOrdinaryScreens(const Screens& screens) {
    const Screens& ordinary = OrdinaryPane();
    ASSERT_NE(ordinary.tip.find("1\u2550["), std::string::npos) << ordinary.tip;
    EXPECT_EQ(screens.welcome, ordinary.welcome);
    EXPECT_EQ(screens.tip, ordinary.tip);
}

// GNU screen inside the test's tmux pane, with a screenrc and a socket
// folder of the test's own; the reader runs in a shell inside it, so that
// what it leaves behind can be seen. The socket folder is named from the
// test's folder, where screen starts: the socket's whole path may be longer
// than a socket's address holds. When the pane goes, screen ends with it
// instead of living on detached.
std::string InScreen(const ScratchFolder& folder, const std::string& environment) {
    folder.Dir("screens", 0700);
    const std::string rc =
        folder.File("screenrc", "term xterm-256color\nstartup_message off\nautodetach off\n");
    return "cd " + TmuxSession::Quote(folder.Path()) + " && HOME=" + folder.Path() +
           " SCREENDIR=screens " + environment + " screen -c " + rc + " sh -c " +
           TmuxSession::Quote(std::string(kUtf8) + " " + TsviewPath() +
                              " +n; echo AFTER=$?; sleep 60");
}

}  // namespace

TEST(Multiplexers, TmuxUnderXtermsTermWithTmuxRemovedDrawsAsAnOrdinaryPane) {
    TmuxSession t(std::string(kUtf8) + " TERM=xterm-256color env -u TMUX " + TsviewPath() + " +n");
    ExpectTheOrdinaryScreens(TakeTheSteps(t));
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
}

TEST(Multiplexers, GnuScreenUnderXtermsTermDrawsAsAnOrdinaryPane) {
    struct Case {
        const char* what;
        const char* environment;
    };
    for (const Case& c : {Case{"term xterm-256color", "TERM=tmux-256color"},
                          Case{"COLORTERM inherited", "TERM=tmux-256color COLORTERM=truecolor"}}) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder("screen");
        TmuxSession t(InScreen(folder, c.environment));
        const Screens screens = TakeTheSteps(t);
        ExpectTheOrdinaryScreens(screens);
        // The desktop's row: light grey ░ on blue, as 256-colour entries.
        EXPECT_NE(screens.welcome.find("\x1b[38;5;248m\x1b[48;5;19m\u2591"), std::string::npos)
            << screens.welcome;
        // screen keeps no alternate screen by default: the shell goes on on
        // a clean one.
        t.Keys("M-x");
        ASSERT_TRUE(t.WaitFor("AFTER=0")) << t.Screen();
        const std::string after = t.Screen();
        for (const char* left : {"\u2591", "F1 Help", "Exit!"})
            EXPECT_EQ(after.find(left), std::string::npos) << left << "\n" << after;
    }
}
