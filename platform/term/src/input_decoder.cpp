/*
 * Turns the terminal's input bytes into key and mouse events, one byte at a time. Feed hands each
 * byte to the handler of the current state, which either moves to another state or queues events
 * through Push for Next to take out. Answers to the terminal layer's own questions are recognised
 * on the same path and stored in replies_ instead of being queued. An Esc may be a key or the
 * start of a sequence, and only time tells them apart, so the caller has to call Tick once
 * Deadline has passed, or the key waits for the next byte. The buttons held are remembered between
 * mouse reports, because some reports do not say which button went up.
 */
#include "term/input_decoder.h"

#include <cstring>
#include <string_view>

#include "term/keys.h"

namespace term {
namespace {

constexpr uint8_t kEscByte = 0x1B;
// Values are cut off here after every digit, so that a long run of digits cannot overflow an int:
// the largest step is 99999 * 10 + 9.
constexpr int kParamLimit = 99999;

// A key of the cursor and function block, and the codes it gives plain, with
// Shift, with Ctrl and with Alt, as the PC's enhanced keyboard reports them.
struct TKeyCodes {
    uint16_t plain, shift, ctrl, alt;
};

enum TNamedKey : uint8_t {
    nkUp,
    nkDown,
    nkRight,
    nkLeft,
    nkHome,
    nkEnd,
    nkPgUp,
    nkPgDn,
    nkIns,
    nkDel,
    nkTab,
    nkF1,
    nkF11 = nkF1 + 10,
    nkF12,
    nkNone
};

constexpr TKeyCodes FunctionKey(int index) {
    // The scan code is the high byte, so each further key adds 0x0100: index 4 gives 0x3F00 for F5
    // and 0x6200 for Ctrl-F5.
    auto step = static_cast<uint16_t>(index << 8);
    return {static_cast<uint16_t>(kbF1 + step), static_cast<uint16_t>(kbShiftF1 + step),
            static_cast<uint16_t>(kbCtrlF1 + step), static_cast<uint16_t>(kbAltF1 + step)};
}

// The rows stand in the order of TNamedKey, which CodeOf uses as the subscript. The assertion
// below checks only their number, so a new key needs its row at the same place.
constexpr TKeyCodes kNamedKeys[] = {
    {kbUp, kbUp, 0x8D00, 0x9800},
    {kbDown, kbDown, 0x9100, 0xA000},
    {kbRight, kbRight, kbCtrlRight, 0x9D00},
    {kbLeft, kbLeft, kbCtrlLeft, 0x9B00},
    {kbHome, kbHome, kbCtrlHome, 0x9700},
    {kbEnd, kbEnd, kbCtrlEnd, 0x9F00},
    {kbPgUp, kbPgUp, kbCtrlPgUp, 0x9900},
    {kbPgDn, kbPgDn, kbCtrlPgDn, 0xA100},
    {kbIns, kbShiftIns, kbCtrlIns, 0xA200},
    {kbDel, kbShiftDel, kbCtrlDel, 0xA300},
    {kbTab, kbShiftTab, 0x9400, 0xA500},
    FunctionKey(0),
    FunctionKey(1),
    FunctionKey(2),
    FunctionKey(3),
    FunctionKey(4),
    FunctionKey(5),
    FunctionKey(6),
    FunctionKey(7),
    FunctionKey(8),
    FunctionKey(9),
    {kbF11, 0x8700, 0x8900, 0x8B00},
    {kbF12, 0x8800, 0x8A00, 0x8C00},
};
static_assert(std::size(kNamedKeys) == nkNone);

constexpr uint16_t kbAltBack = 0x0E00;
constexpr uint16_t kbAltEnter = 0x1C00;

// When several modifiers are held, Alt wins over Ctrl and Ctrl over Shift, as a key has one code
// for each and none for combinations. nkNone has no row, so callers must sort it out first.
uint16_t CodeOf(TNamedKey key, uint8_t shiftState) {
    const TKeyCodes& codes = kNamedKeys[key];
    if (shiftState & kbAltShift) return codes.alt;
    if (shiftState & kbCtrlShift) return codes.ctrl;
    if (shiftState & (kbLeftShift | kbRightShift)) return codes.shift;
    return codes.plain;
}

// The keys of CSI n ~ (vt220 style, as xterm, the Linux console and tmux send).
TNamedKey TildeKey(int n) {
    // The numbers have gaps at 16 and 22, hence the separate groups: 15 is F5 and 17 is F6.
    switch (n) {
        case 1:
        case 7:
            return nkHome;
        case 2:
            return nkIns;
        case 3:
            return nkDel;
        case 4:
        case 8:
            return nkEnd;
        case 5:
            return nkPgUp;
        case 6:
            return nkPgDn;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return static_cast<TNamedKey>(nkF1 + (n - 11));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return static_cast<TNamedKey>(nkF1 + 5 + (n - 17));
        case 23:
            return nkF11;
        case 24:
            return nkF12;
        default:
            return nkNone;
    }
}

// The keys of CSI x and SS3 x with a letter as the final byte.
TNamedKey LetterKey(uint8_t final) {
    switch (final) {
        case 'A':
            return nkUp;
        case 'B':
            return nkDown;
        case 'C':
            return nkRight;
        case 'D':
            return nkLeft;
        case 'H':
            return nkHome;
        case 'F':
            return nkEnd;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return static_cast<TNamedKey>(nkF1 + (final - 'P'));
        default:
            return nkNone;
    }
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
// -1 when it is out of range.
int ShiftOfModifier(int modifier) {
    // An omitted parameter arrives as 0 and counts as unmodified, like 1. For 6 the bits are 5,
    // which is Shift and Ctrl.
    if (modifier <= 1) return 0;
    if (modifier > 16) return -1;
    int bits = modifier - 1;
    int shift = 0;
    if (bits & 1) shift |= kbLeftShift;
    if (bits & (2 | 8)) shift |= kbAltShift;
    if (bits & 4) shift |= kbCtrlShift;
    return shift;
}

// The character the application keypad sends after SS3, 0 for none.
char KeypadChar(uint8_t final) {
    if (final >= 'p' && final <= 'y') return static_cast<char>('0' + (final - 'p'));
    switch (final) {
        case 'j':
            return '*';
        case 'k':
            return '+';
        case 'l':
            return ',';
        case 'm':
            return '-';
        case 'n':
            return '.';
        case 'o':
            return '/';
        case 'X':
            return '=';
        default:
            return 0;
    }
}

bool NeedsShift(char c) {
    return (c >= 'A' && c <= 'Z') || std::strchr("~!@#$%^&*()_+{}|:\"<>?", c) != nullptr;
}

// Only 0 to 2 name a button here. The value 3 means none and would come out as the right button,
// so EmitMouse deals with it before calling.
uint8_t ButtonBit(int low) {
    switch (low) {
        case 0:
            return mbLeftButton;
        case 1:
            return mbMiddleButton;
        default:
            return mbRightButton;
    }
}

bool IsControl(uint8_t byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The ASCII bytes that have an Alt key: printable characters, Backspace,
// Enter, Tab and the Ctrl letters.
bool HasAltKey(uint8_t byte) {
    // Left out are 0 and 0x1B to 0x1F, as well as all bytes from 0x80; after an Esc, AfterEsc
    // reads these as keys of their own.
    return (byte >= 1 && byte <= 26) || (byte >= 0x20 && byte <= 0x7F);
}

}  // namespace

InputDecoder::InputDecoder(TCharset charset, TCharacterMap map) : charset_(charset), map_(map) {}

// Changes how later bytes are read; a sequence already begun and the events already queued stay as
// they are.
void InputDecoder::Recode(TCharset charset, TCharacterMap map) {
    charset_ = charset;
    map_ = map;
}

// Drops the sequence begun, the held buttons and the events not yet taken, but keeps the answers
// in replies_.
void InputDecoder::Forget() {
    state_ = TState::Ground;
    heldButtons_ = 0;
    head_ = 0;
    queued_ = 0;
}

void InputDecoder::Feed(uint8_t byte, int64_t nowMs) {
    // Must come before the byte is looked at and before its time is stored: an Esc that waited too
    // long becomes a key first, so that a '[' typed later does not join it into a sequence.
    Tick(nowMs);
    lastByteMs_ = nowMs;
    switch (state_) {
        case TState::Ground:
            Ground(byte);
            break;
        case TState::Utf8:
            InUtf8(byte);
            break;
        case TState::Esc:
            AfterEsc(byte);
            break;
        case TState::EscEsc:
            AfterEscEsc(byte);
            break;
        case TState::Csi:
        case TState::Ss3:
            InSequence(byte);
            break;
        case TState::LinuxFKey:
            InLinuxFKey(byte);
            break;
        case TState::X10Mouse:
            InX10Mouse(byte);
            break;
        case TState::Dcs:
        case TState::DcsBody:
        case TState::DcsEsc:
            InDcs(byte);
            break;
    }
}

void InputDecoder::Tick(int64_t nowMs) {
    std::optional<int64_t> deadline = Deadline();
    if (deadline && nowMs >= *deadline) Expire();
}

std::optional<int64_t> InputDecoder::Deadline() const {
    // fresh_ means that nothing has followed the introducer yet, so it may still be a typed Alt
    // key. Once a parameter has come it can only be a sequence, and that may take as long as it
    // needs.
    bool waiting =
        state_ == TState::Esc || state_ == TState::EscEsc || state_ == TState::DcsEsc ||
        ((state_ == TState::Csi || state_ == TState::Ss3 || state_ == TState::Dcs) && fresh_);
    if (!waiting) return std::nullopt;
    return lastByteMs_ + kEscTimeoutMs;
}

bool InputDecoder::Next(TDriverEvent& event) {
    if (queued_ == 0) return false;
    event = queue_[head_];
    head_ = (head_ + 1) % kQueueCapacity;
    --queued_;
    return true;
}

void InputDecoder::Expire() {
    // The state is copied because it is reset before the keys are chosen. AbandonSequence relies
    // on this method too, to turn a bare introducer into its Alt key without waiting for the
    // deadline.
    TState state = state_;
    bool altPrefix = altPrefix_;
    state_ = TState::Ground;
    switch (state) {
        case TState::Esc:
            EmitKey(kbEsc, 0);
            break;
        case TState::EscEsc:
            EmitKey(kbEsc, 0);
            EmitKey(kbEsc, 0);
            break;
        case TState::Csi:
        case TState::Ss3:
            // ESC [ or ESC O alone were typed as Alt-[ or Alt-Shift-O.
            if (altPrefix) EmitKey(kbEsc, 0);
            EmitAltChar(state == TState::Csi ? '[' : 'O');
            break;
        case TState::Dcs:
            if (altPrefix) EmitKey(kbEsc, 0);
            EmitAltChar('P');
            break;
        case TState::DcsEsc:
            EmitKey(kbEsc, 0);  // the string broke off at an Esc key
            break;
        default:
            break;
    }
}

void InputDecoder::Ground(uint8_t byte) {
    // ESC also counts as a control byte, so this test has to stand before IsControl.
    if (byte == kEscByte) {
        state_ = TState::Esc;
    } else if (IsControl(byte)) {
        EmitControl(byte);
    } else if (byte < 0x80) {
        EmitCharacter(byte);
    } else if (charset_ == TCharset::EightBitMeta) {
        // The eighth bit stands for Alt: 0xF8 is 'x' (0x78) with Alt.
        EmitAltOf(static_cast<uint8_t>(byte & 0x7F));
    } else {
        // The lead byte gives the top bits, the number of bytes to come and the smallest code
        // point allowed at that length. InUtf8 needs the last to refuse overlong forms such as E0
        // 80 80, which would decode to 0.
        if (byte >= 0xC2 && byte <= 0xDF) {
            codePoint_ = byte & 0x1F, remaining_ = 1, minimum_ = 0x80;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            codePoint_ = byte & 0x0F, remaining_ = 2, minimum_ = 0x800;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            codePoint_ = byte & 0x07, remaining_ = 3, minimum_ = 0x10000;
        } else {
            return;  // not a lead byte
        }
        state_ = TState::Utf8;
    }
}

void InputDecoder::InUtf8(uint8_t byte) {
    if ((byte & 0xC0) != 0x80) {
        // The character broke off: drop it and read the byte afresh.
        state_ = TState::Ground;
        Ground(byte);
        return;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    if (--remaining_ > 0) return;
    state_ = TState::Ground;
    bool surrogate = codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF;
    if (codePoint_ >= minimum_ && codePoint_ <= 0x10FFFF && !surrogate) EmitCharacter(codePoint_);
}

void InputDecoder::AfterEsc(uint8_t byte) {
    // Set first, as the branches that emit a key leave the state alone, while those that begin
    // something set a new one over it.
    state_ = TState::Ground;
    if (byte == '[') {
        StartSequence(TState::Csi, false);
    } else if (byte == 'O') {
        StartSequence(TState::Ss3, false);
    } else if (byte == 'P') {
        StartSequence(TState::Dcs, false);
    } else if (byte == kEscByte) {
        state_ = TState::EscEsc;
    } else if (HasAltKey(byte)) {
        EmitAltOf(byte);
    } else {
        EmitKey(kbEsc, 0);
        Ground(byte);
    }
}

// Alt plus the key that sends this ASCII byte.
void InputDecoder::EmitAltOf(uint8_t byte) {
    if (byte >= 0x20 && byte < 0x7F) {
        EmitAltChar(byte);
    } else if (byte == 0x7F || byte == 0x08) {
        EmitKey(kbAltBack, kbAltShift);
    } else if (byte == '\r') {
        EmitKey(kbAltEnter, kbAltShift);
    } else if (byte == '\t') {
        EmitKey(CodeOf(nkTab, kbAltShift), kbAltShift);
    } else if (byte >= 1 && byte <= 26) {
        // Backspace, Tab and Enter are 8, 9 and 13 and lie in this range, so their tests must come
        // before it. ESC followed by 3 gives Alt-C with the Ctrl bit set.
        EmitKey(GetAltCode(static_cast<char>('a' + byte - 1)), kbAltShift | kbCtrlShift);
    }
}

void InputDecoder::AfterEscEsc(uint8_t byte) {
    // The second Esc belongs to the sequence and the first is kept as an Alt prefix, so that ESC
    // ESC [ A is Alt-Up.
    if (byte == '[') {
        StartSequence(TState::Csi, true);
    } else if (byte == 'O') {
        StartSequence(TState::Ss3, true);
    } else if (byte == kEscByte) {
        EmitKey(kbEsc, 0);  // still two pending
    } else {
        // The first Esc was a key; the second is still open and is read together with this byte,
        // so ESC ESC x gives Esc and then Alt-X.
        EmitKey(kbEsc, 0);
        AfterEsc(byte);
    }
}

void InputDecoder::StartSequence(TState state, bool altPrefix) {
    state_ = state;
    // Everything the last sequence left is cleared here, since the handlers only add to these
    // fields and a sequence can break off at any byte.
    fresh_ = true;
    altPrefix_ = altPrefix;
    overflow_ = false;
    marker_ = 0;
    intermediate_ = 0;
    paramLength_ = 0;
}

void InputDecoder::AbandonSequence(uint8_t byte) {
    // Has to run before the state is reset, because Expire picks the key from it. A sequence that
    // already had parameters is dropped without a key.
    if (fresh_) Expire();  // what was typed was an Alt key
    state_ = TState::Ground;
    // Terminals never put these inside a sequence, so they are keys of
    // their own: ESC begins anew, a control byte is its key.
    Ground(byte);
}

void InputDecoder::InSequence(uint8_t byte) {
    if (byte == kEscByte || IsControl(byte) || byte >= 0x80) {
        AbandonSequence(byte);
        return;
    }
    // The Linux console sends ESC [ [ A to E for F1 to F5. This test must precede the one for
    // final bytes, as '[' is 0x5B and would end the sequence there.
    if (state_ == TState::Csi && fresh_ && byte == '[') {
        fresh_ = false;
        state_ = TState::LinuxFKey;
        return;
    }
    fresh_ = false;
    if (byte >= 0x40) {
        TState introducer = state_;
        // Reset before the dispatch and not after it, because DispatchCsi may go on to the
        // X10Mouse state.
        state_ = TState::Ground;
        if (overflow_) return;  // swallowed whole
        if (introducer == TState::Ss3)
            DispatchSs3(byte);
        else
            DispatchCsi(byte);
        return;
    }
    if (byte >= 0x30) {
        if (intermediate_ != 0) {
            overflow_ = true;  // parameters after an intermediate byte
        } else if (paramLength_ == 0 && marker_ == 0 && byte >= '<') {
            // The characters '<' to '?' are a marker only at the very start. Later ones land among
            // the parameters, where ParseParams refuses them.
            marker_ = byte;
        } else if (paramLength_ < kMaxParamBytes) {
            params_[paramLength_++] = byte;
        } else {
            overflow_ = true;
        }
        return;
    }
    // An intermediate byte: no key has one; one answer of ours does.
    if (intermediate_ == 0)
        intermediate_ = byte;
    else
        overflow_ = true;
}

// Fills params, which must hold kMaxParams values, and returns how many there are: 0 for none at
// all, -1 for a form not understood or too many. An empty place counts as 0, so "1;5" gives 1 and
// 5 while ";" gives 0 and 0.
int InputDecoder::ParseParams(int* params) const {
    int count = 0;
    int value = 0;
    bool any = false;
    for (size_t i = 0; i < paramLength_; ++i) {
        uint8_t c = params_[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (value > kParamLimit) value = kParamLimit;
            any = true;
        } else if (c == ';') {
            if (count == static_cast<int>(kMaxParams)) return -1;
            params[count++] = value;
            value = 0;
        } else {
            return -1;  // sub-parameters or a misplaced marker
        }
    }
    if (!any && count == 0) return 0;
    if (count == static_cast<int>(kMaxParams)) return -1;
    params[count++] = value;
    return count;
}

void InputDecoder::DispatchCsi(uint8_t final) {
    int p[kMaxParams];
    int n = ParseParams(p);
    if (n < 0) return;
    // Answers are looked for before anything with a marker or an intermediate byte is discarded,
    // since most of them carry one.
    if (TakeReply(final, p, n)) {
        // No answer comes with Alt: the Esc before it was the key.
        if (altPrefix_) EmitKey(kbEsc, 0);
        return;
    }
    if (intermediate_ != 0) return;
    if (marker_ == '<') {
        // The positions sent start at 1 and those of events at 0: CSI < 0 ; 10 ; 5 M is the left
        // button pressed at column 9, row 4. The final 'm' marks a release.
        if ((final == 'M' || final == 'm') && n == 3)
            EmitMouse(p[0], p[1] - 1, p[2] - 1, final == 'm', true);
        return;
    }
    if (marker_ != 0) return;
    if (final == 'M') {
        if (paramLength_ == 0) {
            // Without parameters this is the old mouse report, whose three raw bytes come after
            // the final byte, so decoding goes on in a state of its own.
            state_ = TState::X10Mouse;
            mouseLength_ = 0;
        } else if (n == 3) {
            EmitMouse(p[0] - 32, p[1] - 1, p[2] - 1, false, false);  // urxvt's decimal form
        }
        return;
    }
    TNamedKey key = nkNone;
    int modifier = 1;
    if (final == '~') {
        if (n < 1 || n > 2) return;
        key = TildeKey(p[0]);
        if (n == 2) modifier = p[1];
    } else {
        key = final == 'Z' ? nkTab : LetterKey(final);
        // With a modifier the first parameter is only a placeholder, 1 or empty: CSI 1 ; 5 A is
        // Ctrl-Up. Other forms are ignored and give no key.
        if (n == 2 && p[0] <= 1)
            modifier = p[1];
        else if (n != 0)
            return;
    }
    int shift = ShiftOfModifier(modifier);
    if (key == nkNone || shift < 0) return;
    // The sequence itself means Shift-Tab; the added bit makes CodeOf choose kbShiftTab, unless
    // Ctrl or Alt takes precedence.
    if (final == 'Z') shift |= kbLeftShift;
    if (altPrefix_) shift |= kbAltShift;
    EmitKey(CodeOf(key, static_cast<uint8_t>(shift)), static_cast<uint8_t>(shift));
}

// The answers to the questions the terminal layer asks; no key looks like them.
bool InputDecoder::TakeReply(uint8_t final, const int* params, int count) {
    const auto pixels = [](int value) { return value >= 1 && value <= kLargestAnsweredPixels; };
    // Returns true for every sequence of an answer's form, even when its values are refused and
    // nothing is stored, so that it is never taken for a key.
    if (intermediate_ != 0) {
        // DECRPM: CSI ? mode ; state $ y
        if (final == 'y' && intermediate_ == '$' && marker_ == '?' && count == 2 &&
            params[0] == 69 && params[1] >= 0 && params[1] <= 4)
            replies_.leftRightMargins = params[1];
        return true;
    }
    if (final == 'c' && (marker_ == '?' || marker_ == '>')) {
        // An answer without values is stored as an empty list, which still tells the waiting side
        // that the terminal has replied.
        std::vector<int> values(params, params + count);
        (marker_ == '?' ? replies_.primaryAttributes : replies_.secondaryAttributes) = values;
        return true;
    }
    if (final == 'S' && marker_ == '?') {
        // Graphics attributes: item 2 is the sixel geometry, status 0 success.
        if (count == 4 && params[0] == 2 && params[1] == 0 && pixels(params[2]) &&
            pixels(params[3]))
            replies_.sixelGeometry = std::pair{params[2], params[3]};
        return true;
    }
    if (final == 't' && marker_ == 0 && count == 3 && params[0] == 4) {
        // The height comes first in the answer and is swapped here: CSI 4 ; 600 ; 800 t is stored
        // as 800 by 600.
        if (pixels(params[1]) && pixels(params[2]))
            replies_.pixelSize = std::pair{params[2], params[1]};
        return true;
    }
    // A key with a modifier sends CSI 1 ; m R: a report is of a lower row.
    if (final == 'R' && marker_ == 0 && count == 2 && params[0] >= 2) {
        if (params[1] >= 1 && replies_.cursorReports.size() < kMostCursorReports)
            replies_.cursorReports.emplace_back(params[0], params[1]);
        return true;
    }
    return false;
}

void InputDecoder::InDcs(uint8_t byte) {
    if (state_ == TState::Dcs) {
        // Our answers begin with '>' (a version) or a digit; anything else
        // follows an Alt-Shift-P that was typed.
        if (byte != '>' && !(byte >= '0' && byte <= '9')) {
            AbandonSequence(byte);
            return;
        }
        // The byte is not used up here: it goes on to the storing step at the end, so that the
        // text still begins with the '>' that TakeDcsReply looks for.
        state_ = TState::DcsBody;
        fresh_ = false;
        overflow_ = false;
        dcsLength_ = 0;
    } else if (state_ == TState::DcsEsc) {
        // ESC and a backslash end the string. Only then is it read, and only if it fitted the
        // buffer whole.
        if (byte == '\\') {
            state_ = TState::Ground;
            if (!overflow_) TakeDcsReply();
        } else {
            // The string broke off: the Esc begins something new.
            AfterEsc(byte);
        }
        return;
    } else if (byte == kEscByte) {
        state_ = TState::DcsEsc;
        return;
    } else if (IsControl(byte) || byte >= 0x80) {
        // No answer holds these: the string broke off, and this is a key.
        state_ = TState::Ground;
        Ground(byte);
        return;
    }
    if (dcsLength_ < kMaxDcsBytes)
        dcs_[dcsLength_++] = static_cast<char>(byte);
    else
        overflow_ = true;
}

// XTVERSION's answer is "> |" and the name; other strings are swallowed.
void InputDecoder::TakeDcsReply() {
    const std::string_view text(dcs_.data(), dcsLength_);
    if (!text.starts_with(">|")) return;
    const std::string_view name = text.substr(2);
    if (!name.empty() && name.size() <= kLongestVersion) replies_.version = std::string(name);
}

void InputDecoder::DispatchSs3(uint8_t final) {
    int p[kMaxParams];
    int n = ParseParams(p);
    // At most one parameter, the modifier, may stand before the final letter: ESC O 5 P is
    // Ctrl-F1.
    if (n < 0 || n > 1) return;
    if (final == 'M') {
        EmitControl('\r');
        return;
    }
    if (char c = KeypadChar(final)) {
        EmitCharacter(static_cast<uint8_t>(c));
        return;
    }
    TNamedKey key = LetterKey(final);
    int shift = ShiftOfModifier(n == 1 ? p[0] : 1);
    if (key == nkNone || shift < 0) return;
    if (altPrefix_) shift |= kbAltShift;
    EmitKey(CodeOf(key, static_cast<uint8_t>(shift)), static_cast<uint8_t>(shift));
}

void InputDecoder::InLinuxFKey(uint8_t byte) {
    // One byte decides: 'C' is F3, and a printable byte outside 'A' to 'E' is dropped.
    state_ = TState::Ground;
    if (byte == kEscByte || IsControl(byte) || byte >= 0x80) {
        Ground(byte);
    } else if (byte >= 'A' && byte <= 'E') {
        uint8_t shift = altPrefix_ ? kbAltShift : 0;
        EmitKey(CodeOf(static_cast<TNamedKey>(nkF1 + (byte - 'A')), shift), shift);
    }
}

void InputDecoder::InX10Mouse(uint8_t byte) {
    // Every byte is taken as it is, control bytes and ESC included, because here they are data.
    // Each is sent with 32 added, and positions also count from 1, hence 33 below.
    mouseBytes_[mouseLength_++] = byte;
    if (mouseLength_ < mouseBytes_.size()) return;
    state_ = TState::Ground;
    EmitMouse(mouseBytes_[0] - 32, mouseBytes_[1] - 33, mouseBytes_[2] - 33, false, false);
}

void InputDecoder::EmitCharacter(char32_t codePoint) {
    std::optional<uint8_t> byte;
    if (map_ != nullptr)
        byte = map_(codePoint);
    else if (codePoint < 0x80)
        byte = static_cast<uint8_t>(codePoint);
    // The picture glyphs of the control bytes cannot be typed as characters.
    if (!byte || IsControl(*byte)) return;
    // Beyond ASCII a character has no key of its own: scan code 0.
    EmitKey(*byte < 0x80 ? KeyCodeOfChar(*byte) : *byte, 0);
}

void InputDecoder::EmitControl(uint8_t byte) {
    if (byte == 0) return;  // Ctrl-Space has no key code
    // These four bytes have keys of their own and are reported without Ctrl, although Ctrl with a
    // letter sends some of them too. The others can only come with Ctrl: byte 3 is Ctrl-C.
    bool plainKey = byte == '\b' || byte == '\t' || byte == '\r' || byte == 0x7F;
    EmitKey(KeyCodeOfChar(byte), plainKey ? 0 : kbCtrlShift);
}

void InputDecoder::EmitAltChar(uint8_t byte) {
    char c = static_cast<char>(byte);
    uint16_t code = 0;
    if (c == ' ') {
        code = kbAltSpace;
    } else if (uint8_t scan = ScanCodeOf(c)) {
        // The digit row has Alt codes of its own (kbAlt1 ... kbAltEqual).
        if (scan >= 0x02 && scan <= 0x0D) scan = static_cast<uint8_t>(scan + 0x76);
        // The digit row moves up by 0x76, from 0x02 to 0x78 and from 0x0D to 0x83, so '3' with
        // scan code 0x04 gives 0x7A00. Letters keep their scan code: 'x' gives 0x2D00.
        code = static_cast<uint16_t>(scan << 8);
    }
    if (code == 0) return;
    EmitKey(code, NeedsShift(c) ? kbAltShift | kbLeftShift : kbAltShift);
}

void InputDecoder::EmitKey(uint16_t keyCode, uint8_t shiftState) {
    TDriverEvent event;
    event.kind = TDriverEventKind::Key;
    event.keyCode = keyCode;
    event.shiftState = shiftState;
    Push(event);
}

void InputDecoder::EmitMouse(int code, int x, int y, bool sgrRelease, bool sgr) {
    if (code < 0 || code > 255 || x < 0 || y < 0) return;
    if (code & 128) return;  // buttons 8 to 11
    TDriverEvent event;
    event.x = x;
    event.y = y;
    if (code & 4) event.shiftState |= kbLeftShift;
    if (code & 8) event.shiftState |= kbAltShift;
    if (code & 16) event.shiftState |= kbCtrlShift;
    int low = code & 3;
    // Must be tested before the rest, as the low bits mean a direction here and would otherwise
    // pass for buttons: 64 is up (-1), 65 down (1).
    if (code & 64) {
        if (sgrRelease || low > 1) return;  // wheel releases, sideways wheel
        event.kind = TDriverEventKind::MouseWheel;
        event.wheel = low == 0 ? -1 : 1;
        event.buttons = heldButtons_;
        Push(event);
        return;
    }
    if (code & 32) {
        // A drag names its button, so one whose press was not seen is counted as held from now on.
        if (low != 3) heldButtons_ |= ButtonBit(low);
        if (heldButtons_ == 0) return;  // moves without a button are not reported
        event.kind = TDriverEventKind::MouseMove;
        event.buttons = heldButtons_;
        Push(event);
        return;
    }
    if (low == 3) {
        // In this form a release names its button, so the value 3 without motion says nothing
        // usable.
        if (sgr) return;
        // X10 says only that the buttons went up: release each one held.
        for (uint8_t bit : {mbLeftButton, mbRightButton, mbMiddleButton}) {
            if (!(heldButtons_ & bit)) continue;
            heldButtons_ &= static_cast<uint8_t>(~bit);
            event.kind = TDriverEventKind::MouseUp;
            event.button = bit;
            event.buttons = heldButtons_;
            Push(event);
        }
        return;
    }
    uint8_t bit = ButtonBit(low);
    if (sgrRelease) {
        // Changed before it is copied into the event, so that buttons holds the state afterwards:
        // without the released button here, with the new one after a press.
        heldButtons_ &= static_cast<uint8_t>(~bit);
        event.kind = TDriverEventKind::MouseUp;
    } else {
        heldButtons_ |= bit;
        event.kind = TDriverEventKind::MouseDown;
    }
    event.button = bit;
    event.buttons = heldButtons_;
    Push(event);
}

// Adds at the tail of the ring. When it is full the new event is lost and the older ones stay,
// though heldButtons_ has already changed by then.
void InputDecoder::Push(const TDriverEvent& event) {
    if (queued_ == kQueueCapacity) return;  // the caller stopped taking events
    queue_[(head_ + queued_) % kQueueCapacity] = event;
    ++queued_;
}

}  // namespace term
