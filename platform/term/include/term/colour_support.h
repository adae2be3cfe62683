// How many colours the terminal shows and how they are sent, decided once
// for the desktop and the title screen alike.
#pragma once

#include <cstdint>
#include <string>

namespace term {

enum class ColourDepth {
    kNone,     // no colours (or NO_COLOR set): light, dark and attributes only
    kAnsi8,    // the 8 ANSI colours
    kAnsi16,   // ... and their 8 bright ones
    kIndexed,  // the 256-colour table
    kDirect,   // 24-bit RGB
};

struct ColourFacts {
    int terminfoColours = 0;   // terminfo's colors
    bool terminfoRgb = false;  // terminfo RGB or Tc
    std::string colorTerm;     // COLORTERM
    bool noColor = false;      // NO_COLOR set and not empty
};

// NO_COLOR wins; COLORTERM truecolor or 24bit, or terminfo RGB/Tc, give
// direct colour whatever terminfo counts; otherwise terminfo's count.
ColourDepth ChooseColourDepth(const ColourFacts& facts);

// NO_COLOR and COLORTERM from the environment, with terminfo's figures.
ColourFacts EnvironmentColourFacts(int terminfoColours, bool terminfoRgb);

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The 16 colours of a VGA text screen (0 black, 1 blue ... 15 white).
Rgb VgaColour(int index);

// The entry of the 256-colour table nearest to the colour, among the
// colour cube and the grey ramp (16 to 255): entries 0 to 15 follow the
// terminal's theme.
int NearestIndexedColour(Rgb colour);

// The nearest of the 16 VGA colours, as its index.
int NearestVgaColour(Rgb colour);

// The ANSI colour number (0 black, 1 red, ... 7 white, +8 bright) of a VGA
// colour index, whose order is blue, green, cyan, red ...
int AnsiOfVga(int vgaIndex);

// The SGR parameters that set this colour as foreground (or background)
// at this depth: "38;2;r;g;b", "38;5;n", "31", "91"; empty for kNone.
std::string ColourParameters(Rgb colour, bool background, ColourDepth depth);

}  // namespace term
