/*
 * Works out the red, green and blue of EGA and terminal colour numbers. EGA colours come from
 * their bits, two for each primary; terminal colours come from a table for the first sixteen and
 * from arithmetic for the cube and the greys.
 */
#include "palette.h"

#include <cstddef>

namespace {

// The two bits make a level 0 to 3, and steps of 0x55 spread it over 0 to 255. Colour 20 has bits
// 4 and 2 set: red is level 2 (0xAA), green level 1 (0x55) and blue 0, which is brown.
uint8_t Primary(uint8_t ega_colour, int strong_bit, int weak_bit) {
    const int level = ((ega_colour >> strong_bit) & 1) * 2 + ((ega_colour >> weak_bit) & 1);
    return static_cast<uint8_t>(level * 0x55);
}

}  // namespace

Rgb EgaColourRgb(uint8_t ega_colour) {
    return {Primary(ega_colour, 2, 5), Primary(ega_colour, 1, 4), Primary(ega_colour, 0, 3)};
}

const std::array<uint8_t, 16>& StandardEgaPalette() {
    static constexpr std::array<uint8_t, 16> kPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                         56, 57, 58, 59, 60, 61, 62, 63};
    return kPalette;
}

Rgb XtermColour(int index) {
    static constexpr std::array<Rgb, 16> kNamed = {{{0, 0, 0},
                                                    {205, 0, 0},
                                                    {0, 205, 0},
                                                    {205, 205, 0},
                                                    {0, 0, 238},
                                                    {205, 0, 205},
                                                    {0, 205, 205},
                                                    {229, 229, 229},
                                                    {127, 127, 127},
                                                    {255, 0, 0},
                                                    {0, 255, 0},
                                                    {255, 255, 0},
                                                    {92, 92, 255},
                                                    {255, 0, 255},
                                                    {0, 255, 255},
                                                    {255, 255, 255}}};
    // The index must lie in 0..255; a negative one would read before the table.
    if (index < 16) return kNamed[static_cast<size_t>(index)];
    if (index < 232) {
        const int i = index - 16;
        auto level = [](int v) { return static_cast<uint8_t>(v == 0 ? 0 : 55 + 40 * v); };
        // The cube's digits in base 6, red first. Code 208 gives i = 192 and digits 5, 2, 0, so
        // the colour is 255, 135, 0.
        return {level(i / 36), level(i / 6 % 6), level(i % 6)};
    }
    // Runs from 8 for code 232 to 238 for code 255, so it fits a byte.
    const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
}
