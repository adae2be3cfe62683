// UTF-8, the encoding of the terminal's text and of file names shown on it:
// one encoder and one decoder for every layer above.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace term {

// Writes the code point's bytes (1 to 4) to out and returns how many.
size_t EncodeUtf8(char32_t codePoint, char* out);

void AppendUtf8(std::string& text, char32_t codePoint);

// The code point of the well-formed character at the start of text and its
// length in bytes; none for a byte that does not begin one (a stray
// continuation, an overlong form, a surrogate, a character cut short, one
// beyond U+10FFFF), with length 1.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& length);

}  // namespace term
