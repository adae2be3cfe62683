// The reader on terminals as users have them: stopped and continued by the
// shell's job control, and the decisions the title screen and the desktop
// make alike for the colours, the character set and terminals that cannot
// be driven.
#include <cctype>
#include <string>

#include "e2e_support.h"
#include "picture_symbols.h"

namespace {

bool AllAscii(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Types a line into the shell of the pane.
void TypeLine(TmuxSession& t, const std::string& line) {
    t.Type(line);
    t.Keys("Enter");
}

}  // namespace

// The shells of these tests keep to their session's folder: its home, its
// socket, no history written anywhere.
TEST(JobControl, AShellInThePaneLivesInTheSessionsFolder) {
    // Wide enough for a long $TMPDIR on one line.
    TmuxSession t("env PS1='$ ' bash --norc --noprofile -i", 300, 10);
    ASSERT_TRUE(t.WaitFor("$"));
    const std::string socket = t.File(TmuxSession::kSocket);
    const std::string folder = socket.substr(0, socket.rfind('/'));
    // Printed upper case, so that the command line itself never matches.
    TypeLine(t, "echo \"home=$HOME history=$HISTFILE\" | tr a-z A-Z");
    std::string expected = "HOME=" + folder + " HISTORY=/DEV/NULL";
    for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(t.WaitFor(expected)) << t.Screen();
    EXPECT_TRUE(Exists(socket));
}

TEST(JobControl, AStoppedReaderGivesTheTerminalBackAndComesBackWhole) {
    ScratchFolder dir;
    TmuxSession t("cd " + dir.Path() + " && env PS1='$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(t.WaitFor("$"));
    TypeLine(t, "stty -g > before; " + utf8Terminal + " sh -c 'echo $$ > pid; exec " +
                    TsviewPath() + " +n'");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!"));
    const std::string shown = t.Screen();
    const std::string pid = dir.Read("pid");
    ASSERT_FALSE(pid.empty());

    for (bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "resized while stopped" : "same size");
        const size_t stops = Count(t.Screen(), "Stopped");
        ASSERT_EQ(std::system(("kill -TSTP " + pid).c_str()), 0);
        ASSERT_TRUE(t.WaitUntil([&] { return Count(t.Screen(), "Stopped") > stops; }))
            << t.Screen();
        // The shell has its terminal back: its modes, the main screen, no
        // mouse reporting.
        EXPECT_EQ(t.Format("#{alternate_on}"), "0");
        EXPECT_EQ(t.Format("#{mouse_any_flag}"), "0");
        const size_t sane = Count(t.Screen(), "SANE");
        TypeLine(t, "stty -g > during; cmp -s before during && echo sane | tr a-z A-Z");
        EXPECT_TRUE(t.WaitUntil([&] { return Count(t.Screen(), "SANE") > sane; })) << t.Screen();
        if (resized) t.Tmux("resize-window -t 0 -x 100 -y 30");
        TypeLine(t, "fg");
        if (!resized) {
            EXPECT_TRUE(t.WaitUntil([&] { return t.Screen() == shown; })) << t.Screen();
        } else {
            // Drawn again whole at the size the terminal has now.
            EXPECT_TRUE(t.WaitUntil([&] {
                return t.Line(29).rfind(" F1 Help", 0) == 0 &&
                       t.Screen().find("Welcome to Tipstream Volume 6!") != std::string::npos;
            })) << t.Screen();
            EXPECT_EQ(t.Screen().find("Stopped"), std::string::npos) << t.Screen();
        }
        EXPECT_EQ(t.Format("#{alternate_on}"), "1");
        EXPECT_EQ(t.Format("#{mouse_any_flag}"), "1");
    }

    // Ctrl-Z and Ctrl-C are keys of the reader: it goes on taking keys.
    t.Keys("C-z");
    t.Keys("C-c");
    t.Keys("Enter");
    t.Keys("M-w");
    EXPECT_TRUE(t.WaitFor("The World's Cheapest Sound Card")) << t.Screen();
    t.Keys("Escape");
    t.Keys("Escape");
    t.Keys("M-x");
    ASSERT_TRUE(t.WaitUntil([&] { return t.Format("#{alternate_on}") == "0"; }));
    TypeLine(t, "echo rc=$? | tr a-z A-Z");
    EXPECT_TRUE(t.WaitFor("RC=0")) << t.Screen();
    TypeLine(t, "stty -g > after; cmp -s before after && echo restored | tr a-z A-Z");
    EXPECT_TRUE(t.WaitFor("RESTORED")) << t.Screen();
}

TEST(TerminalDecisions, TheTitleScreenAndTheDesktopAgree) {
    struct Case {
        const char* environment;
        const char* what;
    };
    // Direct colour that only COLORTERM promises: both in 24-bit colour.
    {
        TmuxSession t(
            "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=vt100 COLORTERM=truecolor " + TsviewPath() + " +e",
            100, 40);
        ASSERT_TRUE(t.WaitUntil([&] { return HasPictureSymbols(t.Screen()); })) << t.Screen();
        const std::string title = t.StyledScreen();
        EXPECT_NE(title.find("8;2;"), std::string::npos) << "title screen in 24-bit colour";
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!"));
        const std::string desktop = t.StyledScreen();
        // The desktop: light grey on blue, the menu bar on light grey.
        EXPECT_NE(desktop.find("48;2;0;0;170"), std::string::npos) << desktop;
        EXPECT_NE(desktop.find("48;2;170;170;170"), std::string::npos) << desktop;
        t.Keys("Enter");
        t.Keys("M-x");
        EXPECT_TRUE(t.WaitFor("EXIT=0"));
    }
    // A locale that is not UTF-8: ASCII in both.
    {
        TmuxSession t("LANG=C LC_ALL=C TERM=xterm-256color " + TsviewPath() + " +e", 100, 40);
        // The picture in ASCII characters, before the desktop's menu bar.
        ASSERT_TRUE(t.WaitUntil([&] {
            const std::string screen = t.Screen();
            return screen.find_first_not_of(" \n") != std::string::npos &&
                   screen.find("Spreadsheet") == std::string::npos;
        })) << t.Screen();
        EXPECT_TRUE(AllAscii(t.Screen())) << t.Screen();
        t.Keys("Enter");
        ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!"));
        EXPECT_TRUE(AllAscii(t.Screen())) << t.Screen();
        t.Keys("Enter");
        t.Keys("M-x");
        EXPECT_TRUE(t.WaitFor("EXIT=0"));
    }
    // No cursor addressing: no title screen, and the same refusal as
    // without a terminal type.
    // A type that holds control characters is shown escaped.
    for (const Case& c :
         {Case{"TERM=dumb", "cannot drive the terminal type \"dumb\""},
          Case{"TERM=", "no terminal type: TERM is not set"},
          Case{"TERM=\"$(printf 'x\\033]2;PWNED\\007')\"",
               "cannot drive the terminal type \"x\\033]2;PWNED\\a\": it is unknown"}}) {
        SCOPED_TRACE(c.environment);
        TmuxSession t("LANG=C.UTF-8 " + std::string(c.environment) + " " + TsviewPath() + " +e");
        ASSERT_TRUE(t.WaitFor("EXIT=1", 2000)) << t.Screen();
        EXPECT_NE(t.Screen().find(std::string("tsview: ") + c.what), std::string::npos)
            << t.Screen();
        EXPECT_FALSE(HasPictureSymbols(t.Screen()));
        EXPECT_EQ(t.Format("#{mouse_any_flag}"), "0");
        EXPECT_EQ(t.Format("#{pane_title}").find("PWNED"), std::string::npos);
    }
}

TEST(TerminalDecisions, CtrlCEndsTheTitleScreenAndTheReaderGoesOn) {
    TmuxSession t("" + utf8Terminal + " " + TsviewPath() + " +e", 100, 40);
    ASSERT_TRUE(t.WaitUntil([&] { return HasPictureSymbols(t.Screen()); })) << t.Screen();
    t.Keys("C-c");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!")) << t.Screen();
    EXPECT_FALSE(HasPictureSymbols(t.Screen()));
    t.Keys("Enter");
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0")) << t.Screen();
}
