/*
 * Pins down how term::InputDecoder turns raw terminal bytes into key and mouse events, with a
 * made-up clock so that no test really waits. Most tests go through Decode, which feeds a string
 * one byte at a time, takes the events after each byte and at last moves the clock on, so that an
 * Esc still held back comes out. KeyCodes and ExpectMouse then compare those events with the
 * tables. The tests of deadlines, terminal replies and the queue limit drive a decoder by hand,
 * because there the moment of each Feed, Tick and Next matters. A letter after a sequence that
 * gives no event shows that the decoder swallowed that sequence and nothing more.
 */
#include "term/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "term/keys.h"
#include "textui/cp437.h"

namespace {

using TCharset = term::InputDecoder::TCharset;
// Shift is expected as kbLeftShift alone, since the byte sequences do not tell which of the two
// Shift keys was down.
constexpr uint8_t kAlt = kbAltShift, kCtrl = kbCtrlShift, kShift = kbLeftShift;

// Feeds the bytes with gapMs between them, then lets every pending Esc expire.
std::vector<TDriverEvent> Decode(std::string_view bytes, int64_t gapMs = 0,
                                 TCharset charset = TCharset::Utf8) {
    // The second argument turns a typed Unicode character into its code page 437 byte; the UTF-8
    // rows below depend on it.
    term::InputDecoder decoder(charset, Cp437FromUnicode);
    std::vector<TDriverEvent> events;
    TDriverEvent event;
    int64_t now = 1000;
    for (char c : bytes) {
        // Events are taken after every byte because the queue is bounded: a long input fed in one
        // go would lose what goes beyond kQueueCapacity.
        decoder.Feed(static_cast<uint8_t>(c), now);
        while (decoder.Next(event)) events.push_back(event);
        now += gapMs;
    }
    // This comes at least 1000 ms after the last byte, so kEscTimeoutMs must not grow beyond that,
    // or a trailing Esc would stay pending and its rows would fail.
    decoder.Tick(now + 1000);
    while (decoder.Next(event)) events.push_back(event);
    return events;
}

// Reduces events to their key codes for comparison in one go. An event of another kind fails the
// test but still adds its code, so the list keeps its length. Shift states are dropped here; the
// KeyCases tests check those.
std::vector<uint16_t> KeyCodes(const std::vector<TDriverEvent>& events) {
    std::vector<uint16_t> codes;
    for (const auto& e : events) {
        EXPECT_EQ(e.kind, TDriverEventKind::Key);
        codes.push_back(e.keyCode);
    }
    return codes;
}

// One key: the bytes a terminal sends for it and the single event they must give. A row that gives
// two events belongs in EventSequences, as both tests over this table insist on exactly one.
struct TKeyCase {
    // Built from a plain literal, so it ends at the first zero byte; input with a NUL needs the
    // length given, as EventSequences does.
    std::string bytes;
    uint16_t keyCode;
    uint8_t shiftState;
};

// Shared by the test that sends each key at once and the one that spreads its bytes out, so a new
// row is checked both ways. The low byte of a code is the character, if the key has one: 0x1E61 is
// "a" (0x61) and 0x1E41 is "A" (0x41), with the same high byte for the same key.
const std::vector<TKeyCase>& KeyCases() {
    // The xterm modifier parameter is 1 plus a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. So "1;6D"
    // is 1 + 1 + 4, Ctrl and Shift with Left, and "1;9A" is Meta, expected as Alt. Literals are
    // split after \x1b where a hex digit follows, because C++ would read "\x1b3" as one over-long
    // escape.
    static const std::vector<TKeyCase> cases = {
        // Characters and control bytes.
        {"a", 0x1E61, 0},
        {"A", 0x1E41, 0},
        {"7", 0x0837, 0},
        {" ", 0x3920, 0},
        {"\r", kbEnter, 0},
        {"\t", kbTab, 0},
        {"\x7f", kbBack, 0},
        {"\b", kbBack, 0},
        {"\x03", 0x2E03, kCtrl},
        {"\x11", 0x1011, kCtrl},
        {"\x1a", 0x2C1A, kCtrl},
        {"\n", kbCtrlEnter, kCtrl},
        // UTF-8 typed characters become their code page 437 byte.
        {"\xC3\xA9", 0x0082, 0},
        {"\xE2\x94\x80", 0x00C4, 0},
        {"\xC2\xA3", 0x009C, 0},
        {"\xC3\x9F", 0x00E1, 0},
        {"\xCE\xB2", 0x00E1, 0},
        // Esc, and ESC as the Alt prefix.
        {"\x1b", kbEsc, 0},
        {"\x1bx", kbAltX, kAlt},
        {"\x1bX", kbAltX, kAlt | kShift},
        {"\x1bo", kbAltO, kAlt},
        {"\x1b"
         "3",
         kbAlt1 + 0x200, kAlt},
        {"\x1b"
         "0",
         kbAlt0, kAlt},
        {"\x1b-", kbAltMinus, kAlt},
        {"\x1b=", kbAltEqual, kAlt},
        {"\x1b ", kbAltSpace, kAlt},
        {"\x1b\x7f", 0x0E00, kAlt},
        {"\x1b[", 0x1A00, kAlt},
        {"\x1bO", kbAltO, kAlt | kShift},
        // Cursor block.
        {"\x1b[A", kbUp, 0},
        {"\x1b[B", kbDown, 0},
        {"\x1b[C", kbRight, 0},
        {"\x1b[D", kbLeft, 0},
        {"\x1bOA", kbUp, 0},
        {"\x1bOD", kbLeft, 0},
        {"\x1b[H", kbHome, 0},
        {"\x1b[F", kbEnd, 0},
        {"\x1b[1~", kbHome, 0},
        {"\x1b[4~", kbEnd, 0},
        {"\x1b[7~", kbHome, 0},
        {"\x1b[8~", kbEnd, 0},
        {"\x1bOH", kbHome, 0},
        {"\x1bOF", kbEnd, 0},
        {"\x1b[2~", kbIns, 0},
        {"\x1b[3~", kbDel, 0},
        {"\x1b[5~", kbPgUp, 0},
        {"\x1b[6~", kbPgDn, 0},
        // Function keys in the xterm, vt220 and Linux console forms.
        {"\x1bOP", kbF1, 0},
        {"\x1bOQ", kbF2, 0},
        {"\x1bOR", kbF3, 0},
        {"\x1bOS", kbF4, 0},
        {"\x1b[11~", kbF1, 0},
        {"\x1b[15~", kbF5, 0},
        {"\x1b[17~", kbF6, 0},
        {"\x1b[21~", kbF10, 0},
        {"\x1b[23~", kbF11, 0},
        {"\x1b[24~", kbF12, 0},
        {"\x1b[[A", kbF1, 0},
        {"\x1b[[C", kbF3, 0},
        {"\x1b[[E", kbF5, 0},
        // xterm modifiers.
        {"\x1b[1;3R", kbAltF3, kAlt},
        {"\x1b[15;5~", kbCtrlF5, kCtrl},
        {"\x1b[1;2P", kbShiftF1, kShift},
        {"\x1b[21;3~", kbAltF1 + 0x900, kAlt},
        {"\x1b[19;2~", kbShiftF1 + 0x700, kShift},
        {"\x1b[24;5~", 0x8A00, kCtrl},
        {"\x1bO5P", kbCtrlF1, kCtrl},
        {"\x1b[1;5D", kbCtrlLeft, kCtrl},
        {"\x1b[1;5C", kbCtrlRight, kCtrl},
        {"\x1b[1;5H", kbCtrlHome, kCtrl},
        {"\x1b[1;5F", kbCtrlEnd, kCtrl},
        {"\x1b[5;5~", kbCtrlPgUp, kCtrl},
        {"\x1b[6;5~", kbCtrlPgDn, kCtrl},
        {"\x1b[1;2A", kbUp, kShift},
        {"\x1b[1;6D", kbCtrlLeft, kCtrl | kShift},
        {"\x1b[1;3B", 0xA000, kAlt},
        {"\x1b[1;9A", 0x9800, kAlt},
        {"\x1b[3;2~", kbShiftDel, kShift},
        {"\x1b[2;5~", kbCtrlIns, kCtrl},
        {"\x1b[2;2~", kbShiftIns, kShift},
        {"\x1b[Z", kbShiftTab, kShift},
        {"\x1b\x1b[A", 0x9800, kAlt},
        // Application keypad.
        {"\x1bOM", kbEnter, 0},
        {"\x1bOp", 0x0B30, 0},
        {"\x1bOk", 0x0D2B, 0},
    };
    return cases;
}

}  // namespace

TEST(InputDecoder, SequencesGiveTheirKeys) {
    for (const auto& c : KeyCases()) {
        auto events = Decode(c.bytes);
        // Stops the test at the first bad row, as events[0] below must exist. PrintToString makes
        // the control bytes of the row readable.
        ASSERT_EQ(events.size(), 1u) << testing::PrintToString(c.bytes);
        EXPECT_EQ(events[0].kind, TDriverEventKind::Key);
        EXPECT_EQ(events[0].keyCode, c.keyCode) << testing::PrintToString(c.bytes);
        EXPECT_EQ(events[0].shiftState, c.shiftState) << testing::PrintToString(c.bytes);
    }
}

TEST(InputDecoder, SequencesSplitAcrossReadsGiveTheSameKeys) {
    // Bytes of one key may come in separate reads, a little apart.
    for (const auto& c : KeyCases()) {
        // Each gap is 10 ms short of the timeout T, but the gaps add up: ESC [ A arrives at 0, T -
        // 10 and 2T - 20, which is past T for any T over 20. The wait therefore has to be counted
        // from the latest byte, not from the ESC.
        auto events = Decode(c.bytes, term::InputDecoder::kEscTimeoutMs - 10);
        ASSERT_EQ(events.size(), 1u) << testing::PrintToString(c.bytes);
        EXPECT_EQ(events[0].keyCode, c.keyCode) << testing::PrintToString(c.bytes);
        EXPECT_EQ(events[0].shiftState, c.shiftState) << testing::PrintToString(c.bytes);
    }
}

TEST(InputDecoder, LoneEscWaitsForItsDeadline) {
    term::InputDecoder decoder;
    TDriverEvent event;
    EXPECT_FALSE(decoder.Deadline().has_value());
    decoder.Feed(0x1B, 100);
    ASSERT_TRUE(decoder.Deadline().has_value());
    // The deadline is an absolute time on the caller's clock, not a remaining delay.
    EXPECT_EQ(*decoder.Deadline(), 100 + term::InputDecoder::kEscTimeoutMs);
    // One millisecond early gives nothing; the Tick at exactly the deadline gives the key, so the
    // limit itself counts as expired.
    decoder.Tick(100 + term::InputDecoder::kEscTimeoutMs - 1);
    EXPECT_FALSE(decoder.Next(event));
    decoder.Tick(100 + term::InputDecoder::kEscTimeoutMs);
    ASSERT_TRUE(decoder.Next(event));
    EXPECT_EQ(event.keyCode, kbEsc);
    // Giving the key also clears the deadline, otherwise a caller that sleeps until Deadline would
    // keep waking up for nothing.
    EXPECT_FALSE(decoder.Deadline().has_value());
    EXPECT_FALSE(decoder.Next(event));
}

TEST(InputDecoder, EscFollowedLateIsEscThenTheKey) {
    // No Tick falls between the bytes, so Feed itself has to see from the new byte's time that the
    // pending Esc has expired, and give it before the new key.
    const int64_t late = term::InputDecoder::kEscTimeoutMs + 10;
    // 0x2D78 is a plain "x"; the same bytes without the gap give kbAltX.
    EXPECT_EQ(KeyCodes(Decode("\x1bx", late)), (std::vector<uint16_t>{kbEsc, 0x2D78}));
    EXPECT_EQ(KeyCodes(Decode("\x1b[A", late)), (std::vector<uint16_t>{kbEsc, 0x1A5B, 0x1E41}));
    // ESC [ late: Alt-[ then the letter.
    term::InputDecoder decoder;
    TDriverEvent event;
    decoder.Feed(0x1B, 0);
    decoder.Feed('[', 10);
    // In time for the ESC, so the two now wait together. The "A" comes 10 ms after that second
    // wait has run out, which makes the pair Alt-[ (0x1A00) and leaves "A" a typed letter.
    decoder.Feed('A', 10 + late);
    std::vector<uint16_t> codes;
    while (decoder.Next(event)) codes.push_back(event.keyCode);
    EXPECT_EQ(codes, (std::vector<uint16_t>{0x1A00, 0x1E41}));
}

TEST(InputDecoder, StartedSequenceDoesNotTimeOut) {
    // Once a parameter has come, the rest of the sequence is awaited however
    // late it is, so that a slow link never turns it into typed text.
    term::InputDecoder decoder;
    TDriverEvent event;
    decoder.Feed(0x1B, 0);
    decoder.Feed('[', 1);
    decoder.Feed('5', 2);
    // Without a deadline no Tick can end the sequence; only further bytes can, here the "~" some
    // ten seconds later.
    EXPECT_FALSE(decoder.Deadline().has_value());
    decoder.Tick(10000);
    EXPECT_FALSE(decoder.Next(event));
    decoder.Feed('~', 10001);
    ASSERT_TRUE(decoder.Next(event));
    EXPECT_EQ(event.keyCode, kbPgUp);
}

// Streams of several keys, or of bytes that are no key. Two ESCs before a letter are Esc and then
// Alt with the letter, unlike ESC ESC [ A in KeyCases, which is one Alt-Up. A byte that breaks off
// a UTF-8 character is kept as a key of its own: \xC3 is dropped, but the "(" after it gives
// 0x0A28.
TEST(InputDecoder, EventSequences) {
    struct Case {
        std::string bytes;
        std::vector<uint16_t> keys;
    } cases[] = {
        {"\x1b[A\x1b[B", {kbUp, kbDown}},
        {"\x1b\x1b", {kbEsc, kbEsc}},
        {"\x1b\x1bx", {kbEsc, kbAltX}},
        {"\x1b\x1b\x1b", {kbEsc, kbEsc, kbEsc}},
        {"\x1b\xC3\xA9", {kbEsc, 0x0082}},
        {"ab\r", {0x1E61, 0x3062, kbEnter}},
        // Garbage and sequences that are no key are swallowed whole.
        {"\x1b[99~x", {0x2D78}},
        {"\x1b[?1;2cx", {0x2D78}},
        {"\x1b[1;2;3;4;5;6;7;8;9;10Ax", {0x2D78}},
        {"\x1b[1:2Ax", {0x2D78}},
        {"\x1b[1;99Ax", {0x2D78}},
        {"\x1b[1 qx", {0x2D78}},
        {"\x1b[200~x", {0x2D78}},
        {"\x1b[[Zx", {0x2D78}},
        {"\x1bO~x", {0x2D78}},
        {"\x1b[" + std::string(1000, '1') + "Ax", {0x2D78}},
        // A control byte or ESC inside a sequence is a key of its own.
        {"\x1b[1\r", {kbEnter}},
        {"\x1b[1\x1b[A", {kbUp}},
        {"\x1b[[\x1b[B", {kbDown}},
        // Broken UTF-8 and characters code page 437 lacks are dropped.
        {"\xff"
         "a",
         {0x1E61}},
        {"\xC3(", {0x0A28}},
        {"\xE2\x94"
         "a",
         {0x1E61}},
        {"\xC0\xAF"
         "a",
         {0x1E61}},
        {"\xED\xA0\x80"
         "a",
         {0x1E61}},
        {"\xF0\x9F\x98\x80"
         "a",
         {0x1E61}},
        {"\xE2\x82\xAC"
         "a",
         {0x1E61}},
        {"\xE2\x98\xBA"
         "a",
         {0x1E61}},  // the glyph of byte 1 is not typeable
        {std::string("\0a", 2), {0x1E61}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyCodes(Decode(c.bytes)), c.keys) << testing::PrintToString(c.bytes);
        // Again with 5 ms between bytes, which must stay below kEscTimeoutMs. The row of a
        // thousand digits then takes over five seconds from its ESC to its "A" and must still be
        // swallowed whole.
        EXPECT_EQ(KeyCodes(Decode(c.bytes, 5)), c.keys) << testing::PrintToString(c.bytes);
    }
}

// Taking the high bit off gives the key: 0xF3 becomes 0x73, "s", and 0x93 becomes 0x13, Ctrl-S,
// which is expected as Alt-S too. 0x80 becomes 0, for which no event is expected.
TEST(InputDecoder, EightBitMetaIsAltPlusTheCharacter) {
    // What a terminal without meta-sends-escape sends for Alt keys outside
    // UTF-8: the key's byte with the high bit set.
    struct Case {
        std::string bytes;
        std::vector<uint16_t> keys;
    } cases[] = {
        {"\xF3", {kbAltS}},  // Alt-s
        {"\xD3", {kbAltS}},  // Alt-S
        {"\xF8", {kbAltX}},
        {"\xB1", {kbAlt1}},
        {"\x80\xA0", {kbAltSpace}},                 // Alt-Ctrl-Space has no key
        {"\x89", {static_cast<uint16_t>(0xA500)}},  // Alt-Tab
        {"\x93", {kbAltS}},                         // Alt-Ctrl-S
        {"a\xE6"
         "b",
         {0x1E61, kbAltF, 0x3062}},
        {"\x1b[A\xF0", {kbUp, kbAltP}},  // after a sequence
    };
    // Runs without gaps only, since each of these Alt keys is a single byte and has nothing to
    // wait for.
    for (const auto& c : cases)
        EXPECT_EQ(KeyCodes(Decode(c.bytes, 0, TCharset::EightBitMeta)), c.keys)
            << testing::PrintToString(c.bytes);
    // In UTF-8 the same bytes are characters, never Alt keys.
    EXPECT_EQ(KeyCodes(Decode("\xC3\xB3")), std::vector<uint16_t>{0x00A2});  // ó
}

// Answers to terminal queries share the escape syntax of keys, so they must be kept for Replies
// and give no event. The mark after "[" tells two of them apart: "?" with a final "c" is the
// primary attributes, ">" with "c" the secondary ones.
TEST(InputDecoder, RepliesInTheSameReadAsKeysAreNotKeys) {
    term::InputDecoder decoder(TCharset::Utf8, Cp437FromUnicode);
    // Keys before, between and after the answers, all in one read.
    std::string bytes =
        "a\x1b[?64;1;2;4;6;9;15;16;17;18;21;22;28cb\x1b[4;700;1200t\x1b[>41;380;0c"
        "\x1b[?2;0;1000;750S\x1bx\x1b[Bc";
    std::vector<uint16_t> keys;
    TDriverEvent event;
    for (char c : bytes) {
        decoder.Feed(static_cast<uint8_t>(c), 1000);
        while (decoder.Next(event)) keys.push_back(event.keyCode);
    }
    // The typed a, b, Alt-X, Down and c, in order, with nothing from the four answers between
    // them.
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x1E61, 0x3062, kbAltX, kbDown, 0x2E63}));
    const term::TerminalReplies& replies = decoder.Replies();
    ASSERT_TRUE(replies.primaryAttributes);
    EXPECT_EQ(*replies.primaryAttributes,
              (std::vector<int>{64, 1, 2, 4, 6, 9, 15, 16, 17, 18, 21, 22, 28}));
    ASSERT_TRUE(replies.secondaryAttributes);
    EXPECT_EQ(*replies.secondaryAttributes, (std::vector<int>{41, 380, 0}));
    // The answer puts height first (4;700;1200), while the pair holds width first. The geometry
    // answer below already has width first, so it is not swapped.
    EXPECT_EQ(replies.pixelSize, (std::pair{1200, 700}));
    EXPECT_EQ(replies.sixelGeometry, (std::pair{1000, 750}));
    // A failed geometry answer is still no key, and gives no geometry.
    term::InputDecoder failed;
    // The second number is the status: 0 above brings a geometry, 3 here is a failure. The "q"
    // shows that typing goes on right after it.
    for (char c : std::string("\x1b[?2;3;0Sq")) failed.Feed(static_cast<uint8_t>(c), 0);
    ASSERT_TRUE(failed.Next(event));
    EXPECT_EQ(event.keyCode, 0x1071);
    EXPECT_FALSE(failed.Next(event));
    EXPECT_FALSE(failed.Replies().sixelGeometry);
}

// A caller that does not take its events must not make the decoder grow: what comes beyond
// kQueueCapacity is dropped. The count of 1000 has to stay above the capacity for the test to
// reach the limit.
TEST(InputDecoder, QueueStaysBounded) {
    term::InputDecoder decoder;
    for (int i = 0; i < 1000; ++i) decoder.Feed('a', i);
    TDriverEvent event;
    size_t taken = 0;
    while (decoder.Next(event)) ++taken;
    EXPECT_EQ(taken, term::InputDecoder::kQueueCapacity);
}

// Mouse -----------------------------------------------------------------

namespace {

// The fields of a mouse event that ExpectMouse compares. Wheel and shift state come last with
// defaults, so that rows for plain presses can leave them out.
struct TMouse {
    TDriverEventKind kind;
    // The one button that went down or up; 0 for a move or a wheel step.
    uint8_t button;
    // The buttons held once the event has happened: a press includes its own button, a release
    // does not.
    uint8_t buttons;
    // Cells counted from 0, whereas the reports count from 1.
    int x, y;
    int8_t wheel = 0;
    uint8_t shiftState = 0;
};

// Decodes the bytes at once and again with 5 ms gaps, and expects the same events. An empty list
// means that the report must be swallowed.
void ExpectMouse(const std::string& bytes, const std::vector<TMouse>& expected) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    for (int64_t gap : {0, 5}) {
        auto events = Decode(bytes, gap);
        // A failed ASSERT leaves only this helper, so the calling test goes on with its next
        // report; the trace above tells which one failed.
        ASSERT_EQ(events.size(), expected.size());
        for (size_t i = 0; i < events.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(events[i].kind, expected[i].kind);
            EXPECT_EQ(events[i].button, expected[i].button);
            EXPECT_EQ(events[i].buttons, expected[i].buttons);
            EXPECT_EQ(events[i].x, expected[i].x);
            EXPECT_EQ(events[i].y, expected[i].y);
            EXPECT_EQ(events[i].wheel, expected[i].wheel);
            EXPECT_EQ(events[i].shiftState, expected[i].shiftState);
        }
    }
}

// Builds an old-style report: three raw bytes after ESC [ M, each raised by 32, with coordinates
// counted from 1. X10(0, 9, 4) ends in the bytes 32, 42 and 37. A coordinate above 222 would not
// fit in its byte.
std::string X10(int code, int x, int y) {
    return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(33 + x) +
           static_cast<char>(33 + y);
}

constexpr auto kDown = TDriverEventKind::MouseDown, kUp = TDriverEventKind::MouseUp,
               kMove = TDriverEventKind::MouseMove, kWheel = TDriverEventKind::MouseWheel;
constexpr uint8_t kLeft = mbLeftButton, kRight = mbRightButton, kMiddle = mbMiddleButton;

}  // namespace

// The first number holds the button (0 left, 1 middle, 2 right) plus 4 for Shift, 16 for Ctrl and
// 32 for motion, so 32 is a drag with the left button. A final "M" is a press or move, "m" a
// release. "0;10;5" lands on cell 9, 4.
TEST(InputDecoder, SgrMousePressDragRelease) {
    ExpectMouse("\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<32;12;6M\x1b[<0;12;6m",
                {{kDown, kLeft, kLeft, 9, 4},
                 {kMove, 0, kLeft, 10, 4},
                 {kMove, 0, kLeft, 11, 5},
                 {kUp, kLeft, 0, 11, 5}});
    ExpectMouse("\x1b[<2;1;1M\x1b[<2;1;1m",
                {{kDown, kRight, kRight, 0, 0}, {kUp, kRight, 0, 0, 0}});
    // Decimal numbers have no byte limit, so a column beyond the reach of the X10 form must come
    // through unclipped.
    ExpectMouse("\x1b[<1;300;200M", {{kDown, kMiddle, kMiddle, 299, 199}});
    // With two buttons down, releasing the right one must leave the left one held.
    ExpectMouse("\x1b[<0;1;1M\x1b[<2;2;1M\x1b[<2;2;1m", {{kDown, kLeft, kLeft, 0, 0},
                                                         {kDown, kRight, kLeft | kRight, 1, 0},
                                                         {kUp, kRight, kLeft, 1, 0}});
    ExpectMouse("\x1b[<16;3;3M", {{kDown, kLeft, kLeft, 2, 2, 0, kbCtrlShift}});
    ExpectMouse("\x1b[<4;3;3M", {{kDown, kLeft, kLeft, 2, 2, 0, kbLeftShift}});
}

TEST(InputDecoder, SgrMouseWheel) {
    // 64 is a step up (-1) and 65 a step down (+1). Neither counts as a held button.
    ExpectMouse("\x1b[<64;3;4M\x1b[<65;3;4M", {{kWheel, 0, 0, 2, 3, -1}, {kWheel, 0, 0, 2, 3, +1}});
    ExpectMouse("\x1b[<66;3;4M\x1b[<64;3;4m", {});  // sideways wheel, wheel release
}

// Code 3 says only that a button was released, so the decoder has to remember which ones are down.
// The urxvt form keeps the 32 added to the code but writes plain decimals: 32 is code 0, a left
// press.
TEST(InputDecoder, X10MouseKnowsWhichButtonWentUp) {
    ExpectMouse(X10(0, 9, 4) + X10(32, 10, 4) + X10(3, 10, 4),
                {{kDown, kLeft, kLeft, 9, 4}, {kMove, 0, kLeft, 10, 4}, {kUp, kLeft, 0, 10, 4}});
    ExpectMouse(X10(2, 0, 0) + X10(3, 0, 0),
                {{kDown, kRight, kRight, 0, 0}, {kUp, kRight, 0, 0, 0}});
    // One release report ends both presses: it gives an event for each held button, left before
    // middle, and the held set shrinks with each.
    ExpectMouse(X10(0, 1, 1) + X10(1, 1, 1) + X10(3, 1, 1),
                {{kDown, kLeft, kLeft, 1, 1},
                 {kDown, kMiddle, kLeft | kMiddle, 1, 1},
                 {kUp, kLeft, kMiddle, 1, 1},
                 {kUp, kMiddle, 0, 1, 1}});
    ExpectMouse(X10(64, 5, 6) + X10(65, 5, 6), {{kWheel, 0, 0, 5, 6, -1}, {kWheel, 0, 0, 5, 6, 1}});
    ExpectMouse(X10(3, 1, 1), {});  // a release with nothing held
    // urxvt's decimal form of the same report.
    ExpectMouse("\x1b[32;10;5M", {{kDown, kLeft, kLeft, 9, 4}});
}

// Zero or missing coordinates, a surplus number or an unsupported code must give no event and
// leave no button held. Code 35 is motion (32) plus "no button" (3). In the X10 row the byte 0x10
// is 16, and 16 - 33 puts the column at -17.
TEST(InputDecoder, MalformedMouseReportsAreSwallowed) {
    ExpectMouse("\x1b[<0;0;5M", {});
    ExpectMouse("\x1b[<0;1M", {});
    ExpectMouse("\x1b[<0;1;1;1M", {});
    ExpectMouse("\x1b[<128;1;1M", {});
    ExpectMouse("\x1b[<35;4;4M", {});  // a move with no button held
    ExpectMouse("\x1b[M \x10!", {});   // a coordinate below the first column
    // The "a" must be the only key. In the X10 report the "!" after the bad column still belongs
    // to the report and must not turn up as typed text.
    for (const auto& bytes : {"\x1b[<0;0;5Ma", "\x1b[<0;1Ma", "\x1b[M \x10!a"})
        EXPECT_EQ(KeyCodes(Decode(bytes)), std::vector<uint16_t>{0x1E61}) << bytes;
}
