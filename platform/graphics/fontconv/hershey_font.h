// Reads a Hershey font in the .jhf text form: one glyph a line, five
// columns of glyph number, three of the vertex count, then the vertices as
// letter pairs counted from 'R', the first pair being the left and right
// edge and " R" lifting the pen.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "graphics/blocks/font_block.h"

// The glyphs are taken in file order as the characters from first_char on.
// The baseline and cap height are those of the capital H. Nothing when the
// text is not a well-formed font.
std::optional<StrokeFontData> ReadHersheyFont(std::istream& in, const std::string& name,
                                              uint8_t first_char = 32);
