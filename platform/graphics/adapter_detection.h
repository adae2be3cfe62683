// Which "graphics adapter" a terminal is: none where no picture can be
// shown, VGA where colours can be, HercMono where only light and dark can.
// The terminal layer decides what the terminal is, as it does for the
// desktop.
#pragma once

#include "term/colour_support.h"
#include "term/locale_choice.h"
#include "term/terminal_description.h"

struct TerminalTraits {
    bool is_terminal = false;  // standard output
    term::Refusal refusal = term::Refusal::kNoType;
    term::ColourDepth colours = term::ColourDepth::kNone;  // kNone also for NO_COLOR
    term::Charset charset = term::Charset::kAscii;
    term::Description description;
};

// detectgraph's driver number: VGA, HercMono, or grNotDetected.
int AdapterForTerminal(const TerminalTraits& traits);

// The traits of this process's standard output.
TerminalTraits CurrentTerminalTraits();
