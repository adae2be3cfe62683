// The screen turned into the bytes a terminal is sent: a sixel image by
// libchafa, a kitty graphics or iTerm2 inline image holding a PNG file, or
// symbol cells that keep every stroke of the screen in its own colours:
// block symbols in the shapes of the screen reduced to the cells' sub-grid
// (block_cells.h), libchafa's ASCII symbols outside UTF-8 and its block
// symbols without colours. Every output keeps the 4:3 shape of the monitor
// the modes were made for, scaled to fit the space it is given inside a
// fixed budget (picture_fit.h).
//
// RenderPicture is a pure function of its arguments: it neither asks nor
// writes the terminal, so the caller chooses the output from what it knows
// of the terminal, clears the screen and sends the bytes:
//
//     PictureRequest request;
//     request.format = PictureFormat::kSixel;
//     request.space = {0, 0, columns, rows};
//     request.cell_width = pixel_width / columns;
//     request.cell_height = pixel_height / rows;
//     const RenderedPicture picture = RenderPicture(pixels, colours, request);
//     write(fd, picture.bytes.data(), picture.bytes.size());
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "framebuffer.h"
#include "palette.h"

enum class PictureFormat {
    kSixel,    // DCS ... q ... ST
    kKitty,    // APC G ... ST, a PNG file in base64 chunks, shown at its own pixel size
    kIterm2,   // OSC 1337 ; File= ... BEL, a PNG file
    kSymbols,  // characters with colours, one cell at a time
};

// For symbols: the colour codes the terminal takes.
enum class ColourDepth {
    kDirect,  // 24-bit SGR 38;2 / 48;2
    k256,     // SGR 38;5 / 48;5, from the 240 colours above the first sixteen
    k16,      // SGR 30-37, 90-97 and 40-47, 100-107
    k8,       // SGR 30-37 and 40-47
    kNone,    // no colour codes: the picture's light parts drawn in the text colour
};

// A rectangle of character cells; left and top are 0-based.
struct PictureArea {
    int left = 0;
    int top = 0;
    int columns = 0;
    int rows = 0;
    bool operator==(const PictureArea&) const = default;
};

struct PictureRequest {
    PictureFormat format = PictureFormat::kSymbols;
    // The cells the picture may cover; it is centred in them.
    PictureArea space;
    // Pixels of one cell. The pixel formats need them and fall back to
    // symbols without; symbols use them for the cells' shape, else taking a
    // cell twice as high as wide.
    int cell_width = 0;
    int cell_height = 0;
    ColourDepth colours = ColourDepth::kDirect;
    // Outside a UTF-8 locale the symbols are ASCII characters only.
    bool utf8 = true;
    // The largest image the terminal takes, width and height in pixels.
    std::optional<std::pair<int, int>> largest_image;
};

struct RenderedPicture {
    // Cursor moves to the area and the picture; symbol rows end with the
    // attributes reset. Empty when there is nothing to show.
    std::string bytes;
    PictureFormat format = PictureFormat::kSymbols;
    // The cells the picture covers. A sixel image keeps the space's last
    // row free, because a terminal scrolls when an image ends on its last
    // row.
    PictureArea area;
    // Size of the image for the pixel formats, 0 for symbols.
    int pixel_width = 0;
    int pixel_height = 0;
};

RenderedPicture RenderPicture(const Framebuffer& pixels, std::span<const Rgb> colours,
                              const PictureRequest& request);
