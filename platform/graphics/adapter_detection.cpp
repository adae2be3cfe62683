/*
 * Turns what the terminal layer reports about standard output into a driver number: being a
 * terminal and not being refused come first, then colour decides.
 */
#include "adapter_detection.h"

#include <unistd.h>

#include "graph_constants.h"
#include "term/current_terminal.h"

int AdapterForTerminal(const TerminalTraits& traits) {
    if (!traits.is_terminal || traits.refusal != term::Refusal::kNone) return grNotDetected;
    if (traits.colours == term::ColourDepth::kNone) return HercMono;
    return VGA;
}

TerminalTraits CurrentTerminalTraits() {
    TerminalTraits traits;
    traits.is_terminal = isatty(STDOUT_FILENO) == 1;
    // The default traits already mean no adapter, so the terminal layer is not consulted for a
    // file or pipe.
    if (!traits.is_terminal) return traits;
    try {
        const term::Terminal& terminal = term::DescribedTerminal();
        traits.refusal = terminal.refusal;
        traits.description = terminal.description;
        traits.colours = terminal.decisions.colours;
        traits.charset = terminal.charset;
    } catch (const term::OutOfMemory&) {
        traits.refusal = term::Refusal::kNoType;  // no title screen; the desktop says why
    }
    return traits;
}
