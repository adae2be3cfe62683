#include "palette.h"

namespace {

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
