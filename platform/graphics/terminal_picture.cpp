#include "terminal_picture.h"

#include <unistd.h>

#include <algorithm>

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

// The cells centred in the window whose pixels a sixel image of at most the
// terminal's largest size can fill (one row more, which the image leaves
// free).
PictureArea SixelSpace(const PictureArea& window, int cell_width, int cell_height,
                       const std::optional<std::pair<int, int>>& limit) {
    if (!limit || limit->first <= 0 || limit->second <= 0) return window;
    const int columns = std::clamp(limit->first / cell_width, 1, window.columns);
    const int rows = std::clamp(limit->second / cell_height + 1, 1, window.rows);
    return {(window.columns - columns) / 2, (window.rows - rows) / 2, columns, rows};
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

PictureRequest ChoosePicture(const DisplayFacts& facts) {
    const TerminalGeometry& g = facts.geometry;
    PictureRequest request;
    request.space = {0, 0, std::max(g.columns, 1), std::max(g.rows, 1)};
    request.colours = SymbolColours(facts.colours);
    request.utf8 = facts.charset == term::Charset::kUtf8;
    const int cell_width = g.pixel_width / request.space.columns;
    const int cell_height = g.pixel_height / request.space.rows;
    if (cell_width > 0 && cell_height > 0) {
        // Symbols are shaped to the cells too.
        request.cell_width = cell_width;
        request.cell_height = cell_height;
    }
    if (cell_width <= 0 || cell_height <= 0) return request;
    switch (facts.images) {
        case term::ImageProtocol::kKitty:
            request.format = PictureFormat::kKitty;
            break;
        case term::ImageProtocol::kIterm2:
            request.format = PictureFormat::kIterm2;
            break;
        case term::ImageProtocol::kSixel:
            request.format = PictureFormat::kSixel;
            request.space = SixelSpace(request.space, cell_width, cell_height, facts.sixel_limit);
            break;
        case term::ImageProtocol::kNone:
            break;
    }
    return request;
}
