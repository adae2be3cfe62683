// The terminal's description from terminfo: the strings that move the
// cursor, switch screens and set attributes, and what it promises about
// colours. Read once, when a layer takes the terminal over.
#pragma once

#include <new>
#include <string>
#include <string_view>

namespace term {

// Why a terminal cannot be driven; the same answer for every layer.
enum class Refusal {
    kNone,
    kNoType,              // TERM unset or empty
    kUnknownType,         // terminfo has no such type
    kNoCursorAddressing,  // dumb, or a hard-copy terminal: nothing can be placed
};

struct Description {
    std::string name;          // TERM
    int colours = 0;           // terminfo's colors, 0 without
    bool rgb = false;          // terminfo says it takes direct colour (RGB or Tc)
    bool autoMargins = false;  // am: writing the last column moves on
    bool eatsNewline = false;  // xenl: ... but only after one more character

    // Empty when the terminal has none.
    std::string enterAlternate, leaveAlternate;        // smcup, rmcup
    std::string hideCursor, showCursor;                // civis, cnorm
    std::string plain, bold, dim, reverse, underline;  // sgr0 ...
    std::string scrollRegion;                          // csr, rows as its parameters
    std::string scrollForward, scrollReverse;          // ind, ri: one line
    std::string scrollForwardBy, scrollReverseBy;      // indn, rin: %p1 lines
    std::string moveRight;                             // cuf: %p1 columns
    // What follows a glyph to repeat it until it stands %p2 times in all:
    // rep without its leading %p1%c, empty unless rep has that form.
    std::string repeatAfterGlyph;
    std::string clearScreen;  // clear

    // Cursor to the 0-based row and column.
    std::string MoveTo(int row, int column) const;

    std::string cursorAddress;  // cup, with its parameters still in it
};

// A capability of the description with its first two parameters filled in.
std::string WithParameters(const std::string& capability, int first, int second = 0);

// Thrown when the layer cannot start for lack of memory: the terminal is fine.
class OutOfMemory : public std::bad_alloc {
  public:
    const char* what() const noexcept override { return "not enough memory to start"; }
};

// Reads the description of the terminal type `name` (null for none).
// Throws OutOfMemory when terminfo has the type but memory ran out reading it.
Refusal Describe(const char* name, Description& description);

// What a program says when it refuses, without its own name.
std::string RefusalMessage(Refusal refusal, const std::string& name);

// The terminal type this process runs under, decided once for both layers.
Refusal DescribeEnvironment(Description& description);

}  // namespace term
