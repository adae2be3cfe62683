// A picture as the image protocols of kitty and iTerm2 take it: the screen
// at the fitted size, reduced without losing a stroke where it is smaller
// than the screen, as a PNG file in base64 inside the protocol's escape
// sequences. Placed at the cursor, shown at its own pixel size.
#pragma once

#include <span>
#include <string>

#include "framebuffer.h"
#include "palette.h"

// Kitty's graphics protocol: the file in chunks of at most 4096 base64
// bytes; q=2 keeps the terminal from answering into the keyboard input.
std::string KittyImage(const Framebuffer& pixels, std::span<const Rgb> colours, int width,
                       int height);

// iTerm2's inline file, shown width x height pixels.
std::string Iterm2Image(const Framebuffer& pixels, std::span<const Rgb> colours, int width,
                        int height);
