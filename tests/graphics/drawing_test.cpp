// Filled polygons and image blocks.
#include <numeric>

#include "graphics/image_block.h"
#include "graphics/polygon_fill.h"
#include "graphics_test_support.h"

namespace {

// Checks polygon filling and image blocks, first on bare framebuffers and then through the library
// calls on a device in memory. The polygon tests draw into a Framebuffer and probe single pixels
// or count a value with CountValue. The block tests make pixel values with Sample, pack them with
// EncodeImageBlock, then decode them again or draw them with PutImageBlock. The fixture tests call
// Enter first, since the mode decides the number of planes, and read graphresult after each
// putimage because reading clears it.
int CountValue(const Framebuffer& pixels, uint8_t value) {
    int count = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        for (uint8_t v : pixels.Row(y)) count += v == value;
    return count;
}

TEST(PolygonFill, TheWholeScreenPolygonCoversEveryPixel) {
    for (auto [w, h] : {std::pair{640, 350}, std::pair{720, 348}, std::pair{640, 200}}) {
        Framebuffer pixels(w, h);
        const PointType corners[] = {{0, 0},
                                     {static_cast<int16_t>(w - 1), 0},
                                     {static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1)},
                                     {0, static_cast<int16_t>(h - 1)}};
        // The fill leaves out a polygon's lowest row, as the triangle test shows, so row h - 1
        // gets its pixels from the outline. The count reaches w * h, 224000 for 640x350, only with
        // both calls.
        FillPolygon(pixels, corners, 7);
        OutlinePolygon(pixels, corners, 7);
        EXPECT_EQ(CountValue(pixels, 7), w * h) << w << "x" << h;
    }
}

TEST(PolygonFill, ATriangleFillsItsInsideAndNothingElse) {
    Framebuffer pixels(40, 40);
    const PointType triangle[] = {{0, 0}, {30, 0}, {0, 30}};
    FillPolygon(pixels, triangle, 1);
    // The slanted edge belongs to the fill: in row 10 the pixels run from x = 0 to 20. Row 30
    // would hold just the corner (0, 30) and stays empty, hence y < 30.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(pixels.At(x, y), (x + y <= 30 && y < 30) ? 1 : 0) << x << "," << y;
}

TEST(PolygonFill, CrossingEdgesFollowTheEvenOddRuleAndClip) {
    Framebuffer pixels(20, 20);
    // A bow tie whose edges cross at (-10.5, 9.5), its left wing off the screen.
    const PointType bow_tie[] = {{-40, 0}, {19, 19}, {19, 0}, {-40, 19}};
    FillPolygon(pixels, bow_tie, 1);
    // Row 2 meets the edges at about x = -40, -33.8, 12.8 and 19. Taken in pairs, they leave 5
    // outside and 18 inside. In row 10 the last pair is about -9 to 19, which holds 0.
    EXPECT_EQ(pixels.At(5, 2), 0) << "between the wings";
    EXPECT_EQ(pixels.At(18, 2), 1) << "right wing";
    EXPECT_EQ(pixels.At(0, 10), 1) << "right wing near the crossing";
    EXPECT_EQ(pixels.At(0, 2), 0);
}

TEST(ImageBlocks, SizesOfTheTitlePictures) {
    struct Case {
        int width, height, planes;
        uint32_t size;
    };
    // A size is 4 header bytes, height * planes * ((width + 7) / 8) bytes of pixels and 2 spare
    // bytes. For 517x113 in 4 planes that is 4 + 113 * 4 * 65 + 2 = 29386.
    for (const Case& c :
         {Case{517, 113, 4, 29386}, Case{635, 93, 4, 29766}, Case{582, 113, 1, 8255},
          Case{711, 92, 1, 8194}, Case{517, 65, 1, 4231}, Case{640, 50, 1, 4006}}) {
        EXPECT_EQ(ImageBlockSize(c.width, c.height, c.planes), c.size);
    }
}

class ImageSize : public MemoryScreenTest {};

TEST_F(ImageSize, ImagesizeUsesThePlanesOfTheMode) {
    Enter(EGA, EGAHi);
    // Both corners are part of the image, so x from 62 to 578 is 517 pixels and y from 0 to 112 is
    // 113 rows.
    EXPECT_EQ(imagesize(62, 0, 62 + 516, 112), 29386u);
    EXPECT_EQ(imagesize(3 + 634, 175 + 92, 3, 175), 29766u) << "corners in either order";
    closegraph();
    Enter(HercMono, HercMonoHi);
    EXPECT_EQ(imagesize(0, 0, 581, 112), 8255u);
    EXPECT_EQ(imagesize(0, 0, 710, 91), 8194u);
    closegraph();
    Enter(CGA, CGAHi);
    EXPECT_EQ(imagesize(0, 0, 516, 64), 4231u);
    EXPECT_EQ(imagesize(0, 0, 639, 49), 4006u);
}

// A small picture of every value, 11 wide so rows end inside a byte.
std::vector<uint8_t> Sample(int width, int height, int planes) {
    std::vector<uint8_t> values(static_cast<size_t>(width * height));
    // The remainder keeps each value within the planes: i = 3 gives 22, which is 6 in four planes
    // and 0 in one.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint8_t>((i * 7 + i / 3) % (1u << planes));
    return values;
}

TEST(ImageBlocks, EncodingMatchesTheLayout) {
    for (int planes : {1, 4}) {
        const auto values = Sample(11, 5, planes);
        const auto block = EncodeImageBlock(11, 5, planes, values);
        ASSERT_EQ(block.size(), ImageBlockSize(11, 5, planes));
        // The header holds width - 1 and height - 1, low byte first, so 11x5 is stored as 10 and
        // 4.
        EXPECT_EQ(block[0], 10);
        EXPECT_EQ(block[2], 4);
        const DecodedImage decoded = DecodeImage(block, planes);
        EXPECT_EQ(decoded.values, values) << planes << " planes";
    }
}

TEST(ImageBlocks, PutOperationsCombineWithTheScreen) {
    const auto image = EncodeImageBlock(2, 1, 4, std::vector<uint8_t>{0b1100, 0b1010});
    struct Case {
        PutOperation op;
        uint8_t first, second;
    };
    // The screen holds 1010 under both pixels. kNot gives the inverted image whatever the screen
    // holds: 1100 becomes 0011.
    for (const Case& c :
         {Case{PutOperation::kCopy, 0b1100, 0b1010}, Case{PutOperation::kXor, 0b0110, 0b0000},
          Case{PutOperation::kOr, 0b1110, 0b1010}, Case{PutOperation::kAnd, 0b1000, 0b1010},
          Case{PutOperation::kNot, 0b0011, 0b0101}}) {
        Framebuffer pixels(2, 1);
        pixels.Plot(0, 0, 0b1010);
        pixels.Plot(1, 0, 0b1010);
        ASSERT_TRUE(PutImageBlock(pixels, 0, 0, image, 4, c.op));
        EXPECT_EQ(pixels.At(0, 0), c.first) << static_cast<int>(c.op);
        EXPECT_EQ(pixels.At(1, 0), c.second) << static_cast<int>(c.op);
    }
}

TEST(ImageBlocks, PuttingClipsAtEveryEdge) {
    const auto values = Sample(11, 5, 1);
    const auto image = EncodeImageBlock(11, 5, 1, values);
    // The first position cuts off the left and top, leaving columns 0 to 7 of rows 0 to 2. The
    // second cuts off the right and bottom. The third lies wholly off the screen, which still
    // counts as success.
    for (auto [x, y] : {std::pair{-3, -2}, std::pair{6, 3}, std::pair{-20, 0}}) {
        Framebuffer pixels(10, 5);
        pixels.Fill(1);
        ASSERT_TRUE(PutImageBlock(pixels, x, y, image, 1, PutOperation::kCopy));
        for (int sy = 0; sy < 5; ++sy) {
            for (int sx = 0; sx < 10; ++sx) {
                const int ix = sx - x;
                const int iy = sy - y;
                const bool inside = ix >= 0 && iy >= 0 && ix < 11 && iy < 5;
                const uint8_t expected = inside ? values[static_cast<size_t>(iy * 11 + ix)] : 1;
                EXPECT_EQ(pixels.At(sx, sy), expected)
                    << x << "," << y << " at " << sx << "," << sy;
            }
        }
    }
}

TEST(ImageBlocks, ABlockShorterThanItsDimensionsIsNotDrawn) {
    auto image = EncodeImageBlock(11, 5, 4, Sample(11, 5, 4));
    image.erase(image.end() - 2, image.end());  // the spare bytes are not needed
    // The full block is 4 + 5 * 4 * 2 + 2 = 46 bytes. The 44 left here are just enough, and the
    // pop_back below makes it one too few.
    Framebuffer pixels(20, 20);
    EXPECT_TRUE(PutImageBlock(pixels, 0, 0, image, 4, PutOperation::kCopy));
    image.pop_back();
    // A fresh background of 9 shows that neither refused call draws even part of the image: all 20
    // * 20 pixels must keep it.
    pixels.Fill(9);
    EXPECT_FALSE(PutImageBlock(pixels, 0, 0, image, 4, PutOperation::kCopy));
    EXPECT_FALSE(PutImageBlock(pixels, 0, 0, std::span<const uint8_t>(image).first(3), 4,
                               PutOperation::kCopy));
    EXPECT_EQ(CountValue(pixels, 9), 400);
}

class PutImage : public MemoryScreenTest {};

TEST_F(PutImage, PutimageDrawsInTheModesPlanesAndReportsBadBlocks) {
    Enter(EGA, EGAHi);
    const auto values = Sample(11, 5, 4);
    const auto image = EncodeImageBlock(11, 5, 4, values);
    putimage(100, 200, image, NormalPut);
    EXPECT_EQ(graphresult(), grOk);
    const ShownScreen& shown = Shown();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(shown.pixels.At(100 + x, 200 + y), values[static_cast<size_t>(y * 11 + x)]);
    putimage(0, 0, std::span<const uint8_t>(image).first(20), NormalPut);
    EXPECT_EQ(graphresult(), grError);
    putimage(0, 0, image, 9);
    EXPECT_EQ(graphresult(), grError);
}

}  // namespace
