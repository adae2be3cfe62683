// The bytes libchafa's pictures are sent as: each output's escape
// sequence with the fitted size, the picture inside it, the 4:3 shape
// whatever cells it gets, and ASCII alone outside UTF-8.
#include "graphics/chafa_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "attribute_codes.h"
#include "graphics/palette.h"
#include "picture_quality.h"

namespace {

const std::vector<Rgb> kColours = {{0, 0, 0}, {255, 255, 255}, {170, 0, 0}, {0, 0, 170}};

// Four quarters in different colours with a white frame: a picture whose
// every part is easy to check at any scale, as large as a mode's screen,
// whose size bounds an image's.
Framebuffer TestScreen() {
    Framebuffer pixels(640, 400);
    for (int y = 0; y < 400; ++y) {
        pixels.HorizontalSpan(0, 319, y, y < 200 ? 0 : 3);
        pixels.HorizontalSpan(320, 639, y, y < 200 ? 2 : 1);
    }
    pixels.HorizontalSpan(0, 639, 0, 1);
    pixels.HorizontalSpan(0, 639, 399, 1);
    pixels.Line(0, 0, 0, 399, 1);
    pixels.Line(639, 0, 639, 399, 1);
    return pixels;
}

PictureRequest PixelRequest(PictureFormat format, int columns, int rows, int cell_width,
                            int cell_height) {
    PictureRequest request;
    request.format = format;
    request.space = {0, 0, columns, rows};
    request.cell_width = cell_width;
    request.cell_height = cell_height;
    return request;
}

std::string CursorTo(const PictureArea& area) {
    return "\x1b[" + std::to_string(area.top + 1) + ';' + std::to_string(area.left + 1) + 'H';
}

// A window of 600 x 420 pixels in 100 x 35 cells: the image is as high as
// the rows above the last allow, four thirds as wide, and the picture.
TEST(ChafaPictureTest, SixelIsADcsImageOfTheFittedSize) {
    const Framebuffer pixels = TestScreen();
    const RenderedPicture picture =
        RenderPicture(pixels, kColours, PixelRequest(PictureFormat::kSixel, 100, 35, 6, 12));
    EXPECT_EQ(picture.format, PictureFormat::kSixel);
    EXPECT_EQ(picture.pixel_width, 544);
    EXPECT_EQ(picture.pixel_height, 408);
    EXPECT_EQ(picture.area, (PictureArea{4, 0, 91, 34}));

    const std::string& bytes = picture.bytes;
    ASSERT_EQ(bytes.rfind(CursorTo(picture.area) + "\x1bP", 0), 0u) << bytes.substr(0, 20);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\x1b\\");
    const RgbImage image = DecodeSixelImage(bytes);
    ASSERT_EQ(image.width, 544);
    ASSERT_EQ(image.height, 408);
    EXPECT_LT(MeanAbsoluteError(image, ScaleScreen(pixels, kColours, 544, 408)), 2.0);
}

// 81 x 30 cells of 10 x 20 pixels: an 800 x 600 image, as a PNG file in
// base64 chunks of at most 4096 bytes, the first with the controls, each
// saying whether more follow.
TEST(ChafaPictureTest, KittyIsAnApcGraphicsPngOfTheFittedSize) {
    const Framebuffer pixels = TestScreen();
    const RenderedPicture picture =
        RenderPicture(pixels, kColours, PixelRequest(PictureFormat::kKitty, 81, 30, 10, 20));
    EXPECT_EQ(picture.format, PictureFormat::kKitty);
    EXPECT_EQ(picture.pixel_width, 800);
    EXPECT_EQ(picture.pixel_height, 600);
    EXPECT_EQ(picture.area, (PictureArea{0, 0, 80, 30}));

    const std::string cursor = CursorTo(picture.area);
    ASSERT_EQ(picture.bytes.rfind(cursor + "\x1b_G", 0), 0u);
    const KittyImage kitty =
        DecodeKittyImage(std::string_view(picture.bytes).substr(cursor.size()));
    EXPECT_NE(kitty.control.find("a=T"), std::string::npos) << kitty.control;
    EXPECT_NE(kitty.control.find("f=100"), std::string::npos) << "a PNG file: " << kitty.control;
    EXPECT_EQ(kitty.control.find("c="), std::string::npos)
        << "shown at its own size, not stretched";
    EXPECT_NE(kitty.control.find("q=2"), std::string::npos) << "no answers into the keyboard input";
    EXPECT_EQ(kitty.length, picture.bytes.size() - cursor.size()) << "nothing after the image";
    const RgbImage& image = kitty.image;
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    EXPECT_EQ(image.At(200, 150), kColours[0]);
    EXPECT_EQ(image.At(600, 150), kColours[2]);
    EXPECT_EQ(image.At(200, 450), kColours[3]);
    EXPECT_EQ(image.At(600, 450), kColours[1]);
    EXPECT_EQ(image.At(400, 0), kColours[1]) << "the frame, one pixel thin, is kept";
}

TEST(ChafaPictureTest, Iterm2IsAnOscFileSequenceOfAPngOverTheFittedCells) {
    const RenderedPicture picture =
        RenderPicture(TestScreen(), kColours, PixelRequest(PictureFormat::kIterm2, 120, 40, 9, 18));
    EXPECT_EQ(picture.format, PictureFormat::kIterm2);
    EXPECT_EQ(picture.pixel_height, 720);
    EXPECT_EQ(picture.pixel_width, 960);
    EXPECT_EQ(picture.area, (PictureArea{6, 0, 107, 40}));

    const std::string start = CursorTo(picture.area) +
                              "\x1b]1337;File=inline=1;width=960px;height=720px;"
                              "preserveAspectRatio=1:";
    ASSERT_EQ(picture.bytes.rfind(start, 0), 0u) << picture.bytes.substr(0, 100);
    ASSERT_EQ(picture.bytes.back(), '\a');
    const RgbImage image =
        DecodePng(DecodeBase64(std::string_view(picture.bytes)
                                   .substr(start.size())
                                   .substr(0, picture.bytes.size() - start.size() - 1)));
    EXPECT_EQ(image.width, 960);
    EXPECT_EQ(image.height, 720);
    EXPECT_EQ(image.At(700, 500), kColours[1]);
    EXPECT_EQ(image.At(100, 100), kColours[0]);
}

// Symbol cells in each colour depth: only that depth's codes, every
// character one whose block shape the cells can be drawn with, and the
// picture in them (16 colours drawn with xterm's, not the ones chafa
// matched against).
TEST(ChafaPictureTest, SymbolsUseTheColourCodesOfTheDepth) {
    struct Case {
        ColourDepth depth;
        std::vector<std::string> forbidden;
        double largest_error;
    };
    const Case cases[] = {{ColourDepth::kDirect, {"38;5;", "48;5;"}, 2.0},
                          {ColourDepth::k256, {"38;2;", "48;2;"}, 4.0},
                          {ColourDepth::k16, {"38;", "48;"}, 20.0}};
    const Framebuffer pixels = TestScreen();
    const RgbImage truth = ScaleScreen(pixels, kColours, 320, 240);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.depth));
        PictureRequest request;
        request.space = {2, 1, 40, 20};
        request.colours = c.depth;
        const RenderedPicture picture = RenderPicture(pixels, kColours, request);
        EXPECT_EQ(picture.format, PictureFormat::kSymbols);
        ASSERT_EQ(picture.area, (PictureArea{2, 3, 40, 15}));
        for (const std::string& code : c.forbidden)
            EXPECT_EQ(picture.bytes.find(code), std::string::npos) << code;
        const RgbImage drawn = DrawCells(picture.bytes, 2, 3, 40, 15, 8, 16);
        const double error = MeanAbsoluteError(drawn, truth);
        EXPECT_LT(error, c.largest_error);
    }
}

// Eight colours: none of the bright ones; none at all: the light parts in
// the terminal's own text colour, which the drawing back takes as 229 grey
// (the white frame, the ink on this black ground, kept a quarter cell
// thick).
TEST(ChafaPictureTest, EightColoursOrNoneSendOnlyTheCodesTheTerminalTakes) {
    const std::vector<Rgb> mono = {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}};
    const std::vector<Rgb> mono_as_drawn = {{0, 0, 0}, {229, 229, 229}, {0, 0, 0}, {0, 0, 0}};
    struct Case {
        ColourDepth depth;
        const std::vector<Rgb>* colours;
        const std::vector<Rgb>* drawn_as;
        bool (*allowed)(int);
        double largest_error;
    };
    const Case cases[] = {
        {ColourDepth::k8, &kColours, &kColours,
         [](int p) { return p == 0 || (p >= 30 && p <= 37) || (p >= 40 && p <= 47); }, 20.0},
        {ColourDepth::kNone, &mono, &mono_as_drawn, [](int p) { return p == 0; }, 8.0},
    };
    const Framebuffer pixels = TestScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.depth));
        PictureRequest request;
        request.space = {2, 1, 40, 20};
        request.colours = c.depth;
        const RenderedPicture picture = RenderPicture(pixels, *c.colours, request);
        ASSERT_EQ(picture.area, (PictureArea{2, 3, 40, 15}));
        for (const int p : AttributeParameters(picture.bytes)) EXPECT_TRUE(c.allowed(p)) << p;
        const RgbImage drawn = DrawCells(picture.bytes, 2, 3, 40, 15, 8, 16);
        EXPECT_LT(MeanAbsoluteError(drawn, ScaleScreen(pixels, *c.drawn_as, 320, 240)),
                  c.largest_error);
    }
}

TEST(ChafaPictureTest, OutsideUtf8OnlyAsciiIsSent) {
    PictureRequest request;
    request.space = {0, 0, 80, 24};
    request.utf8 = false;
    const RenderedPicture picture = RenderPicture(TestScreen(), kColours, request);
    ASSERT_FALSE(picture.bytes.empty());
    for (const char c : picture.bytes) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    // Every row starts where the area does.
    for (int row = 0; row < picture.area.rows; ++row) {
        const PictureArea line{picture.area.left, picture.area.top + row, 0, 0};
        EXPECT_NE(picture.bytes.find(CursorTo(line)), std::string::npos) << row;
    }
}

// Whatever the cells, the picture is the largest 4:3 one inside them (to
// a cell for symbols, a pixel for images), centred.
TEST(ChafaPictureTest, OddCellAreasKeepTheMonitorShape) {
    struct Case {
        PictureFormat format;
        int columns, rows, cell_width, cell_height;
    };
    const Case cases[] = {
        {PictureFormat::kSymbols, 81, 25, 0, 0},  {PictureFormat::kSymbols, 33, 77, 0, 0},
        {PictureFormat::kSymbols, 97, 31, 7, 15}, {PictureFormat::kSymbols, 1, 1, 0, 0},
        {PictureFormat::kSixel, 101, 37, 7, 15},  {PictureFormat::kSixel, 45, 99, 10, 21},
        {PictureFormat::kKitty, 133, 41, 9, 19},  {PictureFormat::kKitty, 17, 60, 8, 16},
        {PictureFormat::kIterm2, 79, 23, 11, 23},
    };
    const Framebuffer pixels = TestScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.format)) + ": " + std::to_string(c.columns) +
                     "x" + std::to_string(c.rows));
        const RenderedPicture picture =
            RenderPicture(pixels, kColours,
                          PixelRequest(c.format, c.columns, c.rows, c.cell_width, c.cell_height));
        const PictureArea& area = picture.area;
        const int rows = c.format == PictureFormat::kSixel ? c.rows - 1 : c.rows;
        EXPECT_GE(area.left, 0);
        EXPECT_GE(area.top, 0);
        EXPECT_LE(area.left + area.columns, c.columns);
        EXPECT_LE(area.top + area.rows, rows);
        EXPECT_LE(std::abs(2 * area.left + area.columns - c.columns), 1) << "centred across";
        EXPECT_LE(std::abs(2 * area.top + area.rows - rows), 1) << "centred down";
        if (c.format == PictureFormat::kSymbols) {
            // Either dimension fills the space and the other is the nearest
            // whole number of cells to 4:3.
            const double aspect =
                c.cell_width > 0 ? static_cast<double>(c.cell_width) / c.cell_height : 0.5;
            const bool rows_fill = area.rows == c.rows &&
                                   std::abs(area.columns - area.rows * 4.0 / 3.0 / aspect) <= 0.5;
            const bool columns_fill =
                area.columns == c.columns &&
                std::abs(area.rows - area.columns * aspect * 3.0 / 4.0) <= 0.5;
            const bool whole_space = area.columns == c.columns && area.rows == c.rows;
            EXPECT_TRUE(rows_fill || columns_fill || whole_space)
                << area.columns << "x" << area.rows;
        } else {
            EXPECT_LE(std::abs(picture.pixel_width * 3 - picture.pixel_height * 4), 2);
            // A sixel image is whole bands of six rows (and eight columns).
            const int step_down = c.format == PictureFormat::kSixel ? 6 : 1;
            const int step_across = c.format == PictureFormat::kSixel ? 8 : 1;
            EXPECT_TRUE(picture.pixel_width + step_across > c.columns * c.cell_width ||
                        picture.pixel_height + step_down > rows * c.cell_height)
                << "as large as fits";
            EXPECT_EQ(area.columns, (picture.pixel_width + c.cell_width - 1) / c.cell_width);
            EXPECT_EQ(area.rows, (picture.pixel_height + c.cell_height - 1) / c.cell_height);
        }
        if (c.format == PictureFormat::kSixel) {
            const RgbImage image = DecodeSixelImage(picture.bytes);
            EXPECT_EQ(image.width, picture.pixel_width);
            EXPECT_EQ(image.height, picture.pixel_height);
        }
    }
}

TEST(ChafaPictureTest, PixelFormatsWithoutCellPixelsFallBackToSymbols) {
    const Framebuffer pixels = TestScreen();
    for (const PictureFormat format :
         {PictureFormat::kSixel, PictureFormat::kKitty, PictureFormat::kIterm2}) {
        const RenderedPicture picture =
            RenderPicture(pixels, kColours, PixelRequest(format, 80, 24, 0, 0));
        EXPECT_EQ(picture.format, PictureFormat::kSymbols);
        EXPECT_EQ(picture.area, (PictureArea{8, 0, 64, 24}));
        EXPECT_EQ(picture.pixel_width, 0);
        EXPECT_EQ(picture.bytes.find("\x1bP"), std::string::npos);
    }
}

TEST(ChafaPictureTest, TheSameRequestGivesTheSameBytes) {
    const Framebuffer pixels = TestScreen();
    for (const PictureFormat format : {PictureFormat::kSymbols, PictureFormat::kSixel}) {
        const PictureRequest request = PixelRequest(format, 120, 40, 8, 16);
        EXPECT_EQ(RenderPicture(pixels, kColours, request).bytes,
                  RenderPicture(pixels, kColours, request).bytes);
    }
}

TEST(ChafaPictureTest, NothingToShowGivesNoBytes) {
    PictureRequest no_cells;
    EXPECT_TRUE(RenderPicture(TestScreen(), kColours, no_cells).bytes.empty());
    PictureRequest request;
    request.space = {0, 0, 80, 24};
    EXPECT_TRUE(RenderPicture(Framebuffer(0, 0), kColours, request).bytes.empty());
    EXPECT_TRUE(RenderPicture(TestScreen(), {}, request).bytes.empty());
}

}  // namespace
