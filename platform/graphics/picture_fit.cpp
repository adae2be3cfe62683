/*
 * Works out the size and place of a picture in the terminal, keeping it close to the 4:3 shape of
 * a monitor. FitPicture tries FitImage first when a pixel format is asked for and the cell size is
 * known; if that finds no image large enough, or symbols are wanted, FitSymbols chooses a number
 * of cells instead. Both shrink to their budget and centre the result in the requested space.
 * Products of reported sizes are taken in 64 bits or in floating point, so large values cannot
 * overflow them.
 */
#include "picture_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kMonitorAspect = 4.0 / 3.0;  // width over height
constexpr double kUsualCellAspect = 0.5;      // cell width over height, when unknown
constexpr int kSixelBand = 6;

// For values of zero or more and a positive divisor; FitPicture checks the cell size before this
// is reached.
int64_t CeilDiv(int64_t value, int64_t divisor) {
    return (value + divisor - 1) / divisor;
}

// An odd cell left over falls to the right or the bottom. The rows come separately because a sixel
// image may not use all of the space's.
PictureArea Centred(const PictureArea& space, int space_rows, int columns, int rows) {
    return {space.left + (space.columns - columns) / 2, space.top + (space_rows - rows) / 2,
            columns, rows};
}

// The most cells of the space whose pixels make a 4:3 picture, within the
// cell budget.
PictureArea FitSymbols(const PictureRequest& request) {
    const PictureArea& space = request.space;
    const double cell_aspect = request.cell_width > 0 && request.cell_height > 0
                                   ? static_cast<double>(request.cell_width) / request.cell_height
                                   : kUsualCellAspect;
    double rows = space.rows;
    // With cells half as wide as high, 24 rows want 24 x 4/3 / 0.5 = 64 columns. If only 40 are
    // there, the width decides and 40 x 0.5 / (4/3) = 15 rows remain.
    double columns = std::round(rows * kMonitorAspect / cell_aspect);
    if (columns > space.columns) {
        columns = space.columns;
        rows = std::clamp(std::round(columns * cell_aspect / kMonitorAspect), 1.0,
                          static_cast<double>(space.rows));
    }
    columns = std::max(columns, 1.0);
    if (columns * rows > static_cast<double>(kSymbolCellBudget)) {
        // The square root shares the cut between both sides, so the shape stays; rounding down
        // keeps the product from going back over the budget.
        const double shrink = std::sqrt(static_cast<double>(kSymbolCellBudget) / (columns * rows));
        columns = std::max(std::floor(columns * shrink), 1.0);
        rows = std::max(std::floor(rows * shrink), 1.0);
    }
    return Centred(space, space.rows, static_cast<int>(columns), static_cast<int>(rows));
}

// The largest 4:3 image inside the space's pixels, the terminal's largest
// image and the budget, and the cells it covers; none under the smallest.
bool FitImage(int screen_width, int screen_height, const PictureRequest& request,
              RenderedPicture& picture) {
    const PictureArea& space = request.space;
    const bool sixel = request.format == PictureFormat::kSixel;
    // A sixel image leaves the last row of the space free, unless that is the only one.
    const int usable_rows = sixel ? std::max(space.rows - 1, 1) : space.rows;
    int64_t room_width = std::min<int64_t>(static_cast<int64_t>(space.columns) * request.cell_width,
                                           static_cast<int64_t>(kImageScreenFactor) * screen_width);
    int64_t room_height =
        std::min<int64_t>(static_cast<int64_t>(usable_rows) * request.cell_height,
                          static_cast<int64_t>(kImageScreenFactor) * screen_height);
    if (request.largest_image) {
        room_width = std::min<int64_t>(room_width, request.largest_image->first);
        room_height = std::min<int64_t>(room_height, request.largest_image->second);
    }
    // The tallest 4:3 image of the budget.
    const auto budget_height = static_cast<int64_t>(
        std::floor(std::sqrt(static_cast<double>(kImagePixelBudget) / kMonitorAspect)));
    // The budget gives 1060 rows; at 4:3 that is 1413 columns, or 1,497,780 pixels.
    room_height = std::min(room_height, budget_height);
    // Starts from the full width and lets the height limit it. Room of 800 x 460 would want 600
    // rows, so the height becomes 460 and the width 613.
    int64_t width = room_width;
    int64_t height = std::llround(static_cast<double>(width) / kMonitorAspect);
    if (height > room_height) {
        height = room_height;
        width = std::min<int64_t>(room_width,
                                  std::llround(static_cast<double>(height) * kMonitorAspect));
    }
    if (sixel) {
        // chafa makes whole bands of six rows and drops the rest.
        height -= height % kSixelBand;
        // The width follows the shortened height: 460 rows become 456 and 613 columns become 608.
        // With cells of 10 x 20 that covers 61 x 23 cells, the last ones only partly.
        width =
            std::min<int64_t>(width, std::llround(static_cast<double>(height) * kMonitorAspect));
    }
    // Nothing has been stored in `picture` yet, so the fall-back to symbols starts from an
    // untouched one.
    if (width < kSmallestImage || height < kSmallestImage) return false;
    picture.pixel_width = static_cast<int>(width);
    picture.pixel_height = static_cast<int>(height);
    picture.area = Centred(space, usable_rows, static_cast<int>(CeilDiv(width, request.cell_width)),
                           static_cast<int>(CeilDiv(height, request.cell_height)));
    return true;
}

}  // namespace

RenderedPicture FitPicture(int screen_width, int screen_height, const PictureRequest& request) {
    RenderedPicture picture;
    // A screen or space without extent gives the default picture, with no area worked out.
    if (screen_width <= 0 || screen_height <= 0 || request.space.columns <= 0 ||
        request.space.rows <= 0)
        return picture;
    const bool pixel_format = request.format != PictureFormat::kSymbols && request.cell_width > 0 &&
                              request.cell_height > 0;
    if (pixel_format && FitImage(screen_width, screen_height, request, picture)) {
        picture.format = request.format;
        return picture;
    }
    picture.format = PictureFormat::kSymbols;
    picture.area = FitSymbols(request);
    return picture;
}
