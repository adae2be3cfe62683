/*
 * Turns single code points into UTF-8 bytes and back. Encoding chooses one to four bytes by the
 * size of the value and relies on the caller for a valid code point. Decoding takes one sequence
 * from the front of the text and refuses a malformed one.
 */
#include "term/utf8.h"

#include <cstdint>

namespace term {

// The buffer needs room for four bytes; no terminator is written. 0x20AC takes the three-byte
// branch and gives E2 82 AC.
size_t EncodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    char bytes[4];
    text.append(bytes, EncodeUtf8(codePoint, bytes));
}

std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& length) {
    // Stays 1 on every failure, empty text included.
    length = 1;
    if (text.empty()) return std::nullopt;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return lead;
    size_t more;
    char32_t c;
    char32_t smallest;
    if ((lead & 0xE0) == 0xC0) {
        more = 1, c = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, c = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, c = lead & 0x07u, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() <= more) return std::nullopt;
    for (size_t i = 1; i <= more; ++i) {
        const uint8_t b = byte(i);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3Fu);
    }
    // Refuses a value spelled with more bytes than it needs: C0 80 yields 0, below the smallest
    // two-byte value 0x80.
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    length = more + 1;
    return c;
}

}  // namespace term
