// The screen made smaller without losing a stroke: a line one pixel thin
// reaches every size, and each cell of a reduced screen is rounded to a
// shape a block symbol draws without giving up its ink.
#include "graphics/stroke_reduction.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

const std::vector<Rgb> kColours = {{255, 255, 255}, {0, 0, 0}, {170, 0, 0}};

TEST(StrokeReduction, TheGroundIsTheColourMostPixelsHave) {
    Framebuffer pixels(10, 10);
    pixels.Fill(1);
    for (int y = 0; y < 10; ++y) pixels.HorizontalSpan(0, 5, y, y < 5 ? 0 : 2);
    EXPECT_EQ(GroundValue(pixels, kColours), 1);
    // Values of one colour count together: 3 and 0 are both white.
    const std::vector<Rgb> twice = {{255, 255, 255}, {0, 0, 0}, {170, 0, 0}, {255, 255, 255}};
    for (int y = 0; y < 10; ++y) pixels.HorizontalSpan(6, 9, y, 3);
    const uint8_t ground = GroundValue(pixels, twice);
    EXPECT_TRUE(ground == 0 || ground == 3) << int{ground};
}

// One-pixel lines across, down and aslant, at every place, made smaller to
// sizes that do and do not divide the screen (and larger): each reaches
// every row (or column) of the picture it crosses, as thin as it can be,
// and nothing else is inked.
TEST(StrokeReduction, AOnePixelLineReachesEverySize) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{128, 96}, {214, 160}, {320, 240}, {7, 5}, {640, 350}, {1280, 700}};
    for (int at = 0; at < 350; at += 13) {
        Framebuffer across(640, 350), down(640, 350), aslant(640, 350);
        across.Line(0, at, 639, at, 1);
        down.Line(at, 0, at, 349, 1);
        aslant.Line(at, 0, at + 290, 349, 2);
        for (const Size& s : sizes) {
            SCOPED_TRACE(std::to_string(at) + " into " + std::to_string(s.width) + "x" +
                         std::to_string(s.height));
            const Framebuffer a = ReduceKeepingInk(across, kColours, 0, s.width, s.height);
            const Framebuffer d = ReduceKeepingInk(down, kColours, 0, s.width, s.height);
            const Framebuffer l = ReduceKeepingInk(aslant, kColours, 0, s.width, s.height);
            int a_rows = 0, d_columns = 0;
            for (int y = 0; y < s.height; ++y) {
                int a_count = 0, l_count = 0;
                for (int x = 0; x < s.width; ++x) {
                    a_count += a.At(x, y) == 1;
                    l_count += l.At(x, y) == 2;
                    EXPECT_NE(l.At(x, y), 1);
                }
                EXPECT_TRUE(a_count == 0 || a_count == s.width) << "row " << y;
                a_rows += a_count > 0;
                EXPECT_GE(l_count, 1) << "the slanted line in row " << y;
            }
            for (int x = 0; x < s.width; ++x) {
                int count = 0;
                for (int y = 0; y < s.height; ++y) count += d.At(x, y) == 1;
                EXPECT_TRUE(count == 0 || count == s.height) << "column " << x;
                d_columns += count > 0;
            }
            // Shrinking, one row (or column): the one that holds the line's
            // centre; growing, the rows the line's pixel covers.
            EXPECT_EQ(a_rows, s.height < 350 ? 1 : (s.height + 349) / 350) << "rows";
            EXPECT_EQ(d_columns, s.width < 640 ? 1 : (s.width + 639) / 640) << "columns";
        }
    }
}

// Every cell of 2 x 4 pixels: rounded, it is a shape of the block symbols
// (a set of quadrants, or a top or bottom quarter and their opposites),
// the one that changes the fewest pixels, and of those the one that gives
// up the least ink; added ink takes the cell's ink.
TEST(StrokeReduction, CellsAreRoundedToTheNearestBlockShapeKeepingInk) {
    auto is_block_shape = [](unsigned shape) {
        auto pair = [&](int column, int top) {
            return (shape >> (top * 2 + column) & 1) == (shape >> ((top + 1) * 2 + column) & 1);
        };
        const bool quadrants = pair(0, 0) && pair(1, 0) && pair(0, 2) && pair(1, 2);
        return quadrants || shape == 0x03 || shape == 0xC0 || shape == 0xFC || shape == 0x3F;
    };
    auto lost = [](unsigned from, unsigned to) { return std::popcount(from & ~to & 0xFFu); };
    Framebuffer cells(2 * 256, 4);
    for (unsigned shape = 0; shape < 256; ++shape)
        for (int bit = 0; bit < 8; ++bit)
            cells.Plot(static_cast<int>(shape) * 2 + bit % 2, bit / 2, shape >> bit & 1 ? 2 : 0);
    RoundToBlockShapes(cells, kColours, 0);
    std::vector<unsigned> rounded(256);
    for (unsigned shape = 0; shape < 256; ++shape) {
        SCOPED_TRACE(shape);
        for (int bit = 0; bit < 8; ++bit) {
            const uint8_t value = cells.At(static_cast<int>(shape) * 2 + bit % 2, bit / 2);
            EXPECT_TRUE(value == 0 || value == 2) << int{value};
            if (value == 2) rounded[shape] |= 1u << bit;
        }
        const unsigned r = rounded[shape];
        EXPECT_TRUE(is_block_shape(r)) << r;
        for (unsigned other = 0; other < 256; ++other) {
            if (!is_block_shape(other)) continue;
            const int cost = lost(shape, r) + lost(r, shape);
            const int other_cost = lost(shape, other) + lost(other, shape);
            EXPECT_LE(cost, other_cost) << other;
            if (cost == other_cost) {
                EXPECT_LE(lost(shape, r), lost(shape, other)) << other;
            }
        }
    }
    // A line along a middle quarter is kept, with the quarter between it
    // and the cell's edge.
    EXPECT_EQ(rounded[0x0C], 0x0Fu);
    EXPECT_EQ(rounded[0x30], 0xF0u);
}

}  // namespace
