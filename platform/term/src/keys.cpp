/*
 * Translates between characters and 16-bit key codes, which hold a scan code in the high byte and
 * the character, or 0 for Alt letters, in the low byte. Letters share kLetterScan, indexed by
 * letter to make a code and searched by value in GetAltChar; digits and punctuation go through
 * ranges and a switch. The functions keep no state.
 */
#include "term/keys.h"

namespace {

// Scan codes of the letter keys, 'A' to 'Z'.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
unsigned char AsciiUpper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

// Both characters of a key give the same code, as on a US keyboard: '1' and '!' are both 0x02.
// Digits 1 to 9 run on from 0x02, so '5' is 0x06, while '0' comes after '9' and needs its own
// case. A character not found gives 0.
uint8_t ScanCodeOf(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (IsAsciiLetter(u)) return kLetterScan[AsciiUpper(u) - 'A'];
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x02 + (c - '1'));
    switch (c) {
        case '0':
        case ')':
            return 0x0B;
        case '!':
            return 0x02;
        case '@':
            return 0x03;
        case '#':
            return 0x04;
        case '$':
            return 0x05;
        case '%':
            return 0x06;
        case '^':
            return 0x07;
        case '&':
            return 0x08;
        case '*':
            return 0x09;
        case '(':
            return 0x0A;
        case '-':
        case '_':
            return 0x0C;
        case '=':
        case '+':
            return 0x0D;
        case '[':
        case '{':
            return 0x1A;
        case ']':
        case '}':
            return 0x1B;
        case ';':
        case ':':
            return 0x27;
        case '\'':
        case '"':
            return 0x28;
        case '`':
        case '~':
            return 0x29;
        case '\\':
        case '|':
            return 0x2B;
        case ',':
        case '<':
            return 0x33;
        case '.':
        case '>':
            return 0x34;
        case '/':
        case '?':
            return 0x35;
        case ' ':
            return 0x39;
        default:
            return 0;
    }
}

uint16_t KeyCodeOfChar(uint8_t c) {
    // These come first because most of them lie inside the control range below: 0x09 would
    // otherwise come out as Ctrl-I.
    switch (c) {
        case 0x0D:
            return kbEnter;
        case 0x0A:
            return kbCtrlEnter;
        case 0x09:
            return kbTab;
        case 0x08:
            return kbBack;
        case 0x7F:
            return kbBack;
        case 0x1B:
            return kbEsc;
        default:
            break;
    }
    // A control byte is turned back into its letter: 3 becomes 'c', which gives 0x2E03.
    if (c >= 1 && c <= 26) return GetCtrlCode(static_cast<char>('a' + c - 1));
    // 'a' gives 0x1E61; a byte with no scan code, such as one above 0x7F, keeps a zero high byte.
    return static_cast<uint16_t>((ScanCodeOf(static_cast<char>(c)) << 8) | c);
}

uint16_t GetAltCode(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (IsAsciiLetter(u)) return static_cast<uint16_t>(kLetterScan[AsciiUpper(u) - 'A'] << 8);
    if (c >= '1' && c <= '9') return static_cast<uint16_t>(kbAlt1 + ((c - '1') << 8));
    if (c == '0') return kbAlt0;
    return 0;
}

// Undoes GetAltCode, except that letters come back in upper case: 'q' gives 0x1000, and that gives
// 'Q'. A code with a nonzero low byte carries a character and is turned away at once.
char GetAltChar(uint16_t keyCode) {
    if ((keyCode & 0xFF) != 0) return 0;
    uint8_t scan = static_cast<uint8_t>(keyCode >> 8);
    for (int i = 0; i < 26; ++i)
        if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
    // Eight steps of 0x0100 lead from '1' to '9'.
    if (keyCode >= kbAlt1 && keyCode <= kbAlt1 + 0x0800)
        return static_cast<char>('1' + ((keyCode - kbAlt1) >> 8));
    if (keyCode == kbAlt0) return '0';
    return 0;
}

uint16_t GetCtrlCode(char letter) {
    unsigned char u = AsciiUpper(static_cast<unsigned char>(letter));
    if (u < 'A' || u > 'Z') return 0;
    return static_cast<uint16_t>((kLetterScan[u - 'A'] << 8) | (u - 'A' + 1));
}
