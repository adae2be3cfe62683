// The decisions the terminal layer makes once for the desktop and the title
// screen: colour depth, character set, whether a terminal can be driven,
// and the answer when memory runs out while it reads the terminal type.
#include "term/terminal_decisions.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <optional>
#include <string>

#include "term/colour_support.h"
#include "term/current_terminal.h"
#include "term/locale_choice.h"
#include "term/terminal_description.h"
#include "term/terminal_session.h"

namespace {

using term::ColourDepth;

TEST(ColourDepth, NoColorThenCOLORTERMThenTerminfo) {
    struct Case {
        term::ColourFacts facts;
        ColourDepth depth;
    } cases[] = {
        {{256, false, "", false}, ColourDepth::kIndexed},
        {{256, false, "truecolor", false}, ColourDepth::kDirect},
        {{0, false, "truecolor", false}, ColourDepth::kDirect},  // vt100, but the terminal says
        {{8, false, "24bit", false}, ColourDepth::kDirect},
        {{256, true, "", false}, ColourDepth::kDirect},  // terminfo RGB or Tc
        {{256, false, "yes", false}, ColourDepth::kIndexed},
        {{16, false, "", false}, ColourDepth::kAnsi16},
        {{88, false, "", false}, ColourDepth::kAnsi16},
        {{8, false, "", false}, ColourDepth::kAnsi8},
        {{0, false, "", false}, ColourDepth::kNone},
        {{256, true, "truecolor", true}, ColourDepth::kNone},  // NO_COLOR wins
    };
    for (const auto& c : cases)
        EXPECT_EQ(term::ChooseColourDepth(c.facts), c.depth)
            << c.facts.terminfoColours << " " << c.facts.colorTerm;
}

TEST(ColourDepth, VgaColoursAndTheirNearestEntries) {
    EXPECT_EQ(term::VgaColour(1), (term::Rgb{0, 0, 0xAA}));
    EXPECT_EQ(term::VgaColour(6), (term::Rgb{0xAA, 0x55, 0}));
    EXPECT_EQ(term::VgaColour(14), (term::Rgb{0xFF, 0xFF, 0x55}));
    for (int i = 0; i < 16; ++i) {
        const int index = term::NearestIndexedColour(term::VgaColour(i));
        EXPECT_GT(index, 15) << i;
        EXPECT_LT(index, 256) << i;
        EXPECT_EQ(term::NearestVgaColour(term::VgaColour(i)), i);
    }
    // Against every entry in turn, the first of the nearest winning, over
    // colours between the levels and on them.
    const auto entry = [](int index) {
        constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
        if (index >= 232) {
            const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
            return term::Rgb{grey, grey, grey};
        }
        const int cube = index - 16;
        return term::Rgb{static_cast<uint8_t>(kLevels[cube / 36]),
                         static_cast<uint8_t>(kLevels[cube / 6 % 6]),
                         static_cast<uint8_t>(kLevels[cube % 6])};
    };
    const auto distance = [](term::Rgb a, term::Rgb b) {
        const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
        return dr * dr + dg * dg + db * db;
    };
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 15) {
                const term::Rgb colour{static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                       static_cast<uint8_t>(b)};
                int nearest = 16;
                for (int i = 17; i < 256; ++i)
                    if (distance(entry(i), colour) < distance(entry(nearest), colour)) nearest = i;
                ASSERT_EQ(term::NearestIndexedColour(colour), nearest) << r << "," << g << "," << b;
            }
        }
    }
    EXPECT_EQ(term::NearestIndexedColour({0, 0, 0}), 16);
    EXPECT_EQ(term::NearestIndexedColour({255, 255, 255}), 231);
    EXPECT_EQ(term::NearestIndexedColour({0x55, 0x55, 0x55}), 240);  // the grey ramp
    EXPECT_EQ(term::ColourParameters({0, 0, 0xAA}, true, ColourDepth::kDirect), "48;2;0;0;170");
    EXPECT_EQ(term::ColourParameters({0, 0, 0xAA}, false, ColourDepth::kAnsi16), "34");
    EXPECT_EQ(term::ColourParameters({0xFF, 0xFF, 0x55}, true, ColourDepth::kAnsi16), "103");
    EXPECT_EQ(term::ColourParameters({0xFF, 0xFF, 0x55}, true, ColourDepth::kAnsi8), "43");
    EXPECT_EQ(term::ColourParameters({1, 2, 3}, false, ColourDepth::kNone), "");
}

// Left and right margins only where the terminal says it has the mode and
// it can be switched on; never from terminfo or the environment alone.
TEST(TerminalDecisions, LeftAndRightMarginsWhereTheTerminalSaysItHasThem) {
    struct Case {
        std::optional<int> answer;
        bool margins;
    } cases[] = {{{}, false}, {0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {5, false}};
    for (const Case& c : cases) {
        term::TerminalFacts facts;
        facts.term = "xterm-256color";
        facts.terminfoColours = 256;
        facts.leftRightMargins = c.answer;
        EXPECT_EQ(term::DecideTerminal(facts).leftRightMargins, c.margins)
            << (c.answer ? std::to_string(*c.answer) : "no answer");
    }
    // The answer goes into the facts as it came.
    term::TerminalReplies replies;
    replies.leftRightMargins = 2;
    term::TerminalFacts facts;
    term::AddAnswers(replies, facts);
    EXPECT_EQ(facts.leftRightMargins, std::optional<int>(2));
}

TEST(Charset, TheCodesetDecidesAndTheNameWhenTheLocaleCannotLoad) {
    EXPECT_EQ(term::CharsetOf("UTF-8", "C"), term::Charset::kUtf8);
    EXPECT_EQ(term::CharsetOf("ANSI_X3.4-1968", "en_US.UTF-8"), term::Charset::kAscii);
    EXPECT_EQ(term::CharsetOf("ISO-8859-1", "de_DE"), term::Charset::kAscii);
    EXPECT_EQ(term::CharsetOf(nullptr, "en_US.UTF-8"), term::Charset::kUtf8);
    EXPECT_EQ(term::CharsetOf(nullptr, "de_DE.utf8"), term::Charset::kUtf8);
    EXPECT_EQ(term::CharsetOf(nullptr, "C"), term::Charset::kAscii);
    EXPECT_EQ(term::CharsetOf(nullptr, "POSIX"), term::Charset::kAscii);
}

TEST(RawModes, KeysArriveAsTypedAndOutputIsKept) {
    termios shell{};
    shell.c_iflag = ICRNL | IXON | ISTRIP | BRKINT | IUTF8;
    shell.c_oflag = OPOST | ONLCR;
    shell.c_lflag = ICANON | ECHO | ISIG | IEXTEN | ECHOE;
    shell.c_cflag = CS7 | PARENB | CREAD;
    const termios raw = term::RawModes(shell);
    // Ctrl-C, Ctrl-Z and Ctrl-\ are bytes; Ctrl-S and Ctrl-Q too; Enter stays
    // CR; 8-bit meta keeps its high bit.
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON | ISTRIP | BRKINT));
    EXPECT_EQ(raw.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    // What the session does not need to change, it leaves.
    EXPECT_EQ(raw.c_oflag, shell.c_oflag);
    EXPECT_TRUE(raw.c_iflag & IUTF8);
    EXPECT_TRUE(raw.c_cflag & CREAD);
    EXPECT_TRUE(raw.c_lflag & ECHOE);
}

TEST(TerminalDescription, WhatCanBeDriven) {
    struct Case {
        const char* name;
        term::Refusal refusal;
    } cases[] = {
        {"xterm-256color", term::Refusal::kNone},
        {"vt100", term::Refusal::kNone},
        {"linux", term::Refusal::kNone},
        {"dumb", term::Refusal::kNoCursorAddressing},
        {"", term::Refusal::kNoType},
        {nullptr, term::Refusal::kNoType},
        {"no-such-terminal", term::Refusal::kUnknownType},
        {"../../etc/passwd", term::Refusal::kUnknownType},
    };
    for (const auto& c : cases) {
        term::Description description;
        EXPECT_EQ(term::Describe(c.name, description), c.refusal) << (c.name ? c.name : "null");
    }
    term::Description xterm;
    ASSERT_EQ(term::Describe("xterm-256color", xterm), term::Refusal::kNone);
    EXPECT_EQ(xterm.colours, 256);
    EXPECT_EQ(xterm.MoveTo(0, 0), "\x1b[1;1H");
    EXPECT_EQ(xterm.MoveTo(24, 79), "\x1b[25;80H");
    EXPECT_EQ(xterm.enterAlternate.rfind("\x1b[?1049h", 0), 0u);
    EXPECT_FALSE(xterm.dim.empty());
    term::Description vt100;
    ASSERT_EQ(term::Describe("vt100", vt100), term::Refusal::kNone);
    EXPECT_EQ(vt100.colours, 0);
    EXPECT_TRUE(vt100.dim.empty());  // disabled items are underlined there
    EXPECT_FALSE(vt100.underline.empty());
}

// What the terminal answers decides first; terminfo and the environment
// where it did not answer. Each row: the environment and terminfo, the
// answers, and what the desktop and the title screen make of them.
TEST(TerminalDecisions, AnswersFirstThenTerminfoAndTheEnvironment) {
    using term::ImageProtocol;
    using term::RepeatPolicy;
    using term::RepeatProbe;
    constexpr RepeatProbe kNo = RepeatProbe::kNotAnswered, kRep = RepeatProbe::kRepeated,
                          kDrop = RepeatProbe::kDropped;
    constexpr std::optional<int> kUnanswered;
    struct Case {
        const char* what;
        const char* term;
        int terminfoColours;
        bool rep;
        bool tmux, sty;
        const char* colorTerm;
        std::optional<int> deviceType;
        const char* version;
        bool sixel;
        RepeatProbe oneByte, multiByte;
        RepeatPolicy repeat;
        ColourDepth colours;
        ImageProtocol images;
    };
    const Case cases[] = {
        // tmux under xterm's TERM with TMUX removed: its answer tells.
        {"tmux, TMUX removed", "xterm-256color", 256, true, false, false, "", 84, "tmux 3.3a",
         false, kNo, kNo, RepeatPolicy::kOneByteGlyphs, ColourDepth::kIndexed,
         ImageProtocol::kNone},
        {"tmux 3.3a's probe", "xterm-256color", 256, true, false, false, "", 84, "", false, kRep,
         kDrop, RepeatPolicy::kOneByteGlyphs, ColourDepth::kIndexed, ImageProtocol::kNone},
        {"tmux by TMUX, no answer", "xterm-256color", 256, true, true, false, "", kUnanswered, "",
         false, kNo, kNo, RepeatPolicy::kOneByteGlyphs, ColourDepth::kIndexed,
         ImageProtocol::kNone},
        {"tmux by TERM", "tmux-256color", 256, false, false, false, "", kUnanswered, "", true, kNo,
         kNo, RepeatPolicy::kNever, ColourDepth::kIndexed, ImageProtocol::kNone},
        // GNU screen under xterm's TERM: no repeats at all.
        {"screen, term xterm-256color", "xterm-256color", 256, true, false, true, "", 83, "", false,
         kNo, kNo, RepeatPolicy::kNever, ColourDepth::kIndexed, ImageProtocol::kNone},
        {"screen by STY, no answer", "xterm-256color", 256, true, false, true, "", kUnanswered, "",
         false, kNo, kNo, RepeatPolicy::kNever, ColourDepth::kIndexed, ImageProtocol::kNone},
        {"screen's probe", "xterm-256color", 256, true, false, true, "", 83, "", false, kDrop,
         kDrop, RepeatPolicy::kNever, ColourDepth::kIndexed, ImageProtocol::kNone},
        // GNU screen with COLORTERM from the terminal outside: no 24-bit.
        {"screen, COLORTERM", "xterm-256color", 256, true, false, true, "truecolor", 83, "", false,
         kNo, kNo, RepeatPolicy::kNever, ColourDepth::kIndexed, ImageProtocol::kNone},
        {"screen, COLORTERM, STY removed", "xterm-256color", 256, true, false, false, "truecolor",
         83, "", false, kNo, kNo, RepeatPolicy::kNever, ColourDepth::kIndexed,
         ImageProtocol::kNone},
        {"screen's own TERM, COLORTERM", "screen", 8, false, false, true, "truecolor", kUnanswered,
         "", false, kNo, kNo, RepeatPolicy::kNever, ColourDepth::kAnsi8, ImageProtocol::kNone},
        // xterm under TERM=xterm: it says who it is, and draws 256 colours.
        {"xterm, TERM=xterm", "xterm", 8, true, false, false, "", 41, "XTerm(379)", false, kRep,
         kRep, RepeatPolicy::kAnyGlyph, ColourDepth::kIndexed, ImageProtocol::kNone},
        {"xterm as a VT340", "xterm", 8, true, false, false, "", 41, "XTerm(379)", true, kRep, kRep,
         RepeatPolicy::kAnyGlyph, ColourDepth::kIndexed, ImageProtocol::kSixel},
        {"8 colours, not xterm", "xterm", 8, true, false, false, "", 1, "", false, kNo, kNo,
         RepeatPolicy::kAnyGlyph, ColourDepth::kAnsi8, ImageProtocol::kNone},
        {"xterm's name under screen", "xterm", 8, true, false, false, "", 83, "XTerm(379)", false,
         kNo, kNo, RepeatPolicy::kNever, ColourDepth::kAnsi8, ImageProtocol::kNone},
        // A stale TMUX (a terminal started from a tmux pane): the answer wins.
        {"stale TMUX", "xterm-256color", 256, true, true, false, "", 41, "XTerm(379)", true, kNo,
         kNo, RepeatPolicy::kAnyGlyph, ColourDepth::kIndexed, ImageProtocol::kSixel},
        // No answers at all: terminfo and the environment, as they were.
        {"no answer", "xterm-256color", 256, true, false, false, "", kUnanswered, "", false, kNo,
         kNo, RepeatPolicy::kAnyGlyph, ColourDepth::kIndexed, ImageProtocol::kNone},
        {"no answer, COLORTERM", "xterm-256color", 256, true, false, false, "truecolor",
         kUnanswered, "", false, kNo, kNo, RepeatPolicy::kAnyGlyph, ColourDepth::kDirect,
         ImageProtocol::kNone},
        {"no answer, no rep", "vt100", 0, false, false, false, "", kUnanswered, "", false, kNo, kNo,
         RepeatPolicy::kNever, ColourDepth::kNone, ImageProtocol::kNone},
        // A terminal in between that drops repeats, whatever it is called.
        {"repeats dropped", "xterm-256color", 256, true, false, false, "", 1, "", false, kDrop,
         kDrop, RepeatPolicy::kNever, ColourDepth::kIndexed, ImageProtocol::kNone},
        {"a tmux that repeats every glyph", "tmux-256color", 256, true, true, false, "", 84, "",
         false, kRep, kRep, RepeatPolicy::kAnyGlyph, ColourDepth::kIndexed, ImageProtocol::kNone},
        // Image protocols by name, and never inside a multiplexer.
        {"kitty", "xterm-kitty", 256, true, false, false, "truecolor", 1, "kitty(0.26.5)", false,
         kRep, kRep, RepeatPolicy::kAnyGlyph, ColourDepth::kDirect, ImageProtocol::kKitty},
        {"WezTerm by its name", "xterm-256color", 256, true, false, false, "", 1,
         "WezTerm 20240203", true, kRep, kRep, RepeatPolicy::kAnyGlyph, ColourDepth::kIndexed,
         ImageProtocol::kKitty},
        {"kitty's TERM inside tmux", "xterm-kitty", 256, true, false, false, "", 84, "", true, kNo,
         kNo, RepeatPolicy::kOneByteGlyphs, ColourDepth::kIndexed, ImageProtocol::kNone},
    };
    for (const Case& c : cases) {
        term::TerminalFacts facts;
        facts.term = c.term;
        facts.terminfoColours = c.terminfoColours;
        facts.terminfoRepeat = c.rep;
        facts.tmuxVariable = c.tmux;
        facts.styVariable = c.sty;
        facts.colorTerm = c.colorTerm;
        facts.deviceType = c.deviceType;
        facts.version = c.version;
        facts.sixelAttribute = c.sixel;
        facts.oneByteRepeat = c.oneByte;
        facts.multiByteRepeat = c.multiByte;
        const term::TerminalDecisions decisions = term::DecideTerminal(facts);
        EXPECT_EQ(decisions.repeat, c.repeat) << c.what;
        EXPECT_EQ(decisions.colours, c.colours) << c.what;
        EXPECT_EQ(decisions.images, c.images) << c.what;
    }
    term::TerminalFacts noColor;
    noColor.term = "xterm";
    noColor.terminfoColours = 8;
    noColor.noColor = true;
    noColor.version = "XTerm(379)";
    EXPECT_EQ(term::DecideTerminal(noColor).colours, ColourDepth::kNone) << "NO_COLOR wins";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Bytes of address space in use now.
long AddressSpaceInUse() {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * sysconf(_SC_PAGESIZE);
}

// How reading a known type ends; the library's own exit on lack of memory
// would be 1.
constexpr int kRead = 10, kCalledUnknown = 11, kOutOfMemory = 12;

// In a child: every free byte of the heap taken under a limit of the
// address space in use, then `budget` bytes more allowed.
int DescribeWithBudget(size_t budget) {
    term::Description description;
    term::Describe("no-such-terminal", description);  // nothing left loaded
    const long inUse = AddressSpaceInUse();
    rlimit limit{};
    limit.rlim_cur = static_cast<rlim_t>(inUse);
    limit.rlim_max = RLIM_INFINITY;
    setrlimit(RLIMIT_AS, &limit);
    constexpr size_t kBlock = 1024;
    static void* taken[1 << 16];
    size_t count = 0;
    while (count < std::size(taken) && (taken[count] = std::malloc(kBlock)) != nullptr) ++count;
    limit.rlim_cur = static_cast<rlim_t>(inUse + static_cast<long>(budget));
    setrlimit(RLIMIT_AS, &limit);
    try {
        return term::Describe("xterm-256color", description) == term::Refusal::kNone
                   ? kRead
                   : kCalledUnknown;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

constexpr const char* kBudgetVariable = "TIPSTREAM_MEMORY_BUDGET";

// Run by the test below in a fresh process of this program, so that what
// earlier tests left in the heap plays no part.
TEST(TerminalDescription, DescribeWithBudgetChild) {
    const char* budget = std::getenv(kBudgetVariable);
    if (budget == nullptr) GTEST_SKIP() << "started by LackOfMemoryIsNeverCalledAnUnknownTerminal";
    _exit(DescribeWithBudget(std::strtoul(budget, nullptr, 10)));
}

TEST(TerminalDescription, LackOfMemoryIsNeverCalledAnUnknownTerminal) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator does not run out this way";
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    int read = 0, outOfMemory = 0;
    for (size_t budget = 0; budget <= 1 << 20; budget += 32 << 10) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv(kBudgetVariable, std::to_string(budget).c_str(), 1);
            execl(self, self, "--gtest_filter=TerminalDescription.DescribeWithBudgetChild",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << budget;
        const int outcome = WEXITSTATUS(status);
        EXPECT_TRUE(outcome == kRead || outcome == kOutOfMemory)
            << outcome << " with " << budget << " bytes to spare";
        read += outcome == kRead;
        outOfMemory += outcome == kOutOfMemory;
    }
    EXPECT_GT(outOfMemory, 0) << "memory never ran out";
    EXPECT_GT(read, 0) << "memory never sufficed";
}

}  // namespace
