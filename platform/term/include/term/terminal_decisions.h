// What the desktop and the title screen make of a terminal, from what it
// answered first and from terminfo and the environment second: whether a
// multiplexer stands in between, how far `rep` can be trusted, the colours
// it draws, the image protocol it speaks, and whether it has left and right
// margins. A pure function of its facts.
#pragma once

#include <optional>
#include <string>

#include "term/colour_support.h"

namespace term {

enum class Multiplexer {
    kNone,
    kTmux,    // repeats a glyph of one byte only
    kScreen,  // GNU screen: no repeats, no direct colour
};

enum class RepeatPolicy {
    kNever,          // glyphs are spelled out
    kOneByteGlyphs,  // only a glyph of one byte is repeated
    kAnyGlyph,
};

enum class ImageProtocol { kNone, kSixel, kKitty, kIterm2 };

// What the terminal did with a glyph and CSI 2 b: a probe written where
// the cursor position is then reported.
enum class RepeatProbe { kNotAnswered, kRepeated, kDropped };

struct TerminalFacts {
    // The environment.
    std::string term;           // TERM
    bool tmuxVariable = false;  // TMUX set and not empty
    bool styVariable = false;   // STY set and not empty
    std::string colorTerm;      // COLORTERM
    bool noColor = false;       // NO_COLOR set and not empty
    std::string termProgram;    // TERM_PROGRAM
    bool kittyWindow = false;   // KITTY_WINDOW_ID set
    // terminfo.
    int terminfoColours = 0;
    bool terminfoRgb = false;
    bool terminfoRepeat = false;  // rep in a form we can send
    // The answers.
    std::optional<int> deviceType;  // the first value of the Secondary Device Attributes
    std::string version;            // XTVERSION's text, empty without
    bool sixelAttribute = false;    // the Primary Device Attributes list 4
    RepeatProbe oneByteRepeat = RepeatProbe::kNotAnswered;
    RepeatProbe multiByteRepeat = RepeatProbe::kNotAnswered;
    std::optional<int> leftRightMargins;  // DECRQM's answer for mode 69 (DECLRMM)
};

struct TerminalDecisions {
    Multiplexer multiplexer = Multiplexer::kNone;
    RepeatPolicy repeat = RepeatPolicy::kNever;
    ColourDepth colours = ColourDepth::kNone;
    ImageProtocol images = ImageProtocol::kNone;
    // Left and right margins can be set (DECLRMM on, then DECSLRM), so that
    // rows scroll within some of the columns.
    bool leftRightMargins = false;
    bool operator==(const TerminalDecisions&) const = default;
};

// The Secondary Device Attributes types of the multiplexers.
constexpr int kTmuxDeviceType = 84;
constexpr int kScreenDeviceType = 83;

TerminalDecisions DecideTerminal(const TerminalFacts& facts);

// Whether the terminal's name says it draws the 256-colour table, whatever
// terminfo says of the TERM it runs under.
bool DrawsIndexedColours(const std::string& version);

}  // namespace term
