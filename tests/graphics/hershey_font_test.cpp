// Reading Hershey .jhf fonts into font data.
#include "hershey_font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Space, "!" as a bar and a dot, filler bars up to G, and an H drawn with
// 10 units of cap height.
std::string FontText() {
    std::string text = " 3199  1JZ\n 3214  5MWRFRT RRX\n";
    // '"' .. 'G': plain bars, so that 'H' lands on its character code.
    for (char c = '"'; c < 'H'; ++c) text += " 1000  3MWRMRW\n";
    text += " 2008  9H\\LMLW RXMXW RLRXR\n";
    return text;
}

TEST(HersheyFont, GlyphsBecomeStrokesFromTheLeftEdgeAndTheBaseline) {
    std::istringstream in(FontText());
    const auto font = ReadHersheyFont(in, "TEST");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, "TEST");
    EXPECT_EQ(font->first_char, ' ');
    ASSERT_EQ(font->glyphs.size(), static_cast<size_t>('H' - ' ' + 1));
    // H: from x -10 to 10, baseline at y 5 ('W'), capitals 10 high ('M').
    EXPECT_EQ(font->cap_height, 10);
    const StrokeGlyph& h = font->glyphs.back();
    EXPECT_EQ(h.advance, 20);
    ASSERT_EQ(h.strokes.size(), 3u);
    EXPECT_EQ(h.strokes[0], (std::vector<StrokePoint>{{4, -10}, {4, 0}}));
    EXPECT_EQ(h.strokes[1], (std::vector<StrokePoint>{{16, -10}, {16, 0}}));
    EXPECT_EQ(h.strokes[2], (std::vector<StrokePoint>{{4, -5}, {16, -5}}));
    // "!": a bar and a dot, the dot kept as a stroke of one point twice.
    const StrokeGlyph& bang = font->glyphs[1];
    EXPECT_EQ(bang.advance, 10);
    ASSERT_EQ(bang.strokes.size(), 2u);
    EXPECT_EQ(bang.strokes[0], (std::vector<StrokePoint>{{5, -17}, {5, -3}}));
    EXPECT_EQ(bang.strokes[1], (std::vector<StrokePoint>{{5, 1}, {5, 1}}));
    EXPECT_EQ(font->descent, 1);
}

TEST(HersheyFont, MalformedTextIsRefused) {
    const std::string good = FontText();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no capital H", " 3199  1JZ\n"},
        {"count larger than the data", " 3199  9JZ\n" + good.substr(11)},
        {"count not a number", " 3199 xxJZ\n" + good.substr(11)},
        {"right edge left of the left", " 3199  1ZJ\n" + good.substr(11)},
        {"control character in the data", " 3199  2JZ\x01R\n" + good.substr(11)},
    };
    for (const auto& [what, text] : cases) {
        std::istringstream in(text);
        EXPECT_FALSE(ReadHersheyFont(in, "TEST")) << what;
    }
}

TEST(HersheyFont, RomanTriplexConverts) {
    const char* path = std::getenv("HERSHEY_TRIPLEX");
    ASSERT_NE(path, nullptr);
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const auto font = ReadHersheyFont(in, "TRIP");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphs.size(), 96u);
    EXPECT_EQ(font->cap_height, 21);
    EXPECT_EQ(font->descent, 7);
    EXPECT_EQ(font->glyphs[static_cast<size_t>('H' - ' ')].advance, 24);
}

}  // namespace
