/*
 * Builds the driver blocks from modes written out in code. Each public function encodes its modes
 * on the first call, keeps the bytes in a static vector and returns a view of them, so later calls
 * encode nothing and the view stays valid until statics are destroyed at exit.
 */
#include "builtin_drivers.h"

#include <vector>

#include "blocks/driver_block.h"
#include "graph.h"
#include "palette.h"

namespace {

// Values follow the order of DriverMode's fields; the casts are needed because braces do not let
// an int narrow.
DriverMode SixteenColours(int adapter, int mode, int height) {
    return {static_cast<uint8_t>(adapter),
            static_cast<uint8_t>(mode),
            640,
            static_cast<uint16_t>(height),
            4,
            PaletteKind::kEga,
            StandardEgaPalette()};
}

DriverMode TwoColours(int adapter, int mode, int width, int height, PaletteKind kind) {
    // Unset pixels black, set pixels white.
    return {static_cast<uint8_t>(adapter),
            static_cast<uint8_t>(mode),
            static_cast<uint16_t>(width),
            static_cast<uint16_t>(height),
            1,
            kind,
            {0, 63}};
}

}  // namespace

std::span<const uint8_t> HercDriver() {
    static const std::vector<uint8_t> block = EncodeDriverBlock(
        {"HERC", {TwoColours(HercMono, HercMonoHi, 720, 348, PaletteKind::kFixed)}});
    return block;
}

std::span<const uint8_t> EgaVgaDriver() {
    static const std::vector<uint8_t> block =
        EncodeDriverBlock({"EGAVGA",
                           {SixteenColours(EGA, EGALo, 200), SixteenColours(EGA, EGAHi, 350),
                            SixteenColours(VGA, VGALo, 200), SixteenColours(VGA, VGAMed, 350),
                            SixteenColours(VGA, VGAHi, 480)}});
    return block;
}

std::span<const uint8_t> CgaDriver() {
    static const std::vector<uint8_t> block =
        EncodeDriverBlock({"CGA",
                           {TwoColours(CGA, CGAHi, 640, 200, PaletteKind::kTwoColour),
                            TwoColours(MCGA, 4, 640, 200, PaletteKind::kTwoColour)}});
    return block;
}
