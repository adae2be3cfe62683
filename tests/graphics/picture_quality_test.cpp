// The title screen as the terminal shows it, drawn back into pixels and
// compared with the screen: libchafa's symbol cells and sixel images
// against the errors of the quadrant-cell and sixel encoders they replaced.
// Each test prints its table; the figures are kept in docs/performance.md.
#include "picture_quality.h"

#include <gtest/gtest.h>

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
};
constexpr FamilyCase kFamilies[] = {{"EGA/VGA", EGA}, {"Hercules", HercMono}, {"CGA", CGA}};

// The errors of the encoders libchafa replaced, measured by this test's
// drawing back against the same screens while both were in the tree: the
// quadrant cells (each cell the two colours covering most of it, in direct
// colour) and the sixel image at the screen's width, rows repeated or
// dropped to four thirds as high. The new output must come within 0.7 of
// them.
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

double CellError(const std::string& bytes, const PictureArea& area, const ShownScreen& screen) {
    const RgbImage drawn =
        DrawCells(bytes, area.left, area.top, area.columns, area.rows, kCellWidth, kCellHeight);
    return MeanAbsoluteError(drawn,
                             ScaleScreen(screen.pixels, screen.colours, drawn.width, drawn.height));
}

TEST_F(PictureQualityTest, SymbolCellsComeCloserToTheScreenThanQuadrantCellsDid) {
    std::printf(
        "| family | terminal | cells | quadrant cells | chafa symbols | ratio |"
        " chafa 256 colours |\n|---|---|---|---|---|---|---|\n");
    for (size_t f = 0; f < std::size(kFamilies); ++f) {
        const ShownScreen& screen = TitleScreen(kFamilies[f].driver);
        for (const SymbolCase& c : kSymbolCases) {
            if (c.family != static_cast<int>(f)) continue;
            SCOPED_TRACE(std::string(kFamilies[f].name) + " at " + std::to_string(c.columns) + "x" +
                         std::to_string(c.rows));
            PictureRequest request;
            request.space = {0, 0, c.columns, c.rows};
            request.cell_width = kCellWidth;
            request.cell_height = kCellHeight;
            const RenderedPicture symbols = RenderPicture(screen.pixels, screen.colours, request);
            request.colours = ColourDepth::k256;
            const RenderedPicture indexed = RenderPicture(screen.pixels, screen.colours, request);

            ASSERT_EQ(symbols.area, c.area) << "the cells the old figure was measured on";
            const double new_error = CellError(symbols.bytes, c.area, screen);
            const double indexed_error = CellError(indexed.bytes, c.area, screen);
            std::printf("| %s | %d × %d | %d × %d | %.2f | %.2f | %.2f | %.2f |\n",
                        kFamilies[f].name, c.columns, c.rows, c.area.columns, c.area.rows,
                        c.quadrant_error, new_error, new_error / c.quadrant_error, indexed_error);
            EXPECT_LE(new_error, kBetterBy * c.quadrant_error);
            EXPECT_LE(indexed_error, kBetterBy * c.quadrant_error);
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
