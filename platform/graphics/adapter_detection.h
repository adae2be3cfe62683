// Which "graphics adapter" a terminal is: none where no picture can be
// shown, VGA where colours can be, HercMono where only light and dark can.
#pragma once

#include <string>

struct TerminalTraits {
    bool is_terminal = false;  // standard output
    std::string term;          // TERM
    bool no_color = false;     // NO_COLOR set to something
    int colours = 0;           // what terminfo or COLORTERM promise
};

// detectgraph's driver number: VGA, HercMono, or grNotDetected.
int AdapterForTerminal(const TerminalTraits& traits);

// The traits of this process's standard output.
TerminalTraits CurrentTerminalTraits();
