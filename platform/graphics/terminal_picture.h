// How the screen is drawn on the terminal: as a sixel image when the
// terminal shows them and the picture fits its pixels, else in quadrant
// cells filling as much of the terminal as the picture's shape allows. Both
// keep the 4:3 shape of the monitor the modes were made for.
#pragma once

#include <span>
#include <string>

#include "framebuffer.h"
#include "palette.h"
#include "quadrant_encoder.h"
#include "terminal_query.h"

struct TerminalGeometry {
    int columns = 80;
    int rows = 24;
    int pixel_width = 0;  // 0 when the terminal does not say
    int pixel_height = 0;
};

// Of standard output; 80 x 24 and no pixels when it cannot be asked.
TerminalGeometry CurrentTerminalGeometry();

struct PicturePlan {
    bool sixel = false;
    int sixel_height = 0;  // rows of the sixel image
    int sixel_column = 0;  // cell where it starts
    int sixel_row = 0;
    CellArea cells;  // when not sixel
};

PicturePlan PlanPicture(int width, int height, const TerminalAbilities& abilities,
                        const TerminalGeometry& geometry);

// The bytes that clear the screen and draw the picture.
std::string EncodePicture(const Framebuffer& pixels, std::span<const Rgb> colours,
                          const TerminalAbilities& abilities, const TerminalGeometry& geometry,
                          CellColours cell_colours, CellGlyphs glyphs = CellGlyphs::kUnicode);
