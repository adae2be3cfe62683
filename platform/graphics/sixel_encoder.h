// A sixel image of the screen: one colour register for each palette index,
// bands of six rows, runs of four or more equal columns coded as repeats.
#pragma once

#include <span>
#include <string>

#include "framebuffer.h"
#include "palette.h"

// Appends the whole image, from the opening DCS to the closing ST. Rows are
// repeated or dropped evenly to make output_height rows (the screen's own
// height keeps them as they are).
void AppendSixelImage(const Framebuffer& pixels, std::span<const Rgb> colours, int output_height,
                      std::string& out);
