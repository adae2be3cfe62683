/*
 * Gathers what is known of the window and picks the picture output that fits it.
 * CurrentTerminalGeometry reads the size in cells and pixels; where the pixels are absent,
 * CellFromAnswer and WithAnsweredCell supply them from an earlier answer by way of the size of one
 * cell. ChoosePicture turns the resulting facts into a request, and names an image format only
 * when the cell size is plausible.
 */
#include "terminal_picture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "term/window_size.h"

namespace {

ColourDepth SymbolColours(term::ColourDepth depth) {
    switch (depth) {
        case term::ColourDepth::kDirect:
            return ColourDepth::kDirect;
        case term::ColourDepth::kIndexed:
            return ColourDepth::k256;
        case term::ColourDepth::kAnsi16:
            return ColourDepth::k16;
        case term::ColourDepth::kAnsi8:
            return ColourDepth::k8;
        case term::ColourDepth::kNone:
            break;
    }
    return ColourDepth::kNone;
}

}  // namespace

TerminalGeometry CurrentTerminalGeometry() {
    TerminalGeometry geometry;
    if (const std::optional<term::WindowSize> size = term::WindowSizeOf(STDOUT_FILENO)) {
        geometry.columns = size->columns;
        geometry.rows = size->rows;
        geometry.pixel_width = size->pixelWidth;
        geometry.pixel_height = size->pixelHeight;
    }
    return geometry;
}

std::optional<std::pair<int, int>> CellFromAnswer(std::pair<int, int> pixels,
                                                  const TerminalGeometry& when_answered) {
    // Integer division drops leftover pixels: 805 x 480 over 80 x 24 gives a 10 x 20 cell. The max
    // keeps a count of 0 from dividing by zero.
    const int width = pixels.first / std::max(when_answered.columns, 1);
    const int height = pixels.second / std::max(when_answered.rows, 1);
    if (width <= 0 || height <= 0) return std::nullopt;
    return std::pair{width, height};
}

TerminalGeometry WithAnsweredCell(TerminalGeometry now,
                                  const std::optional<std::pair<int, int>>& cell) {
    // Both sides must be known for the kernel's pixels to stand; if one is 0, the answered cell
    // replaces both.
    if ((now.pixel_width > 0 && now.pixel_height > 0) || !cell) return now;
    auto times = [](int size, int cells) {
        // A 10-pixel cell over 100 columns gives 1000; the product is made in 64 bits so that it
        // can be capped instead of overflowing.
        return static_cast<int>(
            std::min<int64_t>(static_cast<int64_t>(size) * cells, std::numeric_limits<int>::max()));
    };
    now.pixel_width = times(cell->first, now.columns);
    now.pixel_height = times(cell->second, now.rows);
    return now;
}

PictureRequest ChoosePicture(const DisplayFacts& facts) {
    const TerminalGeometry& g = facts.geometry;
    PictureRequest request;
    request.space = {0, 0, std::max(g.columns, 1), std::max(g.rows, 1)};
    request.colours = SymbolColours(facts.colours);
    request.utf8 = facts.charset == term::Charset::kUtf8;
    const int cell_width = g.pixel_width / request.space.columns;
    const int cell_height = g.pixel_height / request.space.rows;
    const bool believed = cell_width > 0 && cell_height > 0 && cell_width <= kLargestCell &&
                          cell_height <= kLargestCell;
    // The space, colours and charset are already filled in here, the cell size and image format
    // are not. A width of 1920 over 3 columns gives 640, above 512, and ends here.
    if (!believed) return request;
    // Symbols are shaped to the cells too.
    request.cell_width = cell_width;
    request.cell_height = cell_height;
    switch (facts.images) {
        case term::ImageProtocol::kKitty:
            request.format = PictureFormat::kKitty;
            break;
        case term::ImageProtocol::kIterm2:
            request.format = PictureFormat::kIterm2;
            break;
        case term::ImageProtocol::kSixel: {
            request.format = PictureFormat::kSixel;
            const auto& limit = facts.sixel_limit;
            if (limit && limit->first > 0 && limit->second > 0) request.largest_image = limit;
            break;
        }
        case term::ImageProtocol::kNone:
            break;
    }
    return request;
}
