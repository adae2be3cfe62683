#include "visible_name.h"

#include <cstddef>

namespace {
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 character at `at` (overlong forms,
// surrogates and code points above U+10FFFF excluded), or 0.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i))) return 0;
    }
    return length;
}

// The code point of the valid UTF-8 character of that length at `at`.
char32_t CodePoint(std::string_view text, size_t at, size_t length) {
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(text[at]) & kLeadBits[length];
    for (size_t i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return c;
}

// The C1 controls, and the marks, embeddings, overrides and isolates that
// turn the order of the text around them (after a U+202E the rest of the
// line shows backwards).
bool IsControlCharacter(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendOctal(std::string& out, unsigned char c) {
    out += '\\';
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
}

void AppendControl(std::string& out, unsigned char c) {
    static constexpr std::string_view kLetters = "abtnvfr";  // 7 to 13
    if (c >= 7 && c <= 13) {
        out += '\\';
        out += kLetters[c - 7];
    } else {
        AppendOctal(out, c);
    }
}
}  // namespace

std::string VisibleName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    size_t at = 0;
    while (at < name.size()) {
        const auto c = static_cast<unsigned char>(name[at]);
        if (c < 0x20 || c == 0x7F) {
            AppendControl(shown, c);
            ++at;
            continue;
        }
        if (c < 0x80) {
            shown += static_cast<char>(c);
            ++at;
            continue;
        }
        const size_t length = Utf8Length(name, at);
        if (length == 0) {
            AppendOctal(shown, c);
            ++at;
            continue;
        }
        if (IsControlCharacter(CodePoint(name, at, length))) {
            for (size_t i = 0; i < length; ++i)
                AppendOctal(shown, static_cast<unsigned char>(name[at + i]));
        } else {
            shown.append(name.substr(at, length));
        }
        at += length;
    }
    return shown;
}
