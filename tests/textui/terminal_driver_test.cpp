#include "textui/terminal_driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scratch_folder.h"
#include "term/keys.h"
#include "term/terminal_session.h"
#include "textui/cp437.h"
#include "tmux_session.h"

// How attributes look --------------------------------------------------

TEST(TerminalDriver, AttributesMapToTerminalStyles) {
    using term::ColourDepth;
    struct Case {
        uint8_t attr;
        uint16_t mode;
        ColourDepth depth;
        TCellStyle style;
    } cases[] = {
        // The attribute's own colours, at every depth with 16 or more.
        {0x1F, smCO80, ColourDepth::kAnsi16, {15, 1}},
        {0x70, smCO80, ColourDepth::kIndexed, {0, 7}},
        {0x4E, smCO80, ColourDepth::kDirect, {14, 4}},
        {0xF0, smCO80, ColourDepth::kAnsi16, {0, 15}},  // bright background
        // With 8, the bright foreground is bold.
        {0x1F, smCO80, ColourDepth::kAnsi8, {7, 1, true}},
        {0xF0, smCO80, ColourDepth::kAnsi8, {0, 7}},
        // Without colour: light backgrounds reversed, bright text bold.
        {0x07, smBW80, ColourDepth::kNone, {}},
        {0x70, smBW80, ColourDepth::kNone, {-1, -1, false, true}},
        {0x0F, smBW80, ColourDepth::kNone, {-1, -1, true}},
        {0x7F, smBW80, ColourDepth::kNone, {-1, -1, true, true}},
        {0x1F, smBW80, ColourDepth::kDirect, {-1, -1, true}},  // NO_COLOR on a colour terminal
        {0x20, smBW80, ColourDepth::kNone, {}},
        {0x01, smMono, ColourDepth::kNone, {-1, -1, false, false, true}},
        {0x09, smMono, ColourDepth::kNone, {-1, -1, true, false, true}},
        {0x70, smMono, ColourDepth::kNone, {-1, -1, false, true}},
        {0x01, smBW80, ColourDepth::kNone, {}},
        // Dark grey, the disabled colour, is dim.
        {0x78, smBW80, ColourDepth::kNone, {-1, -1, false, true, false, true}},
        {0x08, smMono, ColourDepth::kNone, {-1, -1, false, false, false, true}},
    };
    for (const auto& c : cases) {
        TCellStyle style = StyleOfAttribute(c.attr, c.mode, c.depth);
        EXPECT_EQ(style, c.style) << "attr " << int(c.attr) << " mode " << c.mode << " depth "
                                  << static_cast<int>(c.depth) << ": " << style.foreground << "/"
                                  << style.background << " b" << style.bold << " r" << style.reverse
                                  << " u" << style.underline << " d" << style.dim;
    }
}

TEST(TerminalDriver, StyleSequencesSendTheColoursOfTheDepth) {
    term::Description vt;
    vt.plain = "\x1b[m";
    vt.bold = "\x1b[1m";
    vt.underline = "\x1b[4m";
    term::Description withDim = vt;
    withDim.dim = "\x1b[2m";
    using term::ColourDepth;
    struct Case {
        uint8_t attr;
        uint16_t mode;
        ColourDepth depth;
        const term::Description* terminal;
        std::string sequence;
    } cases[] = {
        // The desktop's blue and the dialog frame, in 24-bit VGA colours.
        {0x17, smCO80, ColourDepth::kDirect, &vt, "\x1b[m\x1b[38;2;170;170;170;48;2;0;0;170m"},
        {0x7F, smCO80, ColourDepth::kDirect, &vt, "\x1b[m\x1b[38;2;255;255;255;48;2;170;170;170m"},
        // The nearest entries of the 256-colour table, never 0 to 15.
        {0x17, smCO80, ColourDepth::kIndexed, &vt, "\x1b[m\x1b[38;5;248;48;5;19m"},
        {0x7F, smCO80, ColourDepth::kIndexed, &vt, "\x1b[m\x1b[38;5;231;48;5;248m"},
        {0x6E, smCO80, ColourDepth::kIndexed, &vt, "\x1b[m\x1b[38;5;227;48;5;130m"},
        // The 16 ANSI colours: VGA blue is ANSI 4, bright white 97.
        {0x1F, smCO80, ColourDepth::kAnsi16, &vt, "\x1b[m\x1b[97;44m"},
        {0x1F, smCO80, ColourDepth::kAnsi8, &vt, "\x1b[m\x1b[1m\x1b[37;44m"},
        // Disabled without colours: dim, or underlined where there is no dim.
        {0x78, smBW80, ColourDepth::kNone, &withDim, "\x1b[m\x1b[2m"},
        {0x08, smMono, ColourDepth::kNone, &vt, "\x1b[m\x1b[4m"},
    };
    for (const auto& c : cases) {
        std::string sequence =
            StyleSequence(StyleOfAttribute(c.attr, c.mode, c.depth), c.depth, *c.terminal);
        EXPECT_EQ(sequence, c.sequence) << "attr " << int(c.attr);
    }
}

// The driver on a pseudo-terminal ---------------------------------------

namespace {

using TChildBody = std::function<void(TTerminalDriver& driver, FILE* report)>;

struct TChildOptions {
    int columns = 80;
    int rows = 25;
    const char* term = "xterm-256color";
    const char* noColor = nullptr;
    const char* colorTerm = nullptr;
    const char* locale = "C.UTF-8";
    const char* terminfo = nullptr;  // a terminfo directory of the test's own
    const char* tmux = nullptr;      // TMUX, as tmux sets it for its panes
    bool inputFromNull = false;
    // What the terminal answers once the driver has asked its questions
    // (their last, ESC [ c); nothing when empty.
    const char* answers = "";
};

// A child process that runs a body with a driver on a pseudo-terminal. The
// parent sees what the child writes to the terminal, reads the lines the
// child reports on a pipe and types on the terminal.
class TPtyChild {
  public:
    TPtyChild(const TChildOptions& options, const TChildBody& body) : answers_(options.answers) {
        int reportPipe[2];
        if (pipe(reportPipe) != 0) return;
        winsize size{};
        size.ws_col = static_cast<unsigned short>(options.columns);
        size.ws_row = static_cast<unsigned short>(options.rows);
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            close(reportPipe[0]);
            RunChild(options, body, reportPipe[1]);
        }
        close(reportPipe[1]);
        report_ = reportPipe[0];
    }

    ~TPtyChild() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        if (report_ >= 0) close(report_);
    }

    bool Started() const { return pid_ > 0 && master_ >= 0; }
    pid_t Pid() const { return pid_; }

    // The next line the child reports, "" when none comes in time.
    std::string ReportLine(int timeoutMs = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            size_t end = reports_.find('\n');
            if (end != std::string::npos) {
                std::string line = reports_.substr(0, end);
                reports_.erase(0, end + 1);
                return line;
            }
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            deadline - std::chrono::steady_clock::now())
                                            .count());
            if (left <= 0) return "";
            // Keep the terminal drained meanwhile, or the child blocks writing.
            pollfd fds[2] = {{report_, POLLIN, 0}, {master_, POLLIN, 0}};
            if (poll(fds, 2, left) <= 0) continue;
            if (fds[1].revents) ReadTerminal();
            if (fds[0].revents) {
                char buffer[256];
                ssize_t n = read(report_, buffer, sizeof buffer);
                if (n <= 0) return "";
                reports_.append(buffer, static_cast<size_t>(n));
            }
        }
    }

    void Type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    void Resize(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
    }

    // Reads the terminal until the child has gone and returns its wait status.
    int Finish() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd fd = {master_, POLLIN, 0};
            int ready = poll(&fd, 1, 100);
            if (ready > 0 && !ReadTerminal()) break;  // EIO: every slave is closed
            int status = 0;
            if (ready == 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                while (ReadTerminal()) {
                }
                return status;
            }
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }

    // Reads what the terminal still has until it has been quiet a while.
    void DrainTerminal(int quietMs = 100) {
        pollfd fd = {master_, POLLIN, 0};
        while (poll(&fd, 1, quietMs) > 0 && ReadTerminal()) {
        }
    }

    // The terminal's modes as the child left them.
    termios Modes() const {
        termios modes{};
        tcgetattr(master_, &modes);
        return modes;
    }

    const std::string& Output() const { return output_; }

  private:
    [[noreturn]] static void RunChild(const TChildOptions& options, const TChildBody& body,
                                      int reportFd) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (options.term != nullptr)
            setenv("TERM", options.term, 1);
        else
            unsetenv("TERM");
        setenv("LC_ALL", options.locale, 1);
        if (options.colorTerm)
            setenv("COLORTERM", options.colorTerm, 1);
        else
            unsetenv("COLORTERM");
        if (options.terminfo) setenv("TERMINFO", options.terminfo, 1);
        if (options.tmux)
            setenv("TMUX", options.tmux, 1);
        else
            unsetenv("TMUX");
        unsetenv("STY");
        if (options.noColor)
            setenv("NO_COLOR", options.noColor, 1);
        else
            unsetenv("NO_COLOR");
        FILE* report = fdopen(reportFd, "w");
        setvbuf(report, nullptr, _IOLBF, 0);
        try {
            int input = options.inputFromNull ? open("/dev/null", O_RDONLY) : 0;
            TTerminalDriver driver(input, 1);
            body(driver, report);
        } catch (const std::exception& e) {
            std::fprintf(report, "exception %s\n", e.what());
            std::fflush(report);
            _exit(3);
        }
        std::fflush(report);
        _exit(0);
    }

    bool ReadTerminal() {
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<size_t>(n));
        if (!answers_.empty() && output_.find("\x1b[c") != std::string::npos) {
            Type(answers_);
            answers_.clear();
        }
        return true;
    }

    std::string answers_;
    pid_t pid_ = -1;
    int master_ = -1;
    int report_ = -1;
    bool reaped_ = false;
    std::string reports_;
    std::string output_;
};

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// A screen with every code page 437 byte once, in rows of 32, and some
// attributes below.
std::vector<TScreenCell> TestScreen(int columns, int rows) {
    std::vector<TScreenCell> cells(static_cast<size_t>(columns * rows));
    for (int b = 0; b < 256; ++b) {
        int x = b % 32, y = b / 32;
        if (x < columns && y < rows)
            cells[static_cast<size_t>(y * columns + x)] = {static_cast<uint8_t>(b), 0x07};
    }
    const uint8_t attrs[] = {0x1F, 0x70, 0x0F, 0x4E};
    for (int i = 0; i < 4 && 9 < rows && i < columns; ++i)
        cells[static_cast<size_t>(9 * columns + i)] = {'X', attrs[i]};
    return cells;
}

void ShowTestScreen(TTerminalDriver& driver, FILE* report) {
    auto cells = TestScreen(driver.Columns(), driver.Rows());
    driver.Show(cells.data(), driver.Columns(), driver.Rows());
    driver.SetCursor(3, 4, true);
    std::fprintf(report, "shown %dx%d mode %d\n", driver.Columns(), driver.Rows(),
                 driver.ScreenMode());
}

// Recursion without end: a stack overflow, whose handler needs a stack of
// its own.
int Overflow(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == INT_MAX) return frame[0];  // never: the stack ends long before
    return Overflow(depth + 1) + frame[0];
}

// A real fault, not a raised signal.
void WriteToReadOnlyMemory() {
    void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The child ended by this signal; in a sanitizer build the sanitizer's
// handler, which the driver hands crashes on to, reports the faults instead.
void ExpectEndedBy(int sig, int status, const std::string& output) {
    bool sanitizerHandles = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE;
    if (kSanitized && sanitizerHandles) {
        EXPECT_NE(output.find("AddressSanitizer"), std::string::npos);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
        return;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
}

// Shows the test screen, reports every event as a line, ends on 'q';
// 'a' aborts, 'f' faults and 'o' overflows the stack.
void EchoEvents(TTerminalDriver& driver, FILE* report) {
    ShowTestScreen(driver, report);
    for (;;) {
        TDriverEvent e;
        if (!driver.WaitEvent(100, e)) continue;
        switch (e.kind) {
            case TDriverEventKind::Key:
                std::fprintf(report, "key %04x %x\n", e.keyCode, e.shiftState);
                if (e.keyCode == KeyCodeOfChar('q')) return;
                if (e.keyCode == KeyCodeOfChar('a')) std::abort();
                if (e.keyCode == KeyCodeOfChar('f')) WriteToReadOnlyMemory();
                if (e.keyCode == KeyCodeOfChar('o')) Overflow(0);
                break;
            case TDriverEventKind::Resize: {
                std::fprintf(report, "resize %dx%d\n", driver.Columns(), driver.Rows());
                auto cells = TestScreen(80, 25);  // larger than the terminal now
                driver.Show(cells.data(), 80, 25);
                break;
            }
            default:
                std::fprintf(report, "mouse %d %d %d %d,%d %d\n", static_cast<int>(e.kind),
                             e.button, e.buttons, e.x, e.y, e.wheel);
                break;
        }
    }
}

std::string Key(uint16_t code, uint8_t shift = 0) {
    char line[32];
    std::snprintf(line, sizeof line, "key %04x %x", code, shift);
    return line;
}

bool ModesRestored(const termios& modes) {
    return (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) && (modes.c_lflag & ISIG) &&
           (modes.c_iflag & ICRNL);
}

// The parameters of every SGR sequence (ESC [ ... m) in the output.
std::vector<std::vector<int>> SgrSequences(const std::string& output) {
    std::vector<std::vector<int>> sequences;
    for (size_t at = output.find("\x1b["); at != std::string::npos;
         at = output.find("\x1b[", at + 1)) {
        size_t end = output.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || output[end] != 'm') continue;
        std::vector<int> params;
        std::stringstream text(output.substr(at + 2, end - at - 2));
        for (std::string p; std::getline(text, p, ';');)
            params.push_back(p.empty() ? 0 : std::stoi(p));
        sequences.push_back(params);
    }
    return sequences;
}

// Colour parameters (foreground or background) among them.
std::vector<int> ColourParameters(const std::string& output) {
    std::vector<int> found;
    for (const auto& params : SgrSequences(output))
        for (int n : params)
            if ((n >= 30 && n <= 38) || (n >= 40 && n <= 48) || (n >= 90 && n <= 107))
                found.push_back(n);
    return found;
}

bool HasSgrParameter(const std::string& output, int wanted) {
    for (const auto& params : SgrSequences(output))
        for (int n : params)
            if (n == wanted) return true;
    return false;
}

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr const char* kAltScreenOn = "\x1b[?1049h";
constexpr const char* kAltScreenOff = "\x1b[?1049l";
constexpr const char* kCursorShown = "\x1b[?25h";
constexpr const char* kMetaSendsEscapeOn = "\x1b[?1036h";
constexpr const char* kMetaSendsEscapeOff = "\x1b[?1036l";

// Terminal types of the test's own, in a terminfo directory it owns:
// nocup cannot place the cursor, sixteen is xterm with 16 colours, noxenl
// wraps (and at the last cell scrolls) as soon as its last column is
// written, strparam is broken: its cursor address takes a string.
class TScratchTerminfo {
  public:
    TScratchTerminfo() {
        const std::string source = folder_.File(
            "types.src",
            "nocup|a terminal without cursor addressing,\n\tcols#80, lines#24, bel=^G,\n"
            "sixteen|xterm with 16 colours,\n\tcolors#16, pairs#256, use=xterm-256color,\n"
            "noxenl|xterm whose margin wraps at once,\n\txenl@, use=xterm-256color,\n"
            "strparam|xterm whose cursor address takes a string,\n"
            "\tcup=\\E[%p1%s;%p2%dH, use=xterm-256color,\n");
        made_ =
            std::system(
                ("tic -x -o '" + folder_.Path() + "' '" + source + "' 2>/dev/null").c_str()) == 0;
    }
    bool Made() const { return made_; }
    const char* Path() const { return folder_.Path().c_str(); }

  private:
    ScratchFolder folder_{"tipstream-terminfo"};
    bool made_ = false;
};

}  // namespace

TEST(TerminalDriver, DrawsCodePage437AsUtf8AndRestoresOnExit) {
    TPtyChild child({}, EchoEvents);
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "shown 80x25 mode 3");
    child.Type("q");
    ASSERT_EQ(child.ReportLine(), Key(KeyCodeOfChar('q')));
    int status = child.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string& out = child.Output();
    for (int b = 1; b < 256; ++b) {
        if (b == 0x20 || b == 0xFF) continue;  // blanks
        EXPECT_NE(out.find(Utf8(Cp437Glyph(static_cast<uint8_t>(b)))), std::string::npos)
            << "glyph of byte " << b;
    }
    for (unsigned char c : out)
        EXPECT_TRUE(c >= 0x20 || c == 0x1B || c == '\r' || c == '\n' || c == '\b')
            << "control byte " << int(c);
    // 0x1F: bright white on blue; 0x4E: yellow on red; from the
    // 256-colour table above 15.
    EXPECT_NE(out.find("\x1b[38;5;231;48;5;19m"), std::string::npos);
    EXPECT_NE(out.find("\x1b[38;5;227;48;5;124m"), std::string::npos);

    size_t mouseOn = out.find(kMouseOn), altOn = out.find(kAltScreenOn);
    size_t metaOn = out.find(kMetaSendsEscapeOn);
    ASSERT_NE(mouseOn, std::string::npos);
    ASSERT_NE(altOn, std::string::npos);
    ASSERT_NE(metaOn, std::string::npos);
    // Undone in the reverse order.
    size_t metaOff = out.rfind(kMetaSendsEscapeOff), mouseOff = out.rfind(kMouseOff);
    size_t altOff = out.rfind(kAltScreenOff);
    EXPECT_GT(metaOff, metaOn);
    EXPECT_GT(mouseOff, metaOff);
    EXPECT_GT(altOff, mouseOff);
    EXPECT_NE(altOff, std::string::npos);
    EXPECT_TRUE(ModesRestored(child.Modes()));
}

TEST(TerminalDriver, RedrawSendsOnlyWhatChanged) {
    auto redraw = [](TTerminalDriver& driver, FILE* report) {
        ShowTestScreen(driver, report);
        TDriverEvent event;
        while (!driver.WaitEvent(100, event)) {
        }
        auto cells = TestScreen(driver.Columns(), driver.Rows());
        cells[static_cast<size_t>(5 * driver.Columns() + 40)] = {0x02, 0x07};
        driver.Show(cells.data(), driver.Columns(), driver.Rows());
        std::fprintf(report, "changed\n");
        while (!driver.WaitEvent(100, event)) {
        }
    };
    TPtyChild child({}, redraw);
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "shown 80x25 mode 3");
    child.DrainTerminal();
    size_t before = child.Output().size();
    child.Type("n");
    ASSERT_EQ(child.ReportLine(), "changed");
    child.DrainTerminal();
    std::string update = child.Output().substr(before);
    EXPECT_NE(update.find(Utf8(U'☻')), std::string::npos);
    // The glyph with its position and colours, and the cursor put back.
    EXPECT_LT(update.size(), 64u) << testing::PrintToString(update);
    child.Type("q");
    child.Finish();
}

namespace {

// What a terminal of xterm's kind shows after the bytes: each cell's glyph
// and the attribute sequences in force when it was written. Knows what the
// driver sends: cursor moves, SGR, repeat (of a glyph written just before,
// wrapping on as text does), scrolling region, left and right
// margins (DECLRMM, then DECSLRM; CSI s saves the cursor without them),
// index and reverse index (by a count, or as line feed and ESC M),
// wrapping at the margin. Modes, the cursor's shape and the character set
// (shift in, as sgr0 sends it on vt100, linux and screen) change no cell;
// anything else it notes as unknown and skips.
class TReplayedScreen {
  public:
    TReplayedScreen(int columns, int rows)
        : columns_(columns),
          rows_(rows),
          bottom_(rows - 1),
          right_(columns - 1),
          cells_(static_cast<size_t>(columns * rows), {" ", ""}) {
        Sgr({});
    }

    void Feed(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size();) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            // A repeat repeats only a glyph written just before it.
            const bool printed = printedLast_;
            printedLast_ = false;
            if (c == 0x1b) {
                i = Escape(bytes, i + 1, printed);
            } else if (c == '\r') {
                CarriageReturn();
                ++i;
            } else if (c == '\n') {
                LineFeed();
                ++i;
            } else if (c < 0x20) {
                if (c != 0x0F) unknown_.insert("control " + std::to_string(c));
                ++i;
            } else {
                size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                Print(bytes.substr(i, length));
                i += length;
            }
        }
    }

    const std::string& Glyph(int x, int y) const { return Cell(x, y).first; }
    const std::string& Style(int x, int y) const { return Cell(x, y).second; }
    // Whether a glyph of several bytes was repeated: tmux would not.
    bool RepeatedWide() const { return repeatedWide_; }
    // Whether a repeat went on past the end of its row.
    bool RepeatedAcrossRows() const { return repeatedAcrossRows_; }
    // Whether rows moved within margins narrower than the screen.
    bool ScrolledWithinMargins() const { return scrolledWithinMargins_; }
    // Whether CSI s ever saved the cursor, as it does without DECLRMM.
    bool SavedTheCursor() const { return savedTheCursor_; }
    // The sequences and controls it did not know.
    const std::set<std::string>& Unknown() const { return unknown_; }

    // Rows top to bottom moved within columns left to right, up by lines
    // (down for a negative count).
    struct TMove {
        int top, bottom, left, right, lines;
    };
    // The moves since the last call; a line at a time in one region and
    // direction, one after the other, they count as one.
    std::vector<TMove> TakeMoves() { return std::exchange(moves_, {}); }

  private:
    using TCell = std::pair<std::string, std::string>;
    const TCell& Cell(int x, int y) const { return cells_[static_cast<size_t>(y * columns_ + x)]; }
    TCell& Cell(int x, int y) { return cells_[static_cast<size_t>(y * columns_ + x)]; }

    size_t Escape(const std::string& s, size_t i, bool printedJustBefore) {
        if (i >= s.size()) return i;
        if (s[i] == '(') return i + 2;
        if (s[i] == 'M') {
            if (y_ == top_ && WithinMargins())
                ScrollDown(1);
            else if (y_ > 0 && y_ != top_)
                --y_;
            return i + 1;
        }
        if (s[i] == ']') {
            size_t end = s.find('\a', i);
            return end == std::string::npos ? s.size() : end + 1;
        }
        if (s[i] != '[') {
            unknown_.insert(std::string("ESC ") + s[i]);
            return i + 1;
        }
        size_t end = s.find_first_not_of("0123456789;?", i + 1);
        if (end == std::string::npos) return s.size();
        const std::string params = s.substr(i + 1, end - i - 1);
        std::vector<int> numbers;
        std::stringstream text(params);
        for (std::string p; std::getline(text, p, ';');)
            numbers.push_back(p.empty() || p[0] == '?' ? 0 : std::stoi(p));
        auto number = [&](size_t k, int otherwise) {
            return k < numbers.size() && numbers[k] > 0 ? numbers[k] : otherwise;
        };
        if (!params.empty() && params[0] == '?') {
            // DECLRMM; leaving it takes the margins away.
            if (params == "?69" && (s[end] == 'h' || s[end] == 'l')) {
                leftRightMode_ = s[end] == 'h';
                left_ = 0;
                right_ = columns_ - 1;
            }
            if (s[end] != 'h' && s[end] != 'l' && s[end] != 'c')
                unknown_.insert("CSI " + params + s[end]);
            return end + 1;
        }
        switch (s[end]) {
            case 'H':
                y_ = std::min(number(0, 1), rows_) - 1;
                x_ = std::min(number(1, 1), columns_) - 1;
                wrap_ = false;
                break;
            case 'C':
                x_ = std::min(x_ + number(0, 1), WithinMargins() ? right_ : columns_ - 1);
                wrap_ = false;
                break;
            case 's':
                if (!leftRightMode_) {
                    savedTheCursor_ = true;
                    break;
                }
                left_ = number(0, 1) - 1;
                right_ = std::min(number(1, columns_), columns_) - 1;
                if (left_ >= right_) {
                    left_ = 0;
                    right_ = columns_ - 1;
                }
                x_ = y_ = 0;
                wrap_ = false;
                break;
            case 'm':
                Sgr(numbers);
                break;
            case 'b':
                if (!printedJustBefore) break;
                repeatedWide_ |= last_.size() > 1;
                repeatedAcrossRows_ |= number(0, 1) > (wrap_ ? 0 : columns_ - x_);
                for (int k = 0; k < number(0, 1); ++k) Print(last_);
                printedLast_ = false;
                break;
            case 'r':
                top_ = number(0, 1) - 1;
                bottom_ = number(1, rows_) - 1;
                x_ = y_ = 0;
                wrap_ = false;
                break;
            case 'S':
                ScrollUp(number(0, 1));
                break;
            case 'T':
                ScrollDown(number(0, 1));
                break;
            case 'h':
            case 'l':
                break;
            default:
                unknown_.insert("CSI " + params + s[end]);
                break;
        }
        return end + 1;
    }

    // The style as what it shows: colours and attributes, however set.
    void Sgr(std::vector<int> numbers) {
        if (numbers.empty()) numbers.push_back(0);
        for (size_t k = 0; k < numbers.size(); ++k) {
            const int n = numbers[k];
            if (n == 0) {
                sgr_ = {};
            } else if (n == 38 || n == 48) {
                // 5;N or 2;R;G;B
                const size_t take = k + 1 < numbers.size() && numbers[k + 1] == 2 ? 4 : 2;
                std::string colour;
                for (size_t m = k + 1; m <= k + take && m < numbers.size(); ++m)
                    colour += std::to_string(numbers[m]) + ",";
                (n == 38 ? sgr_.foreground : sgr_.background) = colour;
                k += take;
            } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
                sgr_.foreground = std::to_string(n);
            } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
                sgr_.background = std::to_string(n);
            } else if (n < 10) {
                sgr_.flags |= 1u << n;
            }
        }
        style_ = sgr_.foreground + "/" + sgr_.background + "/" + std::to_string(sgr_.flags);
    }

    bool WithinMargins() const { return x_ >= left_ && x_ <= right_; }

    // Text wraps at the right margin when it is written within the margins.
    void Print(const std::string& glyph) {
        if (wrap_) {
            x_ = WithinMargins() ? left_ : 0;
            wrap_ = false;
            LineFeed();
        }
        Cell(x_, y_) = {glyph, style_};
        last_ = glyph;
        printedLast_ = true;
        if (x_ == columns_ - 1 || (leftRightMode_ && x_ == right_))
            wrap_ = true;
        else
            ++x_;
    }

    void CarriageReturn() {
        x_ = x_ >= left_ ? left_ : 0;
        wrap_ = false;
    }

    // At the bottom of the region the rows move, if the cursor is within
    // the margins; else the cursor stays.
    void LineFeed() {
        if (y_ == bottom_) {
            if (WithinMargins()) ScrollUp(1);
        } else if (y_ < rows_ - 1) {
            ++y_;
        }
    }

    void RecordMove(int lines) {
        if (!moves_.empty()) {
            TMove& last = moves_.back();
            if (last.top == top_ && last.bottom == bottom_ && last.left == left_ &&
                last.right == right_ && (last.lines > 0) == (lines > 0)) {
                last.lines += lines;
                return;
            }
        }
        moves_.push_back({top_, bottom_, left_, right_, lines});
    }

    // Cells that come in are blank in no known style.
    void ScrollUp(int lines) {
        scrolledWithinMargins_ |= left_ > 0 || right_ < columns_ - 1;
        RecordMove(lines);
        for (int k = 0; k < lines; ++k) {
            for (int y = top_; y < bottom_; ++y)
                for (int x = left_; x <= right_; ++x) Cell(x, y) = Cell(x, y + 1);
            for (int x = left_; x <= right_; ++x) Cell(x, bottom_) = {"?", "scrolled in"};
        }
    }
    void ScrollDown(int lines) {
        scrolledWithinMargins_ |= left_ > 0 || right_ < columns_ - 1;
        RecordMove(-lines);
        for (int k = 0; k < lines; ++k) {
            for (int y = bottom_; y > top_; --y)
                for (int x = left_; x <= right_; ++x) Cell(x, y) = Cell(x, y - 1);
            for (int x = left_; x <= right_; ++x) Cell(x, top_) = {"?", "scrolled in"};
        }
    }

    int columns_, rows_;
    int x_ = 0, y_ = 0;
    bool wrap_ = false;
    bool repeatedWide_ = false;
    bool leftRightMode_ = false;
    bool printedLast_ = false;
    bool repeatedAcrossRows_ = false;
    bool scrolledWithinMargins_ = false;
    bool savedTheCursor_ = false;
    struct {
        std::string foreground, background;
        unsigned flags = 0;
    } sgr_;
    int top_ = 0, bottom_;
    int left_ = 0, right_;
    std::string style_, last_;
    std::vector<TCell> cells_;
    std::vector<TMove> moves_;
    std::set<std::string> unknown_;
};

// Whether the bytes hold ESC [ digits ; final.
bool HasCsi(const std::string& bytes, char final) {
    for (size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end != std::string::npos && bytes[end] == final) return true;
    }
    return false;
}

constexpr int kReplayColumns = 40;
constexpr int kReplayRows = 14;
constexpr int kReplayWindowRows = 10;  // below it, two rows of the desktop alone
constexpr int kReplayFrames = 12;
constexpr const char* kFrameMark = "\x1b]0;frame\a";

// A viewer in a framed window on the desktop, its text scrolled to a line
// of each frame's: by one line, by several, back, a page, and a run of one
// character changed; the desktop alone in the rows below it.
std::vector<TScreenCell> ReplayFrame(int frame) {
    const int firstLine[kReplayFrames] = {0, 1, 2, 5, 4, 1, 1, 20, 21, 21, 19, 0};
    std::vector<TScreenCell> cells(kReplayColumns * kReplayRows, TScreenCell{0xB0, 0x17});
    auto put = [&](int x, int y, uint8_t ch, uint8_t attr) {
        cells[static_cast<size_t>(y * kReplayColumns + x)] = {ch, attr};
    };
    for (int x = 0; x < kReplayColumns; ++x) put(x, 0, ' ', 0x70);
    for (int y = 1; y <= kReplayWindowRows; ++y) {
        put(4, y, 0xBA, 0x1F);
        put(32, y, 0xB1, 0x31);
        const int line = firstLine[frame] + y;
        std::string text = "line " + std::to_string(line);
        text += line % 3 == 0 ? std::string(20, ' ') + "end" : std::string(line % 7 + 2, '=');
        for (int x = 5; x < 32; ++x) {
            const size_t at = static_cast<size_t>(x - 5);
            put(x, y, at < text.size() ? static_cast<uint8_t>(text[at]) : ' ',
                line % 5 == 0 ? 0x1E : 0x17);
        }
    }
    put(32, 1 + frame % 9, 0xFE, 0x31);
    if (frame == 9)
        for (int x = 10; x < 30; ++x) put(x, 6, 'x', 0x4F);
    for (int x = 0; x < kReplayColumns; ++x) put(x, kReplayRows - 1, x < 30 ? ' ' : 'S', 0x70);
    return cells;
}

// A child that shows the frames one after the other, each ended by
// kFrameMark (beforeEach runs before each is shown), reports "done" and
// waits for a key.
// changedOf, where given, says which part of each frame changed, as the
// display does; an empty optional hands the frame over whole.
TChildBody ShowFrames(int frames, int columns, int rows,
                      std::function<std::vector<TScreenCell>(int)> frame,
                      std::function<void(TTerminalDriver&, int)> beforeEach = nullptr,
                      std::function<std::optional<TRect>(int)> changedOf = nullptr) {
    return [=](TTerminalDriver& driver, FILE* report) {
        for (int f = 0; f < frames; ++f) {
            auto cells = frame(f);
            if (beforeEach) beforeEach(driver, f);
            const std::optional<TRect> changed = changedOf ? changedOf(f) : std::nullopt;
            if (changed)
                driver.ShowChanged(cells.data(), columns, rows, *changed);
            else
                driver.Show(cells.data(), columns, rows);
            term::Write(kFrameMark);
        }
        std::fprintf(report, "done\n");
        TDriverEvent event;
        while (!driver.WaitEvent(100, event)) {
        }
    };
}

// What the child sent for each of its frames, each frame ended by
// kFrameMark; fewer when the marks did not all come in time.
std::vector<std::string> FrameOutputs(TPtyChild& child, int frames) {
    auto marks = [&] {
        size_t count = 0;
        for (size_t at = child.Output().find(kFrameMark); at != std::string::npos;
             at = child.Output().find(kFrameMark, at + 1))
            ++count;
        return count;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (marks() < static_cast<size_t>(frames) && std::chrono::steady_clock::now() < deadline)
        child.DrainTerminal(20);
    const std::string& output = child.Output();
    std::vector<std::string> outputs;
    // The frames follow the questions to the terminal, whose probes the
    // first frame draws over.
    const size_t asked = output.find("\x1b[c");
    const size_t first = asked == std::string::npos ? 0 : asked + 3;
    for (size_t from = first, mark; (mark = output.find(kFrameMark, from)) != std::string::npos;
         from = mark + std::strlen(kFrameMark))
        outputs.push_back(output.substr(from, mark - from));
    return outputs;
}

// What xterm answers to DECRQM for left and right margins (reset: it has
// them), then the Primary Device Attributes that end the questions.
constexpr const char* kMarginsAnswer = "\x1b[?69;2$y\x1b[?64;1;2;6;9;15;18;21;22c";

enum class TRepeats { kNone, kOneByteGlyphs, kAnyGlyph };

// A terminal that frames are replayed on: its type (this machine's
// terminfo entry), TMUX as tmux sets it for its panes (null: unset), what
// it answers to the driver's questions, and what the driver makes of it.
struct TReplayTerminal {
    const char* term;
    const char* tmux;
    const char* answers;
    term::ColourDepth depth;
    TRepeats repeats;
    bool margins;
};

constexpr TReplayTerminal kReplayTerminals[] = {
    {"xterm-256color", nullptr, "", term::ColourDepth::kIndexed, TRepeats::kAnyGlyph, false},
    {"xterm-256color", "/tmp/tmux-0/default,1,0", "", term::ColourDepth::kIndexed,
     TRepeats::kOneByteGlyphs, false},
    {"xterm-256color", nullptr, kMarginsAnswer, term::ColourDepth::kIndexed, TRepeats::kAnyGlyph,
     true},
    // Eight colours and rep.
    {"xterm", nullptr, "", term::ColourDepth::kAnsi8, TRepeats::kAnyGlyph, false},
    // No colours, no rep, no count for index and reverse index, delays.
    {"vt100", nullptr, "", term::ColourDepth::kNone, TRepeats::kNone, false},
    // Eight colours, no rep, no count for index and reverse index.
    {"linux", nullptr, "", term::ColourDepth::kAnsi8, TRepeats::kNone, false},
    // GNU screen: repeats nothing.
    {"screen", nullptr, "", term::ColourDepth::kAnsi8, TRepeats::kNone, false},
};

std::string Describe(const TReplayTerminal& terminal) {
    return std::string(terminal.term) + (terminal.tmux ? " inside tmux" : "") +
           (terminal.margins ? " with left and right margins" : "");
}

TChildOptions ReplayOptions(const TReplayTerminal& terminal, int columns, int rows) {
    TChildOptions options;
    options.columns = columns;
    options.rows = rows;
    options.term = terminal.term;
    options.tmux = terminal.tmux;
    options.answers = terminal.answers;
    return options;
}

// The replayed screen held to the frames handed over: after each frame's
// bytes, every cell's glyph, and one style for each attribute, whichever
// frame set it.
class TReplayCheck {
  public:
    TReplayCheck(int columns, int rows) : screen_(columns, rows), columns_(columns), rows_(rows) {}

    TReplayedScreen& Screen() { return screen_; }

    testing::AssertionResult Shows(const std::string& bytes, const std::vector<TScreenCell>& cells,
                                   int frame) {
        screen_.Feed(bytes);
        for (int y = 0; y < rows_; ++y) {
            for (int x = 0; x < columns_; ++x) {
                const TScreenCell cell = cells[static_cast<size_t>(y * columns_ + x)];
                const std::string glyph = Utf8(Cp437Glyph(cell.ch));
                const std::string& style = screen_.Style(x, y);
                const std::string& known = styleOfAttr_.emplace(cell.attr, style).first->second;
                if (screen_.Glyph(x, y) == glyph && style == known) continue;
                return testing::AssertionFailure()
                       << "frame " << frame << " at " << x << "," << y << ": "
                       << testing::PrintToString(screen_.Glyph(x, y)) << " in " << style << ", not "
                       << testing::PrintToString(glyph) << " in " << known;
            }
        }
        return testing::AssertionSuccess();
    }

    // Attributes look alike exactly where their styles at the depth are
    // alike: with colours, each looks its own.
    void ExpectLooksAsAlikeAsStyles(term::ColourDepth depth) const {
        const uint16_t mode = depth == term::ColourDepth::kNone ? smMono : smCO80;
        for (const auto& [a, lookOfA] : styleOfAttr_)
            for (const auto& [b, lookOfB] : styleOfAttr_)
                EXPECT_EQ(lookOfA == lookOfB,
                          StyleOfAttribute(a, mode, depth) == StyleOfAttribute(b, mode, depth))
                    << "attributes " << int(a) << " and " << int(b);
    }

  private:
    TReplayedScreen screen_;
    int columns_, rows_;
    std::map<uint8_t, std::string> styleOfAttr_;
};

// The frames through a driver on a pseudo-terminal, and what the terminal
// then shows, frame by frame.
void ReplayFramesOnce(const TReplayTerminal& terminal) {
    auto frames =
        ShowFrames(kReplayFrames, kReplayColumns, kReplayRows, ReplayFrame,
                   [](TTerminalDriver& driver, int frame) { driver.SetCursor(6, 2, frame == 4); });
    TPtyChild child(ReplayOptions(terminal, kReplayColumns, kReplayRows), frames);
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "done");
    const std::vector<std::string> outputs = FrameOutputs(child, kReplayFrames);
    ASSERT_EQ(outputs.size(), static_cast<size_t>(kReplayFrames));

    TReplayCheck check(kReplayColumns, kReplayRows);
    bool scrolled = false, repeated = false, movedAlong = false;
    for (int frame = 0; frame < kReplayFrames; ++frame) {
        const std::string& bytes = outputs[static_cast<size_t>(frame)];
        scrolled |= frame > 0 && HasCsi(bytes, 'r');
        repeated |= HasCsi(bytes, 'b');
        movedAlong |= HasCsi(bytes, 'C');
        ASSERT_TRUE(check.Shows(bytes, ReplayFrame(frame), frame));
    }
    check.ExpectLooksAsAlikeAsStyles(terminal.depth);
    const TReplayedScreen& screen = check.Screen();
    EXPECT_TRUE(screen.Unknown().empty()) << testing::PrintToString(screen.Unknown());
    // The cheap ways were taken, not only the plain one.
    EXPECT_TRUE(scrolled);
    EXPECT_EQ(repeated, terminal.repeats != TRepeats::kNone);
    EXPECT_TRUE(movedAlong);
    EXPECT_EQ(screen.RepeatedWide(), terminal.repeats == TRepeats::kAnyGlyph);
    // The first screen drew the desktop's rows as one repeat where the
    // terminal repeats its glyph.
    EXPECT_EQ(screen.RepeatedAcrossRows(), terminal.repeats == TRepeats::kAnyGlyph);
    // Rows moved beside the desktop where the terminal has margins, and
    // never did CSI s save the cursor.
    EXPECT_EQ(screen.ScrolledWithinMargins(), terminal.margins);
    EXPECT_FALSE(screen.SavedTheCursor());
    EXPECT_EQ(child.Output().find("\x1b[?69h") != std::string::npos, terminal.margins);
    child.Type("q");
    child.Finish();
    // Margins are switched off again on the way out.
    if (terminal.margins) {
        EXPECT_GT(child.Output().rfind("\x1b[?69l"), child.Output().rfind("\x1b[?69h"));
    }
}

constexpr int kRandomColumns = 50;
constexpr int kRandomRows = 18;
constexpr int kRandomFrames = 300;
constexpr uint32_t kRandomSeed = 1994;

// A frame of the random sequence: its cells, the cursor, and the shift of
// the window's text (> 0 up) where that is all that changed, else 0.
struct TRandomFrame {
    std::vector<TScreenCell> cells;
    int shift = 0;
    int cursorX = 0;
    int cursorY = 0;
    bool cursorShown = false;
};

// A tip window on the desktop between the menu bar and the status line:
// framed, a line of text a row, a scroll bar, a shadow. Each frame scrolls
// its text up or down by a line or two or by many, edits a line, moves or
// resizes the window, changes the text's colours, marks a line, scrolls
// and moves at once, or closes the window for a frame or a few (the
// desktop alone).
class TRandomSession {
  public:
    explicit TRandomSession(uint32_t seed) : random_(seed) {}

    TRandomFrame Next() {
        TRandomFrame frame;
        const int textRows = height_ - 2;
        const int action = open_ ? Pick(100) : 100;
        if (action < 40) {
            int lines = Pick(4) == 0 ? 1 + Pick(textRows + 2) : 1 + Pick(2);
            if (Pick(2) == 0) lines = std::max(-lines, -first_);
            first_ += lines;
            if (open_) frame.shift = lines;
        } else if (action < 52) {
            edits_[first_ + Pick(textRows)] = Text(random_);
        } else if (action < 64) {
            MoveBy(Pick(7) - 3, Pick(5) - 2);
        } else if (action < 70) {
            width_ = std::clamp(width_ + Pick(9) - 4, 24, 40);
            height_ = std::clamp(height_ + Pick(5) - 2, 10, 14);
            MoveBy(0, 0);
        } else if (action < 78) {
            constexpr uint8_t kTextAttributes[] = {0x1E, 0x17, 0x70, 0x3F};
            textAttr_ = kTextAttributes[Pick(4)];
        } else if (action < 86) {
            marked_ = Pick(3) == 0 ? -1 : first_ + Pick(textRows);
        } else if (action < 92) {
            open_ = false;
        } else if (action < 100) {
            first_ += 1 + Pick(3);
            MoveBy(Pick(3) - 1, Pick(3) - 1);
        } else {
            open_ = Pick(2) == 0;  // the desktop alone for a frame or a few
        }
        frame.cells = Draw();
        frame.cursorShown = open_ && Pick(3) == 0;
        frame.cursorX = x_ + 1 + Pick(width_ - 2);
        frame.cursorY = y_ + 1 + Pick(height_ - 2);
        return frame;
    }

  private:
    int Pick(int count) { return static_cast<int>(random_() % static_cast<uint32_t>(count)); }

    // Within the desktop, its shadow too.
    void MoveBy(int columns, int rows) {
        x_ = std::clamp(x_ + columns, 0, kRandomColumns - width_ - 1);
        y_ = std::clamp(y_ + rows, 1, kRandomRows - 2 - height_);
    }

    // Letters and now and then a space, 12 to 26 of them: lines that differ.
    template <typename Random>
    static std::string Text(Random& random) {
        std::string text(12 + random() % 15, ' ');
        for (char& c : text)
            if (random() % 6 != 0) c = static_cast<char>('a' + random() % 26);
        return text;
    }

    std::string Line(int line) const {
        if (auto edited = edits_.find(line); edited != edits_.end()) return edited->second;
        std::minstd_rand random(static_cast<uint32_t>(line) + 1);
        return Text(random);
    }

    std::vector<TScreenCell> Draw() const {
        std::vector<TScreenCell> cells(kRandomColumns * kRandomRows, TScreenCell{0xB0, 0x17});
        const auto put = [&](int x, int y, uint8_t ch, uint8_t attr) {
            cells[static_cast<size_t>(y * kRandomColumns + x)] = {ch, attr};
        };
        const auto shade = [&](int x, int y) {
            cells[static_cast<size_t>(y * kRandomColumns + x)].attr = 0x08;
        };
        const auto write = [&](int x, int y, const std::string& text, int width, uint8_t attr) {
            for (int i = 0; i < width; ++i)
                put(x + i, y,
                    i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : ' ', attr);
        };
        write(0, 0, " File  Tips  Window", kRandomColumns, 0x70);
        write(0, kRandomRows - 1, " F1 Help  Alt-X Exit", kRandomColumns, 0x70);
        // Two marks on the desktop at its right edge (the window covers
        // them at times): rows moved across the whole width move them too,
        // and they must be put right though nothing there changed.
        for (int y : {4, 11}) put(kRandomColumns - 1, y, static_cast<uint8_t>('a' + y), 0x17);
        if (!open_) return cells;
        const int right = x_ + width_ - 1, bottom = y_ + height_ - 1;
        for (int x = x_; x <= right; ++x) {
            put(x, y_, 0xCD, 0x1F);
            put(x, bottom, 0xCD, 0x1F);
        }
        put(x_, y_, 0xC9, 0x1F);
        put(right, y_, 0xBB, 0x1F);
        put(x_, bottom, 0xC8, 0x1F);
        put(right, bottom, 0xBC, 0x1F);
        write(x_ + 3, y_, " A tip ", 7, 0x1F);
        const int textRows = height_ - 2;
        for (int row = 0; row < textRows; ++row) {
            const int y = y_ + 1 + row, line = first_ + row;
            put(x_, y, 0xBA, 0x1F);
            write(x_ + 1, y, Line(line), width_ - 2, line == marked_ ? 0x4F : textAttr_);
            put(right, y, row == first_ % textRows ? 0xFE : 0xB1, 0x31);
        }
        for (int y = y_ + 1; y <= bottom + 1; ++y) shade(right + 1, y);
        for (int x = x_ + 1; x <= right; ++x) shade(x, bottom + 1);
        return cells;
    }

    std::mt19937 random_;
    int x_ = 6, y_ = 2, width_ = 30, height_ = 12;
    int first_ = 0;  // the line in the first row of text
    uint8_t textAttr_ = 0x1E;
    int marked_ = -1;  // a line shown as a match
    bool open_ = true;
    std::map<int, std::string> edits_;
};

// The first to the last of the rows that differ between two frames.
TRows RowsThatDiffer(const std::vector<TScreenCell>& before,
                     const std::vector<TScreenCell>& after) {
    TRows rows{kRandomRows, -1};
    for (int y = 0; y < kRandomRows; ++y) {
        const auto from = static_cast<ptrdiff_t>(y * kRandomColumns);
        if (std::equal(before.begin() + from, before.begin() + from + kRandomColumns,
                       after.begin() + from))
            continue;
        rows.top = std::min(rows.top, y);
        rows.bottom = y;
    }
    return rows;
}

// The cells that differ between two frames, as a rectangle; empty where
// none does.
TRect CellsThatDiffer(const std::vector<TScreenCell>& before,
                      const std::vector<TScreenCell>& after) {
    TRect area;
    for (int y = 0; y < kRandomRows; ++y) {
        for (int x = 0; x < kRandomColumns; ++x) {
            const size_t i = static_cast<size_t>(y * kRandomColumns + x);
            if (before[i] == after[i]) continue;
            const TRect cell(x, y, x + 1, y + 1);
            if (area.Empty())
                area = cell;
            else
                area.Union(cell);
        }
    }
    return area;
}

// What the display would say changed in each frame: a frame in three goes
// over whole; the others say just the cells that differ, or a part larger
// than that by a few cells (a view is drawn whole when a line of it
// changed).
std::vector<std::optional<TRect>> ChangedParts(const std::vector<TRandomFrame>& frames) {
    std::vector<std::optional<TRect>> parts(frames.size());
    std::mt19937 random(kRandomSeed);
    for (size_t f = 1; f < frames.size(); ++f) {
        if (f % 3 == 0) continue;
        TRect area = CellsThatDiffer(frames[f - 1].cells, frames[f].cells);
        if (f % 3 == 2 && !area.Empty()) {
            const auto more = [&] { return static_cast<int>(random() % 4); };
            area.a.x -= more();
            area.a.y -= more();
            area.b.x += more();
            area.b.y += more();
            area.Intersect(TRect(0, 0, kRandomColumns, kRandomRows));
        }
        parts[f] = area;
    }
    return parts;
}

// The random frames through a driver on a pseudo-terminal: what the
// terminal shows after each, and the rows it moved.
void ReplayRandomFrames(const TReplayTerminal& terminal, const std::vector<TRandomFrame>& frames) {
    const int count = static_cast<int>(frames.size());
    const auto cellsOf = [&](int frame) { return frames[static_cast<size_t>(frame)].cells; };
    const auto cursorOf = [&](TTerminalDriver& driver, int frame) {
        const TRandomFrame& f = frames[static_cast<size_t>(frame)];
        driver.SetCursor(f.cursorX, f.cursorY, f.cursorShown);
    };
    const std::vector<std::optional<TRect>> parts = ChangedParts(frames);
    const auto changedOf = [parts](int frame) { return parts[static_cast<size_t>(frame)]; };
    TPtyChild child(ReplayOptions(terminal, kRandomColumns, kRandomRows),
                    ShowFrames(count, kRandomColumns, kRandomRows, cellsOf, cursorOf, changedOf));
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "done");
    const std::vector<std::string> outputs = FrameOutputs(child, count);
    ASSERT_EQ(outputs.size(), frames.size());
    TReplayCheck check(kRandomColumns, kRandomRows);
    for (int f = 0; f < count; ++f) {
        const TRandomFrame& frame = frames[static_cast<size_t>(f)];
        ASSERT_TRUE(check.Shows(outputs[static_cast<size_t>(f)], frame.cells, f));
        const auto moves = check.Screen().TakeMoves();
        if (f == 0) {
            EXPECT_TRUE(moves.empty());
            continue;
        }
        // Only rows that changed move, and rows moved for a scroll of the
        // text move by its lines.
        const TRows changed = RowsThatDiffer(frames[static_cast<size_t>(f) - 1].cells, frame.cells);
        for (const auto& move : moves) {
            EXPECT_TRUE(move.top >= changed.top && move.bottom <= changed.bottom)
                << "frame " << f << ": rows " << move.top << " to " << move.bottom
                << " moved, rows " << changed.top << " to " << changed.bottom << " changed";
            if (frame.shift != 0) {
                EXPECT_EQ(move.lines, frame.shift) << "frame " << f;
            }
        }
        // A line's scroll of eight rows of text or more is always worth
        // moving them.
        if (std::abs(frame.shift) == 1) {
            EXPECT_EQ(moves.size(), 1u) << "frame " << f;
        }
    }
    check.ExpectLooksAsAlikeAsStyles(terminal.depth);
    EXPECT_TRUE(check.Screen().Unknown().empty())
        << testing::PrintToString(check.Screen().Unknown());
    child.Type("q");
    child.Finish();
}

}  // namespace

// Frame after frame, the terminal shows exactly the cells handed over,
// however the driver got them there (moved rows, repeats, changed cells),
// on each terminal of the table, and nothing is sent that the replayed
// screen does not know. The desktop's glyph takes three bytes: a terminal
// repeats it, tmux would not. A terminal that says it has left and right
// margins gets the rows moved within the window's columns.
TEST(TerminalDriver, ChangedFramesReproduceTheScreenExactly) {
    for (const TReplayTerminal& terminal : kReplayTerminals) {
        SCOPED_TRACE(Describe(terminal));
        ReplayFramesOnce(terminal);
    }
}

// The same for a long sequence of random frames, on each terminal with
// and without left and right margins; and the rows that the terminal moved
// are rows that changed, moved by as many lines as the text scrolled.
TEST(TerminalDriver, RandomFramesReproduceTheScreenExactly) {
    std::vector<TRandomFrame> frames;
    TRandomSession session(kRandomSeed);
    for (int f = 0; f < kRandomFrames; ++f) frames.push_back(session.Next());
    for (const TReplayTerminal& plain : kReplayTerminals) {
        if (plain.margins) continue;
        TReplayTerminal withMargins = plain;
        withMargins.answers = kMarginsAnswer;
        withMargins.margins = true;
        for (const TReplayTerminal& terminal : {plain, withMargins}) {
            SCOPED_TRACE(Describe(terminal));
            ReplayRandomFrames(terminal, frames);
        }
    }
}

// Where writing the last cell would scroll the screen (am without xenl),
// the driver leaves that cell out. When the rows move up, what the
// terminal had there moves with them, and is drawn over: no stale cell.
TEST(TerminalDriver, TheCellLeftOutAtTheCornerIsNotTakenForShown) {
    TScratchTerminfo terminfo;
    if (!terminfo.Made()) GTEST_SKIP() << "tic could not build the test's terminal types";
    constexpr int columns = 20, rows = 6, frames = 5;
    // Row y of frame f shows line f + y, in every column: each frame is the
    // one before moved up by a row.
    auto frame = [](int f) {
        std::vector<TScreenCell> cells(static_cast<size_t>(columns * rows));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                cells[static_cast<size_t>(y * columns + x)] = {
                    static_cast<uint8_t>('a' + ((f + y) * 7 + x) % 26), 0x07};
        return cells;
    };
    TChildOptions options;
    options.columns = columns;
    options.rows = rows;
    options.term = "noxenl";
    options.terminfo = terminfo.Path();
    TPtyChild child(options, ShowFrames(frames, columns, rows, frame));
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "done");
    const std::vector<std::string> outputs = FrameOutputs(child, frames);
    ASSERT_EQ(outputs.size(), static_cast<size_t>(frames));
    TReplayedScreen screen(columns, rows);
    bool scrolled = false;
    for (int f = 0; f < frames; ++f) {
        scrolled |= f > 0 && HasCsi(outputs[static_cast<size_t>(f)], 'r');
        screen.Feed(outputs[static_cast<size_t>(f)]);
        const auto cells = frame(f);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                if (x == columns - 1 && y == rows - 1) continue;  // never written
                EXPECT_EQ(screen.Glyph(x, y),
                          std::string(
                              1, static_cast<char>(cells[static_cast<size_t>(y * columns + x)].ch)))
                    << "frame " << f << " at " << x << "," << y;
            }
    }
    EXPECT_TRUE(scrolled) << "the rows were moved by the terminal";
    child.Type("q");
    child.Finish();
}

TEST(TerminalDriver, ShowsPlainAsciiWhenTheLocaleIsNotUtf8) {
    TPtyChild child({.locale = "C"}, ShowTestScreen);
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "shown 80x25 mode 3");
    int status = child.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string& out = child.Output();
    for (unsigned char c : out) {
        ASSERT_LT(c, 0x80);
        EXPECT_TRUE(c >= 0x20 || c == 0x1B || c == '\r' || c == '\n' || c == '\b')
            << "control byte " << int(c);
    }
    // Look-alikes of rows 0, 5 and 7 (bytes 0x10 to 0x1F, 0xA0 to 0xAF, 0xE0 to 0xEF).
    for (const char* text : {"><|!PS-|^v><L-^v", "aiounNao?--%%!<>", "aBGpSsutFOOd8oen"})
        EXPECT_NE(out.find(text), std::string::npos) << text;
}

TEST(TerminalDriver, EndingSignalsRestoreTheTerminal) {
    // Every signal whose default action ends the program.
    for (int sig :
         {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGSYS,
          SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPIPE, SIGRTMIN}) {
        SCOPED_TRACE(strsignal(sig));
        // A terminal that answers the driver's questions, so that it starts
        // without waiting them out.
        TPtyChild child({.answers = "\x1b[?62;22c"}, EchoEvents);
        ASSERT_TRUE(child.Started());
        ASSERT_EQ(child.ReportLine(), "shown 80x25 mode 3");
        EXPECT_FALSE(ModesRestored(child.Modes()));  // raw while the driver runs
        size_t before = child.Output().size();
        ASSERT_EQ(child.Output().find(kMouseOff), std::string::npos);
        ASSERT_EQ(kill(child.Pid(), sig), 0);
        int status = child.Finish();
        ExpectEndedBy(sig, status, child.Output());
        std::string after = child.Output().substr(before);
        EXPECT_NE(after.find(kMouseOff), std::string::npos);
        EXPECT_NE(after.find(kAltScreenOff), std::string::npos);
        EXPECT_NE(after.find(kCursorShown), std::string::npos);
        EXPECT_NE(after.find(kMetaSendsEscapeOff), std::string::npos);
        EXPECT_TRUE(ModesRestored(child.Modes()));
    }
}

TEST(TerminalDriver, StopSignalsDuringTheEndNeverCrashIt) {
    // Drivers made and ended while SIGTSTP keeps coming: each stop gives
    // the terminal back and takes it again (the kernel does not stop this
    // orphaned test process), at any moment of the end too.
    TPtyChild child({}, [](TTerminalDriver&, FILE* report) {
        std::fprintf(report, "started\n");
        for (int i = 0; i < 100; ++i) {
            TTerminalDriver again(0, 1);
            auto cells = TestScreen(again.Columns(), again.Rows());
            again.Show(cells.data(), again.Columns(), again.Rows());
        }
    });
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "started");
    int status = 0;
    for (int i = 0; i < 20000 && waitpid(child.Pid(), &status, WNOHANG) == 0; ++i) {
        kill(child.Pid(), SIGTSTP);
        if (i % 8 == 0) child.DrainTerminal(0);
    }
    status = child.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(ModesRestored(child.Modes()));
}

TEST(TerminalDriver, OutsideUtf8AByteWithTheHighBitIsAltAndTheKey) {
    TPtyChild child({.locale = "C"}, EchoEvents);
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "shown 80x25 mode 3");
    child.Type("\xF3");  // Alt-s from a terminal that sets the high bit
    EXPECT_EQ(child.ReportLine(), Key(kbAltS, kbAltShift));
    child.Type("\x1bx");  // and the ESC prefix still works
    EXPECT_EQ(child.ReportLine(), Key(kbAltX, kbAltShift));
    child.Type("q");
    EXPECT_EQ(child.ReportLine(), Key(KeyCodeOfChar('q')));
    EXPECT_TRUE(WIFEXITED(child.Finish()));
}

TEST(TerminalDriver, ColoursAsTheTerminalTakesThem) {
    struct Case {
        const char* term;
        const char* colorTerm;
        const char* noColor;
        int mode;
        const char* whiteOnBlue;  // how attribute 0x1F is sent, null for no colour at all
    } cases[] = {
        {"xterm-256color", "truecolor", nullptr, smCO80, "\x1b[38;2;255;255;255;48;2;0;0;170m"},
        {"xterm-256color", "24bit", nullptr, smCO80, "\x1b[38;2;255;255;255;48;2;0;0;170m"},
        {"vt100", "truecolor", nullptr, smCO80, "\x1b[38;2;255;255;255;48;2;0;0;170m"},
        {"xterm-256color", nullptr, nullptr, smCO80, "\x1b[38;5;231;48;5;19m"},
        {"xterm-256color", "yes", nullptr, smCO80, "\x1b[38;5;231;48;5;19m"},
        {"sixteen", nullptr, nullptr, smCO80, "\x1b[97;44m"},
        {"linux", nullptr, nullptr, smCO80, "\x1b[37;44m"},
        {"vt100", nullptr, nullptr, smMono, nullptr},
        {"xterm-256color", "truecolor", "1", smBW80, nullptr},
    };
    TScratchTerminfo terminfo;
    ASSERT_TRUE(terminfo.Made());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + (c.colorTerm ? c.colorTerm : "-") + " " +
                     (c.noColor ? "NO_COLOR" : ""));
        TPtyChild child({.term = c.term,
                         .noColor = c.noColor,
                         .colorTerm = c.colorTerm,
                         .terminfo = terminfo.Path()},
                        EchoEvents);
        ASSERT_TRUE(child.Started());
        ASSERT_EQ(child.ReportLine(), "shown 80x25 mode " + std::to_string(c.mode));
        child.Type("q");
        child.ReportLine();
        child.Finish();
        if (c.whiteOnBlue) {
            EXPECT_NE(child.Output().find(c.whiteOnBlue), std::string::npos);
        } else {
            EXPECT_EQ(child.Output().find("38;"), std::string::npos);
            EXPECT_TRUE(ColourParameters(child.Output()).empty());
        }
    }
}

TEST(TerminalDriver, CrashInsideTheProgramRestoresTheTerminal) {
    for (const char* crash : {"a", "f", "o"}) {
        SCOPED_TRACE(crash);
        TPtyChild child({}, EchoEvents);
        ASSERT_TRUE(child.Started());
        ASSERT_EQ(child.ReportLine(), "shown 80x25 mode 3");
        child.Type(crash);
        int status = child.Finish();
        ExpectEndedBy(*crash == 'a' ? SIGABRT : SIGSEGV, status, child.Output());
        EXPECT_NE(child.Output().find(kMouseOff), std::string::npos);
        EXPECT_NE(child.Output().find(kAltScreenOff), std::string::npos);
        EXPECT_TRUE(ModesRestored(child.Modes()));
    }
}

TEST(TerminalDriver, KeysAndMouseArriveRaw) {
    TPtyChild child({}, EchoEvents);
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "shown 80x25 mode 3");
    struct Step {
        std::string typed;
        std::vector<std::string> reported;
    } steps[] = {
        {"\x1b[A", {Key(kbUp)}},
        {"x\r", {Key(KeyCodeOfChar('x')), Key(kbEnter)}},  // CR stays CR
        {"\x03\x13\x1a\x1c",
         {Key(0x2E03, kbCtrlShift), Key(0x1F13, kbCtrlShift), Key(0x2C1A, kbCtrlShift),
          Key(0x001C, kbCtrlShift)}},
        {"\x1b[1;5D\x1b[15;5~", {Key(kbCtrlLeft, kbCtrlShift), Key(kbCtrlF5, kbCtrlShift)}},
        {"\x1bx", {Key(kbAltX, kbAltShift)}},
        {"\x1b", {Key(kbEsc)}},  // alone: it must come without a further key
        {"\xe2\x94\x80", {Key(0x00C4)}},
        {"\x1b[<0;5;3M\x1b[<32;6;3M\x1b[<0;6;3m",
         {"mouse 2 1 1 4,2 0", "mouse 4 0 1 5,2 0", "mouse 3 1 0 5,2 0"}},
        {"\x1b[<65;1;1M", {"mouse 5 0 0 0,0 1"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::PrintToString(step.typed));
        child.Type(step.typed);
        for (const auto& line : step.reported) EXPECT_EQ(child.ReportLine(), line);
    }
    child.Type("q");
    EXPECT_EQ(child.ReportLine(), Key(KeyCodeOfChar('q')));
    int status = child.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(TerminalDriver, FollowsTheTerminalSizeDownToOneCell) {
    TPtyChild child({.columns = 100, .rows = 30}, EchoEvents);
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "shown 100x30 mode 3");
    for (auto [columns, rows] : {std::pair{132, 43}, {1, 1}, {20, 3}, {200, 60}}) {
        child.Resize(columns, rows);
        EXPECT_EQ(child.ReportLine(),
                  "resize " + std::to_string(columns) + "x" + std::to_string(rows));
    }
    child.Type("q");
    EXPECT_EQ(child.ReportLine(), Key(KeyCodeOfChar('q')));
    int status = child.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(TerminalDriver, ScreenModeFollowsTheTerminalAndNoColor) {
    struct Case {
        const char* term;
        const char* noColor;
        uint16_t mode;
    } cases[] = {{"xterm-256color", nullptr, smCO80},
                 {"xterm", nullptr, smCO80},
                 {"xterm-256color", "", smCO80},
                 {"xterm-256color", "1", smBW80},
                 {"vt100", nullptr, smMono}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " NO_COLOR=" + (c.noColor ? c.noColor : "unset"));
        TPtyChild child({.term = c.term, .noColor = c.noColor}, ShowTestScreen);
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.ReportLine(), "shown 80x25 mode " + std::to_string(c.mode));
        int status = child.Finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        if (c.mode != smCO80) {
            EXPECT_EQ(ColourParameters(child.Output()), std::vector<int>{});
            // The light-grey background of 0x70 shows reversed.
            EXPECT_TRUE(HasSgrParameter(child.Output(), 7));
            EXPECT_TRUE(HasSgrParameter(child.Output(), 1));  // bold for 0x0F
        }
    }
}

// A wait without limit must still hear that the input ended, or the
// program would never learn it should end.
TEST(TerminalDriver, TheEndOfTheInputEndsAWaitWithoutLimit) {
    auto wait = [](TTerminalDriver& driver, FILE* report) {
        TDriverEvent event;
        bool got = driver.WaitEvent(-1, event);
        std::fprintf(report, "returned %d closed %d\n", got, driver.InputClosed());
    };
    TPtyChild child({.inputFromNull = true}, wait);
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.ReportLine(), "returned 0 closed 1");
    child.Finish();
}

TEST(TerminalDriver, WaitingDoesNotSpinEvenWhenInputHasEnded) {
    auto wait = [](TTerminalDriver& driver, FILE* report) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        TDriverEvent event;
        int events = 0;
        for (int i = 0; i < 5; ++i) events += driver.WaitEvent(100, event) ? 1 : 0;
        getrusage(RUSAGE_SELF, &after);
        auto micros = [](const rusage& r) {
            return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000L + r.ru_utime.tv_usec +
                   r.ru_stime.tv_usec;
        };
        std::fprintf(report, "events %d closed %d cpu %ld\n", events, driver.InputClosed(),
                     micros(after) - micros(before));
    };
    TPtyChild child({.inputFromNull = true}, wait);
    ASSERT_TRUE(child.Started());
    std::string line = child.ReportLine();
    int events = -1, closed = -1;
    long cpu = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "events %d closed %d cpu %ld", &events, &closed, &cpu), 3)
        << line;
    EXPECT_EQ(events, 0);
    EXPECT_EQ(closed, 1);
    // Half a second of waiting; a spinning wait would burn all of it.
    EXPECT_LT(cpu, 100000);
    child.Finish();
}

TEST(TerminalDriver, TerminalsThatCannotBeDrivenAreRefusedNotExited) {
    TScratchTerminfo terminfo;
    ASSERT_TRUE(terminfo.Made());
    struct Case {
        const char* term;
        const char* message;
    } cases[] = {
        {"no-such-terminal", "exception cannot drive the terminal type \"no-such-terminal\""},
        {"dumb", "exception cannot drive the terminal type \"dumb\": it cannot place the cursor"},
        {"nocup", "exception cannot drive the terminal type \"nocup\": it cannot place the cursor"},
        {"", "exception no terminal type: TERM is not set"},
        {nullptr, "exception no terminal type: TERM is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term ? c.term : "unset");
        TPtyChild child({.term = c.term, .terminfo = terminfo.Path()}, ShowTestScreen);
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.ReportLine().rfind(c.message, 0), 0u);
        int status = child.Finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
        EXPECT_TRUE(ModesRestored(child.Modes()));
        // Refused before anything is sent: no mouse reporting, no screen switch.
        EXPECT_EQ(child.Output().find("\x1b["), std::string::npos);
    }
}

// Parameters go in as numbers: a capability that would read one as a
// string (a broken or hostile description) is not filled in, rather than
// have a number taken for a pointer.
TEST(TerminalDriver, ACapabilityThatTakesAStringParameterIsNotFilledIn) {
    TScratchTerminfo terminfo;
    ASSERT_TRUE(terminfo.Made());
    TPtyChild child({.term = "strparam", .terminfo = terminfo.Path()}, ShowTestScreen);
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.ReportLine(), "shown 80x25 mode 3");
    int status = child.Finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(ModesRestored(child.Modes()));
}

// Inside tmux ----------------------------------------------------------

namespace {

constexpr const char* kTmuxReportVariable = "TIPSTREAM_TMUX_REPORT";

std::string ReadFile(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

// Runs a command through the shell, quietly; true when it succeeded.
bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

// The program that the test below starts inside tmux: this binary again.
TEST(TerminalDriverInTmux, EchoChild) {
    const char* reportPath = std::getenv(kTmuxReportVariable);
    if (reportPath == nullptr) GTEST_SKIP() << "started inside tmux by KeysAsTmuxSendsThem";
    FILE* report = std::fopen(reportPath, "w");
    ASSERT_NE(report, nullptr);
    setvbuf(report, nullptr, _IOLBF, 0);
    {
        TTerminalDriver driver;
        EchoEvents(driver, report);
    }
    std::fclose(report);
}

TEST(TerminalDriverInTmux, KeysAsTmuxSendsThem) {
    if (!RunQuietly("tmux -V")) GTEST_SKIP() << "tmux is not installed";
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The child writes its report into the session's folder, where it starts.
    TmuxSession tmux(std::string("env LC_ALL=C.UTF-8 ") + kTmuxReportVariable + "=report " + self +
                     " --gtest_filter=TerminalDriverInTmux.EchoChild");

    std::vector<std::string> lines;
    auto waitForLines = [&](size_t count) {
        return tmux.WaitUntil([&] {
            std::stringstream text(ReadFile(tmux.File("report")));
            lines.clear();
            for (std::string line; std::getline(text, line);) lines.push_back(line);
            return lines.size() >= count;
        });
    };
    ASSERT_TRUE(waitForLines(1));
    EXPECT_EQ(lines[0], "shown 80x25 mode 3");

    struct Case {
        const char* tmuxKey;
        std::string reported;
    } cases[] = {
        {"Up", Key(kbUp)},
        {"PPage", Key(kbPgUp)},
        {"NPage", Key(kbPgDn)},
        {"Home", Key(kbHome)},
        {"End", Key(kbEnd)},
        {"IC", Key(kbIns)},
        {"DC", Key(kbDel)},
        {"F1", Key(kbF1)},
        {"F5", Key(kbF5)},
        {"F10", Key(kbF10)},
        {"C-F5", Key(kbCtrlF5, kbCtrlShift)},
        {"M-F3", Key(kbAltF3, kbAltShift)},
        {"S-F1", Key(kbShiftF1, kbLeftShift)},
        {"C-Left", Key(kbCtrlLeft, kbCtrlShift)},
        {"BTab", Key(kbShiftTab, kbLeftShift)},
        {"M-x", Key(kbAltX, kbAltShift)},
        {"M-o", Key(kbAltO, kbAltShift)},
        {"M-3", Key(kbAlt1 + 0x200, kbAltShift)},
        {"Escape", Key(kbEsc)},
        {"Enter", Key(kbEnter)},
        {"Tab", Key(kbTab)},
        {"BSpace", Key(kbBack)},
        {"C-c", Key(0x2E03, kbCtrlShift)},
        {"z", Key(KeyCodeOfChar('z'))},
    };
    for (const auto& c : cases) {
        tmux.Keys(c.tmuxKey);
        size_t next = lines.size() + 1;
        ASSERT_TRUE(waitForLines(next)) << c.tmuxKey;
        EXPECT_EQ(lines[next - 1], c.reported) << c.tmuxKey;
    }
    tmux.Keys("q");
    EXPECT_TRUE(waitForLines(lines.size() + 1));
}
