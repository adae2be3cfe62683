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

// Foreground and background are sent only when they change.
enum class CellColours {
    kTrueColour,  // 24-bit
    kIndexed,     // the nearest entries of the 256-colour table above 15
    kAnsi16,      // the nearest of the 16 ANSI colours
    kAnsi8,       // the nearest of the 8 ANSI colours
    kNone,        // no colour codes: light pixels drawn, dark ones left blank
};

enum class CellGlyphs {
    kUnicode,  // the quadrant block characters
    kAscii,    // ASCII shapes like them, for a terminal without UTF-8
};

// Appends the cursor moves, colour codes and characters that draw the
// screen scaled into the area, ending with the attributes reset.
void AppendQuadrantImage(const Framebuffer& pixels, std::span<const Rgb> colours,
                         const CellArea& area, CellColours mode, std::string& out,
                         CellGlyphs glyphs = CellGlyphs::kUnicode);
