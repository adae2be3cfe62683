/*
 * Reduces the command line to one selection character, taking the first word found in the
 * arguments.
 */
#include "drvready/selection_letter.h"

#include <string_view>

namespace {
// The unsigned type matters: as negative chars, bytes from 128 up would count as separators.
bool IsSeparator(unsigned char c) {
    return c <= 32;
}
}  // namespace

std::string FirstArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // An argument may itself hold blanks: " b x" gives "b", and an empty or all-blank one is
        // passed over.
        const std::string_view word = argv[i];
        size_t start = 0;
        while (start < word.size() && IsSeparator(static_cast<unsigned char>(word[start]))) ++start;
        size_t end = start;
        while (end < word.size() && !IsSeparator(static_cast<unsigned char>(word[end]))) ++end;
        if (end > start) return std::string(word.substr(start, end - start));
    }
    return {};
}

char SelectionLetter(const std::string& firstArgument) {
    if (firstArgument.size() != 1) return ' ';
    const char c = firstArgument.front();
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
