// The one UTF-8 encoder and decoder: every length both ways, and the forms
// that are not characters refused.
#include "term/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, EachLengthEncodesAndDecodesBack) {
    const struct {
        char32_t codePoint;
        std::string bytes;
    } cases[] = {
        {U'A', "A"},
        {U'\u00E9', "\xC3\xA9"},
        {U'\u2591', "\xE2\x96\x91"},
        {U'\U0001F600', "\xF0\x9F\x98\x80"},
        {U'\u007F', "\x7F"},
        {U'\u0080', "\xC2\x80"},
        {U'\uFFFD', "\xEF\xBF\xBD"},
        {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        std::string encoded;
        term::AppendUtf8(encoded, c.codePoint);
        EXPECT_EQ(encoded, c.bytes) << static_cast<unsigned>(c.codePoint);
        size_t length = 0;
        // The bytes after the character must be left alone: C2 80 followed by "tail" has to give
        // length 2, not 6.
        EXPECT_EQ(term::DecodeUtf8(c.bytes + "tail", length), c.codePoint);
        EXPECT_EQ(length, c.bytes.size());
    }
}

TEST(Utf8, WhatIsNoCharacterIsRefusedOneByteAtATime) {
    // Among these are a lone continuation byte, overlong slashes (C0 AF, E0 80 AF), the surrogate
    // U+D800, a value just past U+10FFFF and sequences cut short.
    for (const std::string bad : {"\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                  "\xF4\x90\x80\x80", "\xE2\x96", "\xC3(", "\xFF", ""}) {
        size_t length = 0;
        EXPECT_FALSE(term::DecodeUtf8(bad, length)) << bad.size();
        // A failed decode still reports one byte, so a loop can step past it; the empty string
        // does too, so the caller must check for the end.
        EXPECT_EQ(length, 1u);
    }
}

}  // namespace
