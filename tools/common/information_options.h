// --help and --version, the same for both tools.
#pragma once

#include <string_view>

// True when the first argument asked for the usage or the version; it has
// then been printed on standard output.
bool PrintInformationOption(int argc, char** argv, std::string_view program,
                            std::string_view usage);
