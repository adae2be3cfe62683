// The screen made smaller without losing a stroke: a pixel of the smaller
// picture that lies over any ink of the screen is ink, so that a line one
// screen pixel thin is still there however few pixels are left. Ink is
// every colour but the ground, the colour most of the screen has.
#pragma once

#include <cstdint>
#include <span>

#include "framebuffer.h"
#include "palette.h"

// The palette index of the ground: the colour most pixels have.
uint8_t GroundValue(const Framebuffer& pixels, std::span<const Rgb> colours);

// The screen at width x height (each at least 1). A pixel takes the value
// of the ink found most among the screen pixels whose centres lie in it,
// the ground's where there is none; where no screen pixel's centre lies in
// it (a side that grows), the screen pixel under its own centre.
Framebuffer ReduceKeepingInk(const Framebuffer& pixels, std::span<const Rgb> colours,
                             uint8_t ground, int width, int height);

// The pixels of a symbol cell in a reduced screen: halves across, quarters
// down, what the block symbols can tell apart.
inline constexpr int kCellPixelsAcross = 2;
inline constexpr int kCellPixelsDown = 4;

// Gives every cell of a screen reduced to whole cells the nearest ink shape
// a block symbol can draw (quadrants, halves, the top or bottom quarter and
// their opposites): an inked pixel is given up only where keeping it would
// ink more than one pixel that has none. A cell ends in two colours: the
// ground and the ink found most in it, or in a cell all of ink its two
// commonest inks, the rarer one taken as the ink.
void RoundToBlockShapes(Framebuffer& cells, std::span<const Rgb> colours, uint8_t ground);
