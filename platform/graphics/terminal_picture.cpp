#include "terminal_picture.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "term/terminal_description.h"

namespace {

bool UnderMultiplexer(const DisplayFacts& facts) {
    return facts.inside_tmux || term::MultiplexerType(facts.term);
}

// Terminals that take the kitty graphics protocol, by the names they give
// themselves.
bool TakesKittyImages(const DisplayFacts& facts) {
    return facts.term == "xterm-kitty" || facts.term == "xterm-ghostty" || facts.kitty_window ||
           facts.term_program == "WezTerm" || facts.term_program == "ghostty";
}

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
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        geometry.columns = size.ws_col;
        geometry.rows = size.ws_row;
        geometry.pixel_width = size.ws_xpixel;
        geometry.pixel_height = size.ws_ypixel;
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
    if (UnderMultiplexer(facts) || cell_width <= 0 || cell_height <= 0) return request;
    if (TakesKittyImages(facts)) {
        request.format = PictureFormat::kKitty;
    } else if (facts.term_program == "iTerm.app") {
        request.format = PictureFormat::kIterm2;
    } else if (facts.sixel) {
        request.format = PictureFormat::kSixel;
        request.space = SixelSpace(request.space, cell_width, cell_height, facts.sixel_limit);
    }
    return request;
}
