// The picture on the terminal: sixel images and quadrant cells, read back
// by small decoders of their own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "graphics/framebuffer.h"
#include "graphics/quadrant_encoder.h"
#include "graphics/sixel_encoder.h"
#include "graphics/terminal_picture.h"

namespace {

// Encodes small framebuffers as sixel data or quadrant characters, decodes the bytes again and
// compares the result with the source pixels. Both decoders read their numeric parameters with
// Numbers, which moves a shared position through the text. They also check the syntax as they go,
// so a malformed stream fails the test that called them. The last test looks only at the opening
// bytes of a complete picture, where the screen is cleared and the cursor placed.
struct SixelImage {
    int width = 0;
    int height = 0;
    std::map<int, Rgb> registers;  // colours as sent, percent scaled back
    std::vector<int> pixels;       // register, -1 where nothing was drawn
    int At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Reads a list separated by semicolons and leaves the position on the first character that is
// neither digit nor semicolon. The list starts with one zero, so it is never empty: "1;1;37;20"
// gives four values, ";5" gives 0 and 5, and no digits at all give a single 0.
std::vector<int> Numbers(const std::string& text, size_t& at) {
    std::vector<int> values{0};
    while (at < text.size() && (isdigit(static_cast<unsigned char>(text[at])) || text[at] == ';')) {
        if (text[at] == ';')
            values.push_back(0);
        else
            values.back() = values.back() * 10 + (text[at] - '0');
        ++at;
    }
    return values;
}

SixelImage DecodeSixel(const std::string& text) {
    SixelImage image;
    size_t at = text.find("\x1bP");
    EXPECT_NE(at, std::string::npos);
    // The search starts at the introducer, so a q earlier in the output cannot be taken for the
    // start of the sixel data.
    at = text.find('q', at) + 1;
    EXPECT_EQ(text[at], '"');
    ++at;
    const auto raster = Numbers(text, at);
    EXPECT_EQ(raster.size(), 4u);
    EXPECT_EQ(raster[0], 1) << "square pixels";
    EXPECT_EQ(raster[1], 1) << "square pixels";
    image.width = raster[2];
    image.height = raster[3];
    // Starting at -1 makes a pixel the encoder forgot differ from one drawn in register 0.
    image.pixels.assign(static_cast<size_t>(image.width * image.height), -1);
    int colour = 0;
    int x = 0;
    int band = 0;
    // The escape character begins the string terminator, so it ends the data.
    while (at < text.size() && text[at] != '\x1b') {
        const char c = text[at++];
        if (c == '#') {
            const auto values = Numbers(text, at);
            colour = values[0];
            // A lone number selects a register; five numbers also define its colour, as register,
            // colour space and three percentages.
            if (values.size() == 5) {
                auto level = [](int percent) {
                    // Adding 50 rounds to the nearest level: 33 percent gives (8415 + 50) / 100 =
                    // 84.
                    return static_cast<uint8_t>((percent * 255 + 50) / 100);
                };
                image.registers[colour] = {level(values[2]), level(values[3]), level(values[4])};
                EXPECT_EQ(values[1], 2) << "RGB colours";
            }
        } else if (c == '$') {
            // Returns to the left edge of the same band, so that another colour can be laid over
            // it.
            x = 0;
        } else if (c == '-') {
            x = 0;
            band += 6;
        } else {
            int repeat = 1;
            char sixel = c;
            // A repeat holds a count and then the character, so "!640~" stands for 640 full
            // columns.
            if (c == '!') {
                repeat = Numbers(text, at)[0];
                sixel = text[at++];
            }
            EXPECT_GE(sixel, '?');
            EXPECT_LE(sixel, '~');
            // The column advances even when no bit is set, which is how a colour skips pixels that
            // belong to others.
            for (int r = 0; r < repeat; ++r, ++x) {
                for (int bit = 0; bit < 6; ++bit) {
                    // Six bits above '?' give the six rows of a column, the lowest bit on top. '~'
                    // is 63 above '?', so it sets all six.
                    if (!(((sixel - '?') >> bit) & 1)) continue;
                    EXPECT_LT(x, image.width);
                    EXPECT_LT(band + bit, image.height);
                    // A failed EXPECT does not stop the test, so this guard keeps a bad stream
                    // from writing outside the vector. With 20 rows the last band starts at row 18
                    // and may set only its top two bits.
                    if (x < image.width && band + bit < image.height)
                        image.pixels[static_cast<size_t>((band + bit) * image.width + x)] = colour;
                }
            }
        }
    }
    // Nothing may follow the terminator.
    EXPECT_EQ(text.substr(at), "\x1b\\");
    return image;
}

Framebuffer Stripes(int width, int height) {
    Framebuffer pixels(width, height);
    // The left part has whole rows of one colour, good for runs, and the right part changes every
    // five pixels. Index 3 occurs only on the right, and with it all four colours are in use.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.Plot(x, y, static_cast<uint8_t>(x < width / 2 ? (y % 3) : ((x / 5 + y) % 4)));
    return pixels;
}

const std::vector<Rgb> kColours = {{0, 0, 0}, {255, 255, 255}, {170, 0, 0}, {0, 85, 170}};

TEST(SixelEncoder, TheImageDecodesToTheScreen) {
    const Framebuffer pixels = Stripes(37, 20);  // neither a multiple of six rows
    std::string out;
    AppendSixelImage(pixels, kColours, 20, out);
    const SixelImage image = DecodeSixel(out);
    // Sizes are asserted first because At does not check its range.
    ASSERT_EQ(image.width, 37);
    ASSERT_EQ(image.height, 20);
    // Comparing the numbers directly requires each register to carry the same number as its
    // palette index.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 37; ++x) ASSERT_EQ(image.At(x, y), pixels.At(x, y)) << x << "," << y;
    ASSERT_EQ(image.registers.size(), 4u);
    // Sixel colours are percentages: within a step of 2.55.
    for (size_t i = 0; i < kColours.size(); ++i) {
        const Rgb sent = image.registers.at(static_cast<int>(i));
        // For example, 170 is sent as 67 percent and comes back as 171.
        EXPECT_NEAR(sent.r, kColours[i].r, 2) << i;
        EXPECT_NEAR(sent.g, kColours[i].g, 2) << i;
        EXPECT_NEAR(sent.b, kColours[i].b, 2) << i;
    }
}

TEST(SixelEncoder, RowsAreRepeatedEvenlyToTheShownHeightAndRunsAreCoded) {
    Framebuffer pixels(640, 350);
    for (int y = 0; y < 350; ++y) pixels.HorizontalSpan(0, 639, y, static_cast<uint8_t>(y % 2));
    std::string out;
    AppendSixelImage(pixels, kColours, 480, out);
    const SixelImage image = DecodeSixel(out);
    ASSERT_EQ(image.height, 480);
    // Rows 0 and 1 both show source row 0, row 2 shows row 1 and row 3 shows row 2. One column is
    // enough, since every source row has a single colour.
    for (int y = 0; y < 480; ++y) ASSERT_EQ(image.At(100, y), (y * 350 / 480) % 2) << y;
    EXPECT_NE(out.find("!640"), std::string::npos) << "whole rows as one repeat";
    // 480 rows make 80 bands, which leaves fewer than 50 bytes a band.
    EXPECT_LT(out.size(), 4000u);
}

// A decoded cell: its character and the colours in force when it came.
struct Cell {
    std::string glyph;
    Rgb fg, bg;
};

struct CellScreen {
    std::map<std::pair<int, int>, Cell> cells;  // (column, row), 0-based
    int colour_codes = 0;
};

// Plays the text like a terminal: colours stay in force until replaced, and each character moves
// one column to the right. The row changes only through a cursor move. A cell written twice keeps
// the later character.
CellScreen DecodeCells(const std::string& text) {
    CellScreen screen;
    int column = 0;
    int row = 0;
    Rgb fg, bg;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\x1b') {
            EXPECT_EQ(text[at + 1], '[');
            at += 2;
            const auto values = Numbers(text, at);
            const char final_byte = text[at++];
            if (final_byte == 'H') {
                // The sequence gives row before column, both counted from 1: "2;3H" is row 1,
                // column 2 here.
                row = values[0] - 1;
                column = values.size() > 1 ? values[1] - 1 : 0;
            } else if (final_byte == 'm' && values.size() == 5 && values[1] == 2) {
                const Rgb colour{static_cast<uint8_t>(values[2]), static_cast<uint8_t>(values[3]),
                                 static_cast<uint8_t>(values[4])};
                (values[0] == 38 ? fg : bg) = colour;
                ++screen.colour_codes;
            }
            continue;
        }
        // Block elements take three bytes in UTF-8 and the space takes one; no other lengths are
        // told apart.
        const size_t length = (static_cast<unsigned char>(text[at]) < 0x80) ? 1 : 3;
        screen.cells[{column, row}] = {text.substr(at, length), fg, bg};
        at += length;
        ++column;
    }
    return screen;
}

const std::string kUpperHalf = "\u2580";
const std::string kFull = "\u2588";

// What a cell shows in a quadrant (0 upper left, 1 upper right, 2 lower left, 3 lower right).
Rgb QuadrantColour(const Cell& cell, int quadrant) {
    // The order matters: a glyph's place in the list is its bit pattern, with bit 0 the upper left
    // quadrant. Place 3 sets bits 0 and 1, the upper half; place 15 is the full block.
    static const std::vector<std::string> glyphs = {
        " ",      "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
        "\u2597", "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", "\u2588"};
    const auto it = std::find(glyphs.begin(), glyphs.end(), cell.glyph);
    EXPECT_NE(it, glyphs.end()) << cell.glyph;
    const int pattern = static_cast<int>(it - glyphs.begin());
    return ((pattern >> quadrant) & 1) ? cell.fg : cell.bg;
}

TEST(QuadrantEncoder, EveryQuadrantShowsItsPixelsWhenNotScaled) {
    Framebuffer pixels(8, 6);
    // Only two colours are used, because a cell has just a foreground and a background to show its
    // four pixels with.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.Plot(x, y, static_cast<uint8_t>((x * 3 + y * 5) % 7 < 3));
    std::string out;
    AppendQuadrantImage(pixels, kColours, {2, 1, 4, 3}, CellColours::kTrueColour, out);
    const CellScreen screen = DecodeCells(out);
    ASSERT_EQ(screen.cells.size(), 12u);
    // Pixel (5, 3) lies in cell (2 + 2, 1 + 1) = (4, 2), in quadrant 1 * 2 + 1 = 3.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(QuadrantColour(screen.cells.at({2 + x / 2, 1 + y / 2}), (y % 2) * 2 + x % 2),
                      kColours[pixels.At(x, y)])
                << x << "," << y;
    // The closing reset keeps the last colours from spreading to text written afterwards.
    EXPECT_EQ(out.substr(out.size() - 4), "\x1b[0m");
}

TEST(QuadrantEncoder, ThinStrokesSurviveScalingDown) {
    // One-pixel lines on white, scaled down five and seven times.
    Framebuffer pixels(640, 350);
    // The fill has to come before the lines, or it would wipe them out.
    pixels.Fill(1);
    pixels.Line(101, 0, 101, 349, 0);   // vertical
    pixels.Line(0, 202, 639, 202, 0);   // horizontal
    pixels.Line(300, 10, 600, 330, 0);  // slanted
    std::string out;
    const CellArea area{0, 0, 64, 24};
    AppendQuadrantImage(pixels, kColours, area, CellColours::kTrueColour, out);
    const CellScreen screen = DecodeCells(out);
    // Takes quadrant coordinates, of which the 64 x 24 cells have 128 x 48.
    auto dark_at = [&](int sub_x, int sub_y) {
        return QuadrantColour(screen.cells.at({sub_x / 2, sub_y / 2}),
                              (sub_y % 2) * 2 + sub_x % 2) == kColours[0];
    };
    // 101 * 128 / 640 gives quadrant column 20, and 202 * 48 / 350 gives quadrant row 27.
    const int line_column = 101 * 128 / 640;
    const int line_row = 202 * 48 / 350;
    for (int sub_y = 0; sub_y < 48; sub_y += 5) EXPECT_TRUE(dark_at(line_column, sub_y)) << sub_y;
    for (int sub_x = 0; sub_x < 128; sub_x += 7) EXPECT_TRUE(dark_at(sub_x, line_row)) << sub_x;
    // The point (450, 170) is the middle of the slanted line and falls in quadrant (90, 23).
    EXPECT_TRUE(dark_at(450 * 128 / 640, 170 * 48 / 350)) << "the slanted line";
    EXPECT_FALSE(dark_at(10, 10)) << "white stays white";
    EXPECT_FALSE(dark_at(120, 40));
}

TEST(QuadrantEncoder, ColourCodesGoOutOnlyWhenTheColoursChange) {
    Framebuffer uniform(64, 48);
    uniform.Fill(2);
    std::string out;
    AppendQuadrantImage(uniform, kColours, {0, 0, 16, 12}, CellColours::kTrueColour, out);
    CellScreen screen = DecodeCells(out);
    EXPECT_EQ(screen.colour_codes, 1);
    EXPECT_EQ(screen.cells.size(), 16u * 12u);

    // Two colours alternating by halves: the cell can be drawn either way
    // round, so one foreground and one background code are enough.
    Framebuffer halves(64, 48);
    // A cell covers 64 / 16 = 4 by 48 / 12 = 4 pixels, just one block of this pattern, so
    // neighbouring cells are wholly colour 1 or wholly colour 3. Full blocks and spaces can show
    // both without a further code.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            halves.Plot(x, y, static_cast<uint8_t>((x / 4 + y / 4) % 2 ? 1 : 3));
    // The encoder appends, so codes of the first image would otherwise be counted again.
    out.clear();
    AppendQuadrantImage(halves, kColours, {0, 0, 16, 12}, CellColours::kTrueColour, out);
    screen = DecodeCells(out);
    EXPECT_EQ(screen.colour_codes, 2);
}

TEST(QuadrantEncoder, WithoutColoursLightPixelsAreDrawnAndNoCodesSent) {
    // Four by two pixels on two cells give each pixel a quadrant of its own.
    Framebuffer pixels(4, 2);
    pixels.HorizontalSpan(0, 1, 0, 1);  // white upper half of the first cell
    pixels.HorizontalSpan(2, 3, 0, 1);
    pixels.HorizontalSpan(2, 3, 1, 1);  // the second cell all white
    std::string out;
    AppendQuadrantImage(pixels, kColours, {0, 0, 2, 1}, CellColours::kNone, out);
    const CellScreen screen = DecodeCells(out);
    EXPECT_EQ(screen.colour_codes, 0);
    EXPECT_EQ(screen.cells.at({0, 0}).glyph, kUpperHalf);
    EXPECT_EQ(screen.cells.at({1, 0}).glyph, kFull);
}

TEST(TerminalPicture, ThePictureFollowsAClearedScreen) {
    Framebuffer pixels(640, 350);
    TerminalAbilities sixel;
    sixel.sixel = true;
    const std::string as_sixel =
        EncodePicture(pixels, kColours, sixel, {100, 40, 1000, 800}, CellColours::kTrueColour);
    // Searching backwards from position 0 tests for a prefix. The reset precedes the clearing
    // because many terminals clear with the background colour in force.
    EXPECT_EQ(as_sixel.rfind("\x1b[0m\x1b[H\x1b[2J\x1b[8;19H\x1bP", 0), 0u);
    // Without a pixel size for the window the picture falls back to cells, even though the
    // terminal can show sixel.
    const std::string as_cells =
        EncodePicture(pixels, kColours, sixel, {80, 24, 0, 0}, CellColours::kTrueColour);
    EXPECT_EQ(as_cells.rfind("\x1b[0m\x1b[H\x1b[2J\x1b[1;9H", 0), 0u);
    EXPECT_EQ(as_cells.find("\x1bP"), std::string::npos);
}

}  // namespace
