/*
 * Picks how many colours a terminal gets and turns an RGB colour into the number parameters of the
 * escape sequence that sets it. ChooseColourDepth decides from facts alone; EnvironmentColourFacts
 * gathers those facts from terminfo values and two environment variables. ColourParameters then
 * reduces the colour to what the chosen depth can show: unchanged, the nearest entry of the
 * 256-colour table, or the nearest VGA colour renumbered for ANSI. Nearness is the squared
 * distance in RGB, and the lower index wins a tie within a table.
 */
#include "term/colour_support.h"

#include <array>
#include <cstdlib>

namespace term {
namespace {

constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The levels of each axis of xterm's 6 x 6 x 6 colour cube.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The index must be 16 to 255: below 16 the cube offset turns negative and the subscripts leave
// the array. The greys run from 8 at 232 to 238 at 255.
Rgb IndexedColour(int index) {
    if (index >= 232) {
        auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    int cube = index - 16;
    // The offset is a base-6 number with red as its highest digit: 110 gives 94, digits 2, 3, 4,
    // so the colour is 135, 175, 215.
    return {static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(cube / 36)]),
            static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(cube / 6 % 6)]),
            static_cast<uint8_t>(kCubeLevels[static_cast<size_t>(cube % 6)])};
}

int Distance(Rgb a, Rgb b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

ColourDepth ChooseColourDepth(const ColourFacts& facts) {
    // Tested first, so that NO_COLOR beats even a terminal that promises direct colour.
    if (facts.noColor) return ColourDepth::kNone;
    if (facts.colorTerm == "truecolor" || facts.colorTerm == "24bit" || facts.terminfoRgb)
        return ColourDepth::kDirect;
    if (facts.terminfoColours >= 256) return ColourDepth::kIndexed;
    if (facts.terminfoColours >= 16) return ColourDepth::kAnsi16;
    if (facts.terminfoColours >= 8) return ColourDepth::kAnsi8;
    return ColourDepth::kNone;
}

ColourFacts EnvironmentColourFacts(int terminfoColours, bool terminfoRgb) {
    ColourFacts facts;
    facts.terminfoColours = terminfoColours;
    facts.terminfoRgb = terminfoRgb;
    const char* colorTerm = std::getenv("COLORTERM");
    facts.colorTerm = colorTerm != nullptr ? colorTerm : "";
    const char* noColor = std::getenv("NO_COLOR");
    facts.noColor = noColor != nullptr && *noColor != '\0';
    return facts;
}

Rgb VgaColour(int index) {
    // The mask keeps the subscript in range by wrapping: 16 gives entry 0 again.
    return kVga[static_cast<size_t>(index & 15)];
}

int NearestIndexedColour(Rgb colour) {
    // The cube is a grid: its nearest entry has the nearest level on each
    // axis (the lower of two as near, as the lower entry wins a tie).
    const auto level = [](int value) {
        size_t best = 0;
        for (size_t i = 1; i < kCubeLevels.size(); ++i)
            if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
        return static_cast<int>(best);
    };
    // For 100, 140, 250 the nearest levels are 95, 135 and 255, digits 1, 2, 5, so the entry is 16
    // + 36 + 12 + 5 = 69.
    int best = 16 + 36 * level(colour.r) + 6 * level(colour.g) + level(colour.b);
    int bestDistance = Distance(IndexedColour(best), colour);
    // A grey of the ramp, above the cube, only where it is nearer.
    for (int i = 232; i < 256; ++i) {
        const int distance = Distance(IndexedColour(i), colour);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int NearestVgaColour(Rgb colour) {
    int best = 0;
    for (int i = 1; i < 16; ++i)
        if (Distance(kVga[static_cast<size_t>(i)], colour) <
            Distance(kVga[static_cast<size_t>(best)], colour))
            best = i;
    return best;
}

int AnsiOfVga(int vgaIndex) {
    // VGA's bit 0 is blue and bit 2 red; ANSI's the other way round.
    constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // Bit 3, brightness, means the same in both orders and is carried over: VGA 12, bright red,
    // becomes 1 + 8 = 9.
    return kAnsi[vgaIndex & 7] + (vgaIndex & 8);
}

std::string ColourParameters(Rgb colour, bool background, ColourDepth depth) {
    const std::string layer = background ? "48" : "38";
    switch (depth) {
        case ColourDepth::kNone:
            return {};
        case ColourDepth::kDirect:
            return layer + ";2;" + std::to_string(colour.r) + ';' + std::to_string(colour.g) + ';' +
                   std::to_string(colour.b);
        case ColourDepth::kIndexed:
            return layer + ";5;" + std::to_string(NearestIndexedColour(colour));
        case ColourDepth::kAnsi16:
        case ColourDepth::kAnsi8: {
            int ansi = AnsiOfVga(NearestVgaColour(colour));
            // With eight colours the brightness is dropped: 9 becomes 1, so bright red is sent as
            // 31 and not 91.
            if (depth == ColourDepth::kAnsi8) ansi &= 7;
            int base = ansi >= 8 ? (background ? 100 : 90) : (background ? 40 : 30);
            return std::to_string(base + (ansi & 7));
        }
    }
    return {};
}

}  // namespace term
