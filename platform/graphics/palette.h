// Colours of the screen: the 64 colours an EGA can show, the standard
// sixteen of the PC, and the 256 of a terminal's colour codes.
#pragma once

#include <array>
#include <cstdint>

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// An EGA colour number 0..63, bits rgbRGB: the upper-case bits give two
// thirds of a primary, the lower-case ones one third.
Rgb EgaColourRgb(uint8_t ega_colour);

// The EGA colour numbers of the sixteen standard colours (black, blue, ...,
// brown as 20, ..., white as 63): the start-up palette of the 16-colour modes.
const std::array<uint8_t, 16>& StandardEgaPalette();

// The colour a terminal's colour code 0..255 shows, as xterm sets them up:
// sixteen named colours, a 6 x 6 x 6 cube, 24 greys.
Rgb XtermColour(int index);
