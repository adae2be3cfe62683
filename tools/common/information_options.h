// --help and --version, the same for both tools.
#pragma once

#include <optional>
#include <string_view>

// When the first argument asks for the usage or the version: prints it on
// standard output and gives the exit code, 0, or 1 when it could not be
// written (then said on standard error). Nothing otherwise.
std::optional<int> HandleInformationOption(int argc, char** argv, std::string_view program,
                                           std::string_view usage);
