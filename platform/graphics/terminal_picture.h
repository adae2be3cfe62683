// Which of the picture outputs (chafa_picture.h) a terminal gets, from what
// is known of it: an image protocol the terminal speaks, scaled into its
// window, else symbol cells in the colours it takes, ASCII outside UTF-8.
#pragma once

#include <optional>
#include <utility>

#include "chafa_picture.h"
#include "term/colour_support.h"
#include "term/locale_choice.h"
#include "term/terminal_decisions.h"

struct TerminalGeometry {
    int columns = 80;
    int rows = 24;
    int pixel_width = 0;  // 0 when the terminal does not say
    int pixel_height = 0;
};

// Of standard output; 80 x 24 and no pixels when it cannot be asked.
TerminalGeometry CurrentTerminalGeometry();

// A cell's pixels from the text area's size a terminal answered and the
// cells the window had when it answered: the font stays when the window is
// resized, the answer does not follow. None when a cell is under a pixel.
std::optional<std::pair<int, int>> CellFromAnswer(std::pair<int, int> pixels,
                                                  const TerminalGeometry& when_answered);

// The window's pixels as the kernel has them, else the answered cell's
// times the cells there are now (at most the largest int).
TerminalGeometry WithAnsweredCell(TerminalGeometry now,
                                  const std::optional<std::pair<int, int>>& cell);

struct DisplayFacts {
    // The image protocol the terminal speaks, none inside a multiplexer
    // (the terminal layer's decision).
    term::ImageProtocol images = term::ImageProtocol::kNone;
    term::ColourDepth colours = term::ColourDepth::kNone;
    term::Charset charset = term::Charset::kAscii;
    TerminalGeometry geometry;
    std::optional<std::pair<int, int>> sixel_limit;  // the largest sixel image, when answered
};

// A cell of more pixels than this a side is no terminal's: its sizes are
// not believed.
inline constexpr int kLargestCell = 512;

// The terminal's image protocol, else symbols. An image needs the window's
// pixel size to be fitted; without it, or with cells larger than any
// terminal's, symbols in cells of the usual shape. A sixel image is no
// larger than the terminal's largest.
PictureRequest ChoosePicture(const DisplayFacts& facts);
