#include "adapter_detection.h"

#include <unistd.h>

#include "graph_constants.h"

int AdapterForTerminal(const TerminalTraits& traits) {
    if (!traits.is_terminal || traits.refusal != term::Refusal::kNone) return grNotDetected;
    if (traits.colours == term::ColourDepth::kNone) return HercMono;
    return VGA;
}

TerminalTraits CurrentTerminalTraits() {
    TerminalTraits traits;
    traits.is_terminal = isatty(STDOUT_FILENO) == 1;
    if (!traits.is_terminal) return traits;
    try {
        traits.refusal = term::DescribeEnvironment(traits.description);
    } catch (const term::OutOfMemory&) {
        traits.refusal = term::Refusal::kNoType;  // no title screen; the desktop says why
        return traits;
    }
    const auto& d = traits.description;
    traits.colours = term::ChooseColourDepth(term::EnvironmentColourFacts(d.colours, d.rgb));
    traits.charset = term::TerminalCharset();
    return traits;
}
