// The title screen as the terminal shows it, drawn back into pixels and
// compared with the screen: libchafa's symbol cells against the quadrant
// cells, and libchafa's sixel against our own sixel encoder. Each test
// prints its table; the figures are kept in docs/performance.md.
#include "picture_quality.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "graphics/chafa_picture.h"
#include "graphics/quadrant_encoder.h"
#include "graphics/sixel_encoder.h"
#include "graphics/terminal_picture.h"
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

struct TerminalSize {
    int columns;
    int rows;
};
constexpr TerminalSize kSizes[] = {{80, 24}, {120, 40}, {200, 60}};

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

TEST_F(PictureQualityTest, SymbolCellsComeCloserToTheScreenThanQuadrantCells) {
    std::printf(
        "| family | terminal | cells | quadrant cells | chafa symbols | ratio |"
        " chafa 256 colours |\n|---|---|---|---|---|---|---|\n");
    for (const FamilyCase& family : kFamilies) {
        const ShownScreen& screen = TitleScreen(family.driver);
        for (const TerminalSize& size : kSizes) {
            SCOPED_TRACE(std::string(family.name) + " at " + std::to_string(size.columns) + "x" +
                         std::to_string(size.rows));
            const CellArea old_area =
                PlanPicture(screen.pixels.Width(), screen.pixels.Height(), TerminalAbilities{},
                            {size.columns, size.rows, 0, 0})
                    .cells;
            std::string quadrants;
            AppendQuadrantImage(screen.pixels, screen.colours, old_area, CellColours::kTrueColour,
                                quadrants);

            PictureRequest request;
            request.space = {0, 0, size.columns, size.rows};
            request.cell_width = kCellWidth;
            request.cell_height = kCellHeight;
            const RenderedPicture symbols = RenderPicture(screen.pixels, screen.colours, request);
            request.colours = ColourDepth::k256;
            const RenderedPicture indexed = RenderPicture(screen.pixels, screen.colours, request);

            const PictureArea area{old_area.left, old_area.top, old_area.columns, old_area.rows};
            ASSERT_EQ(symbols.area, area) << "both fill the same cells";
            const double old_error = CellError(quadrants, area, screen);
            const double new_error = CellError(symbols.bytes, area, screen);
            const double indexed_error = CellError(indexed.bytes, area, screen);
            std::printf("| %s | %d × %d | %d × %d | %.2f | %.2f | %.2f | %.2f |\n", family.name,
                        size.columns, size.rows, area.columns, area.rows, old_error, new_error,
                        new_error / old_error, indexed_error);
            EXPECT_LE(new_error, 0.7 * old_error);
        }
        closegraph();
    }
}

// Both sixel encoders at the family's own width, four thirds as high.
TEST_F(PictureQualityTest, ChafaSixelComesAsCloseToTheScreenAsOurs) {
    std::printf("| family | image | our sixel | chafa sixel |\n|---|---|---|---|\n");
    for (const FamilyCase& family : kFamilies) {
        const ShownScreen& screen = TitleScreen(family.driver);
        const int width = screen.pixels.Width();
        const int height = width * 3 / 4;
        std::string ours;
        AppendSixelImage(screen.pixels, screen.colours, height, ours);

        PictureRequest request;
        request.format = PictureFormat::kSixel;
        request.cell_width = kCellWidth;
        request.cell_height = kCellHeight;
        request.space = {0, 0, width / kCellWidth, (height + kCellHeight - 1) / kCellHeight + 1};
        const RenderedPicture chafa = RenderPicture(screen.pixels, screen.colours, request);
        ASSERT_EQ(chafa.pixel_width, width);
        ASSERT_EQ(chafa.pixel_height, height);

        const RgbImage truth = ScaleScreen(screen.pixels, screen.colours, width, height);
        const double our_error = MeanAbsoluteError(DecodeSixelImage(ours), truth);
        const double chafa_error = MeanAbsoluteError(DecodeSixelImage(chafa.bytes), truth);
        std::printf("| %s | %d × %d | %.2f | %.2f |\n", family.name, width, height, our_error,
                    chafa_error);
        EXPECT_LE(chafa_error, our_error) << family.name;
        closegraph();
    }
}

}  // namespace
