/*
 * Checks how characters map to 16-bit key codes and, for Alt keys, back again.
 */
#include "term/keys.h"

#include <gtest/gtest.h>

TEST(Keys, AltCodesOfLettersAndDigitsRoundTrip) {
    struct Case {
        char c;
        uint16_t code;
    } cases[] = {{'x', kbAltX}, {'X', kbAltX}, {'o', kbAltO}, {'f', kbAltF},
                 {'p', kbAltP}, {'1', kbAlt1}, {'9', 0x8000}, {'0', kbAlt0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetAltCode(c.c), c.code) << c.c;
        // Case is lost on the way: 'x' and 'X' share kbAltX, which comes back as 'X'.
        EXPECT_EQ(GetAltChar(c.code), static_cast<char>(std::toupper(c.c))) << c.c;
    }
    EXPECT_EQ(GetAltCode('-'), 0);
    EXPECT_EQ(GetAltChar(kbF1), 0);
    EXPECT_EQ(GetAltChar(0x1E61), 0);  // a plain 'a' is no Alt key
}

TEST(Keys, PlainCharactersCarryTheirScanCode) {
    EXPECT_EQ(KeyCodeOfChar('a'), 0x1E61);
    EXPECT_EQ(KeyCodeOfChar('\r'), kbEnter);
    EXPECT_EQ(KeyCodeOfChar(0x1B), kbEsc);
    EXPECT_EQ(KeyCodeOfChar(0x7F), kbBack);
    EXPECT_EQ(KeyCodeOfChar(0x03), 0x2E03);  // Ctrl-C
    // Only the low byte, the character itself, is pinned here; the scan code above it is left
    // open.
    EXPECT_EQ(KeyCodeOfChar(0xE9) & 0xFF, 0xE9);
}
