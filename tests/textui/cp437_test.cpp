#include "textui/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

bool IsControlCodePoint(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

TEST(Cp437, EveryGlyphIsPrintableAndDistinct) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        char32_t glyph = Cp437Glyph(static_cast<uint8_t>(b));
        EXPECT_FALSE(IsControlCodePoint(glyph)) << "byte " << b;
        // Byte 0 shows as a space, the same glyph as 0x20, so it is left out of the check for
        // repeats. Byte 0xFF passes because its no-break space, U+00A0, is a different code point.
        if (b != 0) {
            EXPECT_TRUE(seen.insert(glyph).second) << "byte " << b << " repeats a glyph";
        }
    }
    EXPECT_EQ(Cp437Glyph(0x00), U' ');
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        uint8_t byte;
        char32_t glyph;
    } cases[] = {{0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x0D, U'♪'},     {0x10, U'►'},
                 {0x1F, U'▼'}, {0x7F, U'⌂'}, {0x41, U'A'}, {0x80, U'Ç'},     {0xB0, U'░'},
                 {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xDB, U'█'},     {0xE1, U'ß'},
                 {0xE6, U'µ'}, {0xFB, U'√'}, {0xFE, U'■'}, {0xFF, U'\u00A0'}};
    for (const auto& c : cases) EXPECT_EQ(Cp437Glyph(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, UnicodeRoundTripsToTheSameByte) {
    // Starts at 1 because byte 0 cannot round-trip: its glyph is a space, which maps back to 0x20.
    for (int b = 1; b < 256; ++b) {
        auto byte = Cp437FromUnicode(Cp437Glyph(static_cast<uint8_t>(b)));
        ASSERT_TRUE(byte.has_value()) << "byte " << b;
        EXPECT_EQ(*byte, b);
    }
    EXPECT_EQ(Cp437FromUnicode(U' '), 0x20);
    EXPECT_EQ(Cp437FromUnicode(U'β'), 0xE1);  // typed for the sharp s
    // This is the Greek letter mu, a different code point from the micro sign that 0xE6 gives, so
    // the reverse mapping accepts both.
    EXPECT_EQ(Cp437FromUnicode(U'μ'), 0xE6);
    EXPECT_FALSE(Cp437FromUnicode(U'€').has_value());
    EXPECT_FALSE(Cp437FromUnicode(U'😀').has_value());
    EXPECT_FALSE(Cp437FromUnicode(0).has_value());
}

TEST(Cp437, LookAlikesArePrintableAscii) {
    for (int b = 0; b < 256; ++b) {
        char c = Cp437LookAlike(static_cast<uint8_t>(b));
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << b;
        // Printable ASCII must stand for itself; 0x7F is excluded because its glyph is a house.
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(c, b);
        }
    }
    struct Case {
        uint8_t byte;
        char lookAlike;
    } cases[] = {{0x00, ' '}, {0xC4, '-'}, {0xCD, '='}, {0xB3, '|'}, {0xBA, '|'},
                 {0xDA, '+'}, {0xC5, '+'}, {0xDB, '#'}, {0x80, 'C'}, {0x82, 'e'},
                 {0x9A, 'U'}, {0x10, '>'}, {0x18, '^'}, {0xFF, ' '}};
    for (const auto& c : cases) EXPECT_EQ(Cp437LookAlike(c.byte), c.lookAlike) << int(c.byte);
}
