// The built reader's title screen on terminals that report sizes and
// colours as they please: run in a pseudo-terminal of our own that answers
// the capability question the way the terminal would, it sends only the
// picture's colours, a compressed kitty image, and whatever pixel size it
// is told, reaches the desktop and ends with Alt-X.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "attribute_codes.h"
#include "e2e_support.h"

namespace {

constexpr char kAttributesQuestion[] = "\x1b[c";
constexpr char kLeaveAlternate[] = "\x1b[?1049l";
constexpr char kEnterAlternate[] = "\x1b[?1049h";

// Address space for the reader: a tenth of what a picture of the sizes
// reported would take unbounded. AddressSanitizer reserves far more than
// this for itself, so its build runs without the limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr rlim_t kAddressSpace = RLIM_INFINITY;
#else
constexpr rlim_t kAddressSpace = 600000 * rlim_t{1024};
#endif

struct Terminal {
    std::vector<std::string> environment;
    winsize size{25, 80, 0, 0};  // rows, columns, and the pixels the kernel is told
    std::string answers;         // to the capability question, the attributes last
};

struct ReaderRun {
    std::string output;    // everything the reader wrote
    size_t title_end = 0;  // where the title screen gave the screen back
    bool desktop = false;  // the desktop came after it
    int status = -1;       // as waitpid has it
    long peak_kib = 0;     // the reader's largest resident size
};

// Runs tsview +e, answers the question when it is asked, with a key that
// ends the title screen at once; once the desktop is there, Enter closes
// the welcome and Alt-X ends the reader.
ReaderRun RunTsview(const Terminal& terminal) {
    ScratchFolder home("title-sizes");
    std::vector<std::string> environment = terminal.environment;
    environment.push_back("HOME=" + home.Path());
    environment.push_back("HISTFILE=/dev/null");
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = TsviewPath(), argument = "+e";
    char* argv[] = {program.data(), argument.data(), nullptr};

    ReaderRun run;
    winsize size = terminal.size;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        ADD_FAILURE() << "forkpty";
        return run;
    }
    if (pid == 0) {
        const rlimit limit{kAddressSpace, kAddressSpace};
        if (setrlimit(RLIMIT_AS, &limit) != 0 || chdir(home.Path().c_str()) != 0) _exit(126);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    auto type = [&](const std::string& keys) {
        EXPECT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    };
    bool answered = false, keyed = false, quitting = false;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // Without a question the title screen still ends at a key.
        if (!keyed && std::chrono::steady_clock::now() - start > std::chrono::seconds(3)) {
            type("x");
            keyed = true;
        }
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[65536];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;  // the reader has ended
        run.output.append(buffer, static_cast<size_t>(got));
        if (!answered && run.output.find(kAttributesQuestion) != std::string::npos) {
            type(terminal.answers + "x");
            answered = keyed = true;
        }
        if (run.title_end == 0) {
            const size_t end = run.output.find(kLeaveAlternate);
            if (end != std::string::npos) run.title_end = end;
        }
        // The desktop is there once its welcome is drawn, or, where the
        // window is too narrow for the welcome, once its screen is taken.
        const bool welcome_fits = terminal.size.ws_col >= 60;
        const bool drawn =
            run.title_end != 0 && run.output.find(welcome_fits ? "Welcome" : kEnterAlternate,
                                                  run.title_end) != std::string::npos;
        if (!quitting && drawn) {
            run.desktop = true;
            quitting = true;
            type("\r");
            type("\x1bx");
        }
    }
    // An answer of sizes tests nothing unless it was asked for.
    if (terminal.answers.find("\x1b[4;") != std::string::npos ||
        terminal.answers.find("\x1b[?2;") != std::string::npos) {
        EXPECT_TRUE(answered) << "the terminal was never asked";
    }
    close(master);
    rusage usage{};
    EXPECT_EQ(wait4(pid, &run.status, 0, &usage), pid);
    run.peak_kib = usage.ru_maxrss;
    return run;
}

bool EndedWell(const ReaderRun& run) {
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

const std::string kNoSixel = "\x1b[>41;380;0c\x1b[?62;22c";

// xterm as TERM=xterm describes it, eight colours: the black-and-white EGA
// picture in black and white alone (or their bright forms), no yellow.
TEST(TitleScreenSizes, EightColoursSendOnlyThePicturesBlackAndWhite) {
    Terminal terminal;
    terminal.environment = {"TERM=xterm", "LANG=C.UTF-8"};
    terminal.answers = kNoSixel;
    const ReaderRun run = RunTsview(terminal);
    ASSERT_TRUE(run.desktop) << run.output.substr(0, 400);
    EXPECT_TRUE(EndedWell(run)) << run.status;
    const std::string title = run.output.substr(0, run.title_end);
    EXPECT_NE(title.find("\xE2\x96"), std::string::npos) << "no picture in block symbols";
    const std::vector<int> parameters = AttributeParameters(title);
    EXPECT_FALSE(parameters.empty());
    for (const int p : parameters) {
        const bool black_or_white = p == 0 || p == 30 || p == 37 || p == 40 || p == 47 || p == 90 ||
                                    p == 97 || p == 100 || p == 107;
        EXPECT_TRUE(black_or_white) << "attribute " << p;
    }
}

// kitty's own window at its start: 71 x 20 cells of 640 x 400 pixels. The
// image is a PNG file, a tenth of the raw pixels it was.
TEST(TitleScreenSizes, KittyGetsACompressedImage) {
    Terminal terminal;
    terminal.environment = {"TERM=xterm-kitty", "LANG=C.UTF-8"};
    terminal.size = {20, 71, 640, 400};
    terminal.answers = kNoSixel;
    const ReaderRun run = RunTsview(terminal);
    ASSERT_TRUE(run.desktop);
    EXPECT_TRUE(EndedWell(run)) << run.status;
    const std::string title = run.output.substr(0, run.title_end);
    const size_t first = title.find("\x1b_Ga=T,");
    ASSERT_NE(first, std::string::npos) << "no kitty image";
    // Chunks of APC G keys ; data ST, the last with m=0.
    size_t end = first;
    for (bool last = false; !last;) {
        const size_t data = title.find(';', end);
        end = title.find("\x1b\\", end);
        ASSERT_NE(end, std::string::npos) << "an unfinished chunk";
        ASSERT_LT(data, end);
        last = title.compare(data - 3, 3, "m=0") == 0;
        end += 2;
    }
    const size_t bytes = end - first;
    std::printf("kitty image at 71 x 20 cells, 640 x 400 pixels: %zu bytes\n", bytes);
    const std::string control = title.substr(first, title.find(';', first) - first);
    EXPECT_TRUE(control.find("f=100") != std::string::npos ||
                control.find("o=z") != std::string::npos)
        << control;
    EXPECT_LE(bytes, 116000u);
}

// Windows of any pixel size, told by the kernel or answered, and the
// smallest window of a sixel terminal: the title screen shows something
// and gives way to the desktop, within a bounded address space.
TEST(TitleScreenSizes, AnyPixelSizeReachesTheDesktop) {
    const std::string sixel = "\x1b[>41;380;0c\x1b[?62;4;22c";
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        winsize size;
        std::string answers;
    };
    const std::vector<std::string> kitty = {"TERM=xterm-kitty", "LANG=C.UTF-8"};
    const std::vector<std::string> xterm = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    const Case cases[] = {
        {"kitty, 20000 x 20000", kitty, {60, 200, 20000, 20000}, kNoSixel},
        {"kitty, 65535 x 65535", kitty, {60, 200, 65535, 65535}, kNoSixel},
        {"kitty, 99999 x 99999 answered", kitty, {24, 80, 0, 0}, "\x1b[4;99999;99999t" + kNoSixel},
        {"sixel, 1 x 1 of 4 x 4", xterm, {1, 1, 4, 4}, sixel},
        {"sixel, largest image 1 x 1", xterm, {35, 100, 600, 420}, "\x1b[?2;0;1;1S" + sixel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terminal terminal;
        terminal.environment = c.environment;
        terminal.size = c.size;
        terminal.answers = c.answers;
        const ReaderRun run = RunTsview(terminal);
        EXPECT_GT(run.title_end, 0u) << "the title screen never ended";
        EXPECT_TRUE(run.desktop) << "no desktop";
        if (c.size.ws_col >= 60) {
            EXPECT_NE(run.output.find("Welcome", run.title_end), std::string::npos)
                << "no welcome on the desktop";
        }
        EXPECT_TRUE(EndedWell(run)) << "status " << run.status;
        std::printf("%s: peak %ld KiB\n", c.what, run.peak_kib);
    }
}

}  // namespace
