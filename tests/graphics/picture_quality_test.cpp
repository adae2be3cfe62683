// The title screen as the terminal shows it, drawn back into pixels and
// compared with the screen: whether the symbol cells keep its strokes, and
// the mean error of the cells and of sixel images beside the errors of the
// quadrant-cell and sixel encoders libchafa replaced. Each test prints its
// table; the figures are kept in docs/performance.md.
#include "picture_quality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "graphics/chafa_picture.h"
#include "graphics_test_support.h"
#include "titlescreen/title_drawing.h"
#include "titlescreen/title_family.h"

namespace {

// The cell size the cells are drawn back at: a usual terminal font's shape.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

struct FamilyCase {
    const char* name;
    int driver;
    // The pixel value drawn on the white ground: the EGA screen's outlines
    // and text; the boxes of the two-colour pictures, their letters cut out
    // of them, and the text.
    uint8_t ink;
};
constexpr FamilyCase kFamilies[] = {
    {"EGA/VGA", EGA, 15}, {"Hercules", HercMono, 0}, {"CGA", CGA, 0}};

// The errors of the encoders libchafa replaced, measured by this test's
// drawing back against the same screens while both were in the tree: the
// quadrant cells (each cell the two colours covering most of it, in direct
// colour) and the sixel image at the screen's width, rows repeated or
// dropped to four thirds as high. A sixel image must come within 0.7 of
// its figure.
constexpr double kBetterBy = 0.7;

struct SymbolCase {
    int family;  // index into kFamilies
    int columns, rows;
    PictureArea area;  // the largest 4:3 block of cells twice as high as wide
    double quadrant_error;
};
constexpr SymbolCase kSymbolCases[] = {
    {0, 80, 24, {8, 0, 64, 24}, 50.53},    {0, 120, 40, {6, 0, 107, 40}, 32.58},
    {0, 200, 60, {20, 0, 160, 60}, 19.91}, {1, 80, 24, {8, 0, 64, 24}, 34.59},
    {1, 120, 40, {6, 0, 107, 40}, 20.34},  {1, 200, 60, {20, 0, 160, 60}, 13.36},
    {2, 80, 24, {8, 0, 64, 24}, 21.19},    {2, 120, 40, {6, 0, 107, 40}, 12.76},
    {2, 200, 60, {20, 0, 160, 60}, 7.74},
};

// At the family's own width, four thirds as high.
constexpr double kOldSixelError[] = {3.69, 2.52, 1.58};

class PictureQualityTest : public MemoryScreenTest {
  protected:
    const ShownScreen& TitleScreen(int driver) {
        const auto family = FamilyForDriver(driver);
        EXPECT_TRUE(family.has_value());
        Enter(family->driver, family->mode);
        DrawTitleScreen(family->kind);
        return Shown();
    }
};

// Every stroke reaches the cells, in every colour depth: of the screen's
// inked sub-cells at least 97 % are inked in the cells, and at most 5 % of
// the cells' inked sub-cells have no ink on the screen, or where the block
// symbols cannot keep a stroke that thin (a line in a cell's middle
// quarters), no more than keeping every stroke with them needs. The mean
// error stands beside it: the strokes kept a quarter of a cell thick cost
// error where the quadrant cells left thin lines out, so the cells in
// direct and 256 colours are held to within a fifth above the quadrant
// cells' figure, which catches colours or shapes gone wrong.
TEST_F(PictureQualityTest, SymbolCellsKeepEveryStroke) {
    constexpr double kKeptAtLeast = 0.97;
    constexpr double kSpuriousAtMost = 0.05;
    constexpr double kRoundingRoom = 0.001;
    constexpr double kErrorAboveQuadrantCells = 1.2;
    struct Depth {
        ColourDepth depth;
        const char* name;
        bool error_held;
    };
    constexpr Depth kDepths[] = {{ColourDepth::kDirect, "direct", true},
                                 {ColourDepth::k256, "256", true},
                                 {ColourDepth::k16, "16", false},
                                 {ColourDepth::k8, "8", false}};
    std::printf(
        "| family | terminal | cells | colours | inked sub-cells | kept | spurious | least "
        "spurious keeping all | mean error | quadrant cells' error |\n"
        "|---|---|---|---|---|---|---|---|---|---|\n");
    for (size_t f = 0; f < std::size(kFamilies); ++f) {
        const ShownScreen& screen = TitleScreen(kFamilies[f].driver);
        for (const SymbolCase& c : kSymbolCases) {
            if (c.family != static_cast<int>(f)) continue;
            const Rgb ink = screen.colours[kFamilies[f].ink];
            const InkGrid screen_ink =
                ScreenInk(screen.pixels, screen.colours, ink, c.area.columns, c.area.rows);
            const double least_spurious = LeastSpuriousShare(screen_ink);
            // The screen at the size of the cells drawn back, whatever the depth.
            const RgbImage truth =
                ScaleScreen(screen.pixels, screen.colours, c.area.columns * kCellWidth,
                            c.area.rows * kCellHeight);
            for (const Depth& d : kDepths) {
                SCOPED_TRACE(std::string(kFamilies[f].name) + " at " + std::to_string(c.columns) +
                             "x" + std::to_string(c.rows) + " in " + d.name + " colours");
                PictureRequest request;
                request.space = {0, 0, c.columns, c.rows};
                request.cell_width = kCellWidth;
                request.cell_height = kCellHeight;
                request.colours = d.depth;
                const RenderedPicture symbols =
                    RenderPicture(screen.pixels, screen.colours, request);
                ASSERT_EQ(symbols.area, c.area) << "the cells the old figure was measured on";
                const RgbImage drawn =
                    DrawCells(symbols.bytes, c.area.left, c.area.top, c.area.columns, c.area.rows,
                              kCellWidth, kCellHeight);
                const StrokeFigures strokes =
                    CompareInk(screen_ink, DrawnInk(drawn, screen.pixels, screen.colours, ink,
                                                    c.area.columns, c.area.rows));
                const double error = MeanAbsoluteError(drawn, truth);
                std::printf(
                    "| %s | %d × %d | %d × %d | %s | %d | %.2f %% | %.2f %% | %.2f %% | %.2f | "
                    "%.2f |\n",
                    kFamilies[f].name, c.columns, c.rows, c.area.columns, c.area.rows, d.name,
                    strokes.screen_ink, 100 * strokes.KeptShare(), 100 * strokes.SpuriousShare(),
                    100 * least_spurious, error, c.quadrant_error);
                EXPECT_GE(strokes.KeptShare(), kKeptAtLeast);
                EXPECT_LE(strokes.SpuriousShare(),
                          std::max(kSpuriousAtMost, least_spurious) + kRoundingRoom);
                if (d.error_held) {
                    EXPECT_LE(error, kErrorAboveQuadrantCells * c.quadrant_error);
                }
            }
        }
        closegraph();
    }
}

TEST_F(PictureQualityTest, ChafaSixelComesCloserToTheScreenThanOurEncoderDid) {
    std::printf("| family | image | our sixel | chafa sixel |\n|---|---|---|---|\n");
    for (size_t f = 0; f < std::size(kFamilies); ++f) {
        const ShownScreen& screen = TitleScreen(kFamilies[f].driver);
        const int width = screen.pixels.Width();
        const int height = width * 3 / 4;
        PictureRequest request;
        request.format = PictureFormat::kSixel;
        request.cell_width = kCellWidth;
        request.cell_height = kCellHeight;
        request.space = {0, 0, width / kCellWidth, (height + kCellHeight - 1) / kCellHeight + 1};
        const RenderedPicture chafa = RenderPicture(screen.pixels, screen.colours, request);
        ASSERT_EQ(chafa.pixel_width, width);
        ASSERT_EQ(chafa.pixel_height, height);

        const RgbImage truth = ScaleScreen(screen.pixels, screen.colours, width, height);
        const double chafa_error = MeanAbsoluteError(DecodeSixelImage(chafa.bytes), truth);
        std::printf("| %s | %d × %d | %.2f | %.2f |\n", kFamilies[f].name, width, height,
                    kOldSixelError[f], chafa_error);
        EXPECT_LE(chafa_error, kBetterBy * kOldSixelError[f]) << kFamilies[f].name;
        closegraph();
    }
}

}  // namespace
