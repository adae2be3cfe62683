// Symbol cells of a screen already reduced to a cell's sub-grid and rounded
// to the shapes the block symbols draw (stroke_reduction.h): each cell's
// shape names its symbol, its ink and ground its two colours, so nothing is
// left to match. The colours go out as the terminal's depth takes them,
// each the nearest it has to one of the screen's.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "chafa_picture.h"
#include "framebuffer.h"
#include "palette.h"

// The bytes that draw `cells` (kCellPixelsAcross x kCellPixelsDown pixels a
// cell) into the area: each row from a cursor move, a colour sent only
// where it changes, the attributes reset at the row's end. The depth is
// one with colour codes (not kNone).
std::string BlockCells(const Framebuffer& cells, std::span<const Rgb> colours, uint8_t ground,
                       ColourDepth depth, const PictureArea& area);
