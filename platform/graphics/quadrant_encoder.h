// The screen as Unicode quadrant block characters, 2 x 2 pixels a cell, for
// terminals that cannot show sixel images. Each cell takes the two colours
// that cover most of it; a pixel of the smaller one shows where it covers a
// share of the pixel that a one-pixel stroke of the screen would, so thin
// lettering survives the scaling down.
#pragma once

#include <span>
#include <string>

#include "framebuffer.h"
#include "palette.h"

struct CellArea {
    int left = 0;  // 0-based cell column and row of the top-left corner
    int top = 0;
    int columns = 0;
    int rows = 0;
};

enum class CellColours {
    kTrueColour,  // 24-bit foreground and background, sent only when they change
    kNone,        // no colour codes: light pixels drawn, dark ones left blank
};

// Appends the cursor moves, colour codes and characters that draw the
// screen scaled into the area, ending with the attributes reset.
void AppendQuadrantImage(const Framebuffer& pixels, std::span<const Rgb> colours,
                         const CellArea& area, CellColours mode, std::string& out);
