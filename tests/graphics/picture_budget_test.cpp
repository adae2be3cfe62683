// Whatever sizes a terminal reports, in its answer or through the kernel,
// and whatever its window: the title picture is an image inside the budget
// or symbol cells inside theirs, never larger than the window.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "graphics/chafa_picture.h"
#include "graphics/picture_fit.h"
#include "graphics/terminal_picture.h"
#include "graphics_test_support.h"
#include "titlescreen/title_drawing.h"

namespace {

// Draws one title screen and feeds it to the picture chooser and renderer under many simulated
// terminals, checking that what comes out stays within limits. Each round builds display facts,
// lets ChoosePicture turn them into a request, and has RenderPicture draw that request unless an
// equal one was drawn before. The checks then split: symbol cells are held to the cell budget,
// images to the pixel budget and to the format of their terminal. The two counters filled along
// the way show at the end that both outcomes occurred.
struct Kind {
    const char* name;
    term::ImageProtocol images;
    bool sixel;
    PictureFormat format;
};
constexpr Kind kKinds[] = {
    {"kitty", term::ImageProtocol::kKitty, false, PictureFormat::kKitty},
    {"sixel", term::ImageProtocol::kSixel, true, PictureFormat::kSixel},
    {"iTerm2", term::ImageProtocol::kIterm2, false, PictureFormat::kIterm2},
    {"cells", term::ImageProtocol::kNone, false, PictureFormat::kSymbols},
};

class PictureBudgetTest : public MemoryScreenTest {};

// Pixel sizes of 0, 1, 4, 65,535 (the kernel's largest) and 99,999 (the
// largest number an answer is read as) a side, square and mixed, in windows
// from 1 x 1 to 500 x 200 cells; a sixel terminal that says its largest
// image is 1 x 1 too.
TEST_F(PictureBudgetTest, EverySizeATerminalReportsGivesAPictureInsideTheBudget) {
    // The screen is drawn once, before the loops, and every round renders these same pixels; only
    // the terminal facts change.
    Enter(EGA, EGAHi);
    DrawTitleScreen(TitleFamilyKind::kEga);
    const ShownScreen& screen = Shown();
    const int screen_width = screen.pixels.Width(), screen_height = screen.pixels.Height();

    // These are sizes of the whole window, not of a cell. Most do not match the window shapes
    // below, so the cell size that follows from them can be zero or badly stretched.
    const std::pair<int, int> pixel_sizes[] = {
        {0, 0}, {1, 1}, {4, 4}, {65535, 65535}, {99999, 99999}, {99999, 4}, {4, 65535}, {640, 400}};
    const std::pair<int, int> windows[] = {{1, 1},   {2, 1},   {1, 200},  {80, 24},
                                           {71, 20}, {500, 1}, {500, 200}};
    // No value stands for a terminal that names no limit.
    const std::optional<std::pair<int, int>> sixel_limits[] = {std::nullopt, std::pair{1, 1}};
    // The same request is rendered once.
    using Key = std::tuple<int, int, int, int, int, int, int, int, int>;
    // Holds every picture drawn so far, so rounds that lead to the same request cost one
    // rendering.
    std::map<Key, RenderedPicture> rendered;
    int images = 0, fallbacks = 0;
    for (const Kind& kind : kKinds) {
        for (const auto& [columns, rows] : windows) {
            for (const auto& [width, height] : pixel_sizes) {
                // Both routes get the same numbers, because a size from an answer passes through
                // code of its own before it becomes geometry.
                for (const bool answered : {false, true}) {
                    for (const auto& limit : sixel_limits) {
                        // Only the sixel row is tried with a limit. That makes 7 x 8 x 2 = 112
                        // rounds for each other kind and 224 for sixel, 560 in all.
                        if (limit && !kind.sixel) continue;
                        // The checks below do not say which round they belong to, so the trace
                        // adds it to each failure message.
                        SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(columns) + "x" +
                                     std::to_string(rows) + " cells, " + std::to_string(width) +
                                     "x" + std::to_string(height) +
                                     (answered ? " px answered" : " px from the kernel") +
                                     (limit ? ", largest sixel 1x1" : ""));
                        DisplayFacts facts;
                        facts.images = kind.images;
                        facts.sixel_limit = limit;
                        facts.colours = term::ColourDepth::kDirect;
                        facts.charset = term::Charset::kUtf8;
                        const TerminalGeometry window{columns, rows, 0, 0};
                        // An answered size is first turned into a cell size and then joined to a
                        // window without pixels; a kernel size goes straight into the geometry.
                        facts.geometry =
                            answered
                                ? WithAnsweredCell(window, CellFromAnswer({width, height}, window))
                                : TerminalGeometry{columns, rows, width, height};
                        const PictureRequest request = ChoosePicture(facts);
                        // The key has to cover each request field that affects the drawing. If a
                        // new field were left out, two different requests would share one picture
                        // and the second would go untested. A missing limit becomes -1 so that it
                        // differs from real sizes.
                        const Key key{static_cast<int>(request.format),
                                      request.space.columns,
                                      request.space.rows,
                                      request.cell_width,
                                      request.cell_height,
                                      request.largest_image ? request.largest_image->first : -1,
                                      request.largest_image ? request.largest_image->second : -1,
                                      static_cast<int>(request.colours),
                                      request.utf8};
                        auto found = rendered.find(key);
                        if (found == rendered.end())
                            found = rendered
                                        .emplace(key, RenderPicture(screen.pixels, screen.colours,
                                                                    request))
                                        .first;
                        const RenderedPicture& picture = found->second;

                        // A reused picture is checked again, since it must also suit the window
                        // and kind of this round.
                        EXPECT_FALSE(picture.bytes.empty());
                        EXPECT_LE(picture.bytes.size(), kPictureByteBudget);
                        const PictureArea& area = picture.area;
                        EXPECT_GE(area.left, 0);
                        EXPECT_GE(area.top, 0);
                        EXPECT_GE(area.columns, 1);
                        EXPECT_GE(area.rows, 1);
                        // The offset counts too: in an 80-column window a picture starting at
                        // column 8 may be at most 72 columns wide.
                        EXPECT_LE(area.left + area.columns, columns);
                        EXPECT_LE(area.top + area.rows, rows);
                        if (picture.format == PictureFormat::kSymbols) {
                            // Widened before multiplying, so that an oversized area is reported as
                            // such instead of overflowing int.
                            EXPECT_LE(static_cast<int64_t>(area.columns) * area.rows,
                                      kSymbolCellBudget);
                            EXPECT_EQ(picture.pixel_width, 0);
                            // Adds one only where the terminal could show images; cells on the
                            // plain cell terminal are the normal result, not a fallback.
                            fallbacks += kind.format != PictureFormat::kSymbols;
                            continue;
                        }
                        ++images;
                        // This also catches an image sent to the cell terminal, whose expected
                        // format is symbols.
                        EXPECT_EQ(picture.format, kind.format);
                        EXPECT_GE(picture.pixel_width, kSmallestImage);
                        EXPECT_GE(picture.pixel_height, kSmallestImage);
                        EXPECT_LE(picture.pixel_width, kImageScreenFactor * screen_width);
                        EXPECT_LE(picture.pixel_height, kImageScreenFactor * screen_height);
                        EXPECT_LE(static_cast<int64_t>(picture.pixel_width) * picture.pixel_height,
                                  kImagePixelBudget);
                        if (limit) ADD_FAILURE() << "an image though the largest is 1 x 1";
                    }
                }
            }
        }
    }
    // Both ways out were taken.
    EXPECT_GT(images, 0);
    // Without the two counts the test would still pass if every round ended in the same branch and
    // the other set of checks never ran.
    EXPECT_GT(fallbacks, 0);
}

}  // namespace
