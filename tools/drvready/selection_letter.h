// drvready's command line: only the first argument counts, and arguments
// are separated by any run of characters with codes up to 32.
#pragma once

#include <string>

// The first argument, as DOS would split the command line.
std::string FirstArgument(int argc, char** argv);

// The argument upper-cased when it is exactly one character long (only a
// to z change), otherwise a blank.
char SelectionLetter(const std::string& firstArgument);
