// The terminal's answers to the round of questions: told apart from the
// keys typed around them however the reads split them, refused when they
// are malformed or absurd, and, through the input pump on a real
// pseudo-terminal, turned into the decisions while the keys stay for later.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "term/current_terminal.h"
#include "term/input_decoder.h"
#include "term/input_pump.h"
#include "term/keys.h"
#include "term/terminal_session.h"

namespace {

// What xterm answers to the whole round, in order.
const std::string kXtermAnswers =
    "\x1b[2;4R\x1b[3;4R"                // both probes repeated
    "\x1b[?2;0;1000;1000S"              // sixel geometry
    "\x1bP>|XTerm(379)\x1b\\"           // XTVERSION
    "\x1b[?69;2$y"                      // left and right margins: reset
    "\x1b[>41;379;0c"                   // Secondary Device Attributes
    "\x1b[?64;1;2;4;6;9;15;18;21;22c";  // Primary, with sixel
// Keys typed during start-up: a letter, Up, Alt-X, Alt-Shift-P, Esc.
const std::string kKeys[] = {"a", "\x1b[A", "\x1bx", "\x1bP", "\x1b"};
const std::vector<uint16_t> kKeyCodes = {0x1E61, kbUp, kbAltX, kbAltP, kbEsc};

struct Decoded {
    std::vector<uint16_t> keys;
    term::TerminalReplies replies;
};

// Feeds the pieces one after another, a short gap between pieces (as
// separate reads), then lets a pending Esc expire.
Decoded Decode(const std::vector<std::string>& pieces) {
    term::InputDecoder decoder;
    Decoded decoded;
    TDriverEvent event;
    int64_t now = 1000;
    for (const std::string& piece : pieces) {
        for (char c : piece) decoder.Feed(static_cast<uint8_t>(c), now);
        while (decoder.Next(event)) decoded.keys.push_back(event.keyCode);
        now += 5;
    }
    decoder.Tick(now + 1000);
    while (decoder.Next(event)) decoded.keys.push_back(event.keyCode);
    decoded.replies = decoder.Replies();
    return decoded;
}

void ExpectXtermsAnswers(const term::TerminalReplies& replies, const std::string& where) {
    ASSERT_TRUE(replies.primaryAttributes) << where;
    EXPECT_EQ(replies.primaryAttributes->size(), 10u) << where;
    ASSERT_TRUE(replies.secondaryAttributes) << where;
    EXPECT_EQ(replies.secondaryAttributes->front(), 41) << where;
    EXPECT_EQ(replies.version, std::optional<std::string>("XTerm(379)")) << where;
    EXPECT_EQ(replies.leftRightMargins, std::optional<int>(2)) << where;
    EXPECT_EQ(replies.sixelGeometry, (std::optional<std::pair<int, int>>({1000, 1000}))) << where;
    EXPECT_EQ(replies.cursorReports, (std::vector<std::pair<int, int>>{{2, 4}, {3, 4}})) << where;
}

TEST(TerminalAnswers, SplitAnywhereAndMixedWithKeysTheyAreKeptApart) {
    // Keys before, between and after the answers; the answers cut at every
    // byte into two reads.
    for (size_t cut = 0; cut <= kXtermAnswers.size(); ++cut) {
        const std::string where = "cut at " + std::to_string(cut);
        const Decoded decoded =
            Decode({kKeys[0], kXtermAnswers.substr(0, cut), kXtermAnswers.substr(cut), kKeys[1]});
        EXPECT_EQ(decoded.keys, (std::vector<uint16_t>{kKeyCodes[0], kKeyCodes[1]})) << where;
        ExpectXtermsAnswers(decoded.replies, where);
    }
    // Every key between two of the answers.
    std::vector<std::string> pieces;
    size_t from = 0, key = 0;
    for (size_t at = kXtermAnswers.find('\x1b', 1); at != std::string::npos;
         at = kXtermAnswers.find('\x1b', at + 1)) {
        if (kXtermAnswers[at + 1] == '\\') continue;  // the end of a string
        pieces.push_back(kXtermAnswers.substr(from, at - from));
        if (key < std::size(kKeys)) pieces.push_back(kKeys[key++]);
        from = at;
    }
    pieces.push_back(kXtermAnswers.substr(from));
    const Decoded decoded = Decode(pieces);
    EXPECT_EQ(decoded.keys, kKeyCodes);
    ExpectXtermsAnswers(decoded.replies, "keys between the answers");
}

TEST(TerminalAnswers, MalformedOrAbsurdAnswersAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint16_t> keys;  // what reaches the program as keys
    };
    const std::string longName(term::kLongestVersion + 1, 'x');
    const Case cases[] = {
        {"no pixels", "\x1b[4;0;0t", {}},
        {"a side too large", "\x1b[4;70000;800t", {}},
        {"sixel geometry too large", "\x1b[?2;0;99999;10S", {}},
        {"sixel geometry refused", "\x1b[?2;3;0;0S", {}},
        {"a name too long", "\x1bP>|" + longName + "\x1b\\", {}},
        {"an empty name", "\x1bP>|\x1b\\", {}},
        {"another string", "\x1bP1$r0m\x1b\\", {}},
        {"a mode's state out of range", "\x1b[?69;7$y", {}},
        {"another mode", "\x1b[?2026;2$y", {}},
        {"two intermediates", "\x1b[?69;2$$y", {}},
        {"a cursor report of column 0", "\x1b[2;0R", {}},
        {"attributes with too many values",
         "\x1b[?" + std::string(60, '1') + ";" +
             [] {
                 std::string many;
                 for (int i = 0; i < 30; ++i) many += "1;";
                 return many;
             }() +
             "1c",
         {}},
        // A name broken off by a control byte: what follows is keys again.
        {"a name broken off", "\x1bP>|XTe\r", {kbEnter}},
        {"a name broken off by a key", "\x1bP>|XTe\x1b[A", {kbUp}},
    };
    for (const Case& c : cases) {
        const Decoded decoded = Decode({c.bytes, "z"});
        std::vector<uint16_t> keys = c.keys;
        keys.push_back(0x2C7A);  // the z typed after it
        EXPECT_EQ(decoded.keys, keys) << c.what;
        const term::TerminalReplies& r = decoded.replies;
        EXPECT_FALSE(r.pixelSize || r.sixelGeometry || r.version || r.leftRightMargins ||
                     r.primaryAttributes || !r.cursorReports.empty())
            << c.what;
    }
    // A key with modifiers looks like a report of the first row: a key.
    EXPECT_EQ(Decode({"\x1b[1;2R"}).keys, (std::vector<uint16_t>{kbShiftF1 + 0x0200}));
    // Only the first few reports are kept.
    std::string reports;
    for (int i = 0; i < 10; ++i) reports += "\x1b[5;" + std::to_string(i + 1) + "R";
    EXPECT_EQ(Decode({reports}).replies.cursorReports.size(), term::kMostCursorReports);
}

TEST(TerminalAnswers, TheRoundAsksWhatItNeedsAndEndsWithThePrimaryAttributes) {
    const std::string full = term::QueryRound({true, true, true});
    EXPECT_TRUE(full.ends_with("\x1b[>c\x1b[c"));
    EXPECT_NE(full.find("\x1b[2;1HX\x1b[2b\x1b[6n"), std::string::npos);
    EXPECT_NE(full.find("\xE2\x96\x91\x1b[2b\x1b[6n"), std::string::npos);
    EXPECT_NE(full.find("\x1b[14t"), std::string::npos);
    EXPECT_NE(full.find("\x1b[>0q"), std::string::npos);
    const std::string plain = term::QueryRound({});
    EXPECT_EQ(plain.find("\x1b[6n"), std::string::npos) << "no probe where rep is not used";
    EXPECT_EQ(plain.find("\x1b[14t"), std::string::npos) << "the kernel knows the pixels";
    EXPECT_TRUE(plain.ends_with("\x1b[>c\x1b[c"));

    term::TerminalFacts facts;
    term::TerminalReplies tmux;
    tmux.secondaryAttributes = std::vector<int>{84, 0, 0};
    tmux.primaryAttributes = std::vector<int>{1, 2, 4};
    tmux.cursorReports = {{2, 4}, {3, 2}};  // tmux 3.3a drops the wide repeat
    term::AddAnswers(tmux, facts);
    EXPECT_EQ(facts.deviceType, std::optional<int>(84));
    EXPECT_TRUE(facts.sixelAttribute);
    EXPECT_EQ(facts.oneByteRepeat, term::RepeatProbe::kRepeated);
    EXPECT_EQ(facts.multiByteRepeat, term::RepeatProbe::kDropped);
}

// A child that holds the pseudo-terminal as the reader does, asks it once
// and reports the decisions and then the keys it reads. The parent plays
// the terminal: it answers in pieces and types keys before, inside and
// after the answers.
TEST(TerminalAnswers, OnARealTerminalTheRoundDecidesAndTheKeysStay) {
    winsize size{25, 80, 0, 0};
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(report[0]);
        setenv("TERM", "xterm", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const char* name : {"TMUX", "STY", "COLORTERM", "NO_COLOR", "TERM_PROGRAM"})
            unsetenv(name);
        FILE* out = fdopen(report[1], "w");
        if (!term::Begin(0, 1)) _exit(3);
        const term::Terminal& t = term::CurrentTerminal();
        std::fprintf(out, "answered %d colours %d repeat %d images %d version %s\n", t.answered,
                     static_cast<int>(t.decisions.colours), static_cast<int>(t.decisions.repeat),
                     static_cast<int>(t.decisions.images), t.facts.version.c_str());
        std::fflush(out);
        term::InputPump& input = term::Input();
        TDriverEvent event;
        for (int keys = 0; keys < 4;) {
            if (input.Next(event)) {
                std::fprintf(out, "key %04x\n", event.keyCode);
                ++keys;
            } else if (input.Ended()) {
                break;
            } else {
                input.Wait(2000);
            }
        }
        std::fclose(out);
        term::End();
        _exit(0);
    }
    close(report[1]);
    std::string output;
    const auto read = [&](int timeoutMs) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) return false;
        output.append(buffer, static_cast<size_t>(got));
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (output.find("\x1b[c") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        read(100);
    ASSERT_NE(output.find("\x1b[c"), std::string::npos) << "the terminal was not asked";
    EXPECT_NE(output.find("\x1b[6n"), std::string::npos) << "xterm's rep is probed";
    const auto type = [&](const std::string& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    const size_t half = kXtermAnswers.find("XTerm");
    type("a");
    type(kXtermAnswers.substr(0, half));
    type(kXtermAnswers.substr(half, 20));
    type(kXtermAnswers.substr(half + 20));
    type("\x1b[A\x1bx");
    type("q");
    FILE* in = fdopen(report[0], "r");
    std::vector<std::string> lines;
    char line[256];
    while (std::fgets(line, sizeof line, in)) {
        lines.emplace_back(line);
        while (read(0)) {
        }
    }
    std::fclose(in);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) read(50);
    close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "answered 1 colours %d repeat %d images %d version XTerm(379)\n",
                  static_cast<int>(term::ColourDepth::kIndexed),
                  static_cast<int>(term::RepeatPolicy::kAnyGlyph),
                  static_cast<int>(term::ImageProtocol::kSixel));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], expected);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"key 1e61\n", "key 4800\n", "key 2d00\n", "key 1071\n"}));
}

}  // namespace
