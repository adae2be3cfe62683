/*
 * Copies argv into a function-local static; until SetCommandLine has run, ParamStr gives an empty
 * string.
 */
#include "command_line.h"

#include <vector>

namespace {
std::vector<std::string>& Arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}
}  // namespace

void SetCommandLine(int argc, char** argv) {
    Arguments().assign(argv, argv + argc);
}

std::string ParamStr(int index) {
    const auto& args = Arguments();
    if (index < 0 || static_cast<size_t>(index) >= args.size()) return {};
    return args[static_cast<size_t>(index)];
}

int ParamCount() {
    const auto& args = Arguments();
    // Without the empty check the count would be -1 before SetCommandLine.
    return args.empty() ? 0 : static_cast<int>(args.size()) - 1;
}
