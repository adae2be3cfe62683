#include "adapter_detection.h"

#include <term.h>
#include <unistd.h>

#include <cstdlib>

#include "graph_constants.h"

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

int TerminfoColours(const std::string& term) {
    int error = 0;
    TERMINAL* previous = cur_term;
    if (setupterm(term.c_str(), STDOUT_FILENO, &error) != 0) return 0;
    const int colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    set_curterm(previous);
    return colours > 0 ? colours : 0;
}

}  // namespace

int AdapterForTerminal(const TerminalTraits& traits) {
    if (!traits.is_terminal || traits.term.empty() || traits.term == "dumb") return grNotDetected;
    if (traits.no_color || traits.colours < 8) return HercMono;
    return VGA;
}

TerminalTraits CurrentTerminalTraits() {
    TerminalTraits traits;
    traits.is_terminal = isatty(STDOUT_FILENO) == 1;
    traits.term = Environment("TERM");
    traits.no_color = !Environment("NO_COLOR").empty();
    if (traits.is_terminal && !traits.term.empty() && traits.term != "dumb") {
        traits.colours = TerminfoColours(traits.term);
        if (!Environment("COLORTERM").empty() && traits.colours < 8) traits.colours = 1 << 24;
    }
    return traits;
}
