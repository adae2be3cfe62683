/*
 * Matches file names against DOS patterns: a plain glob match comes first, and when it fails the
 * pattern's ending may earn it a second try with that ending cut off.
 */
#include "dos_wildcard.h"

namespace {

char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Plain glob matching; a failed '*' is retried one character further, so
// the work stays proportional to pattern length times name length.
bool GlobMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t starP = std::string_view::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // The latest '*' takes one more character and matching resumes behind it: "*ab" on
            // "aab" fails at the second 'a', then the star swallows the first.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

bool MatchesDosWildcard(std::string_view pattern, std::string_view name) {
    if (GlobMatch(pattern, name)) return true;
    // "*.*" finds no dot in "README", so it is tried again as "*".
    if (EndsWith(pattern, ".*")) return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
    // "*." becomes "*" for "README", but not for "a.txt".
    if (EndsWith(pattern, ".") && name.find('.') == std::string_view::npos)
        return GlobMatch(pattern.substr(0, pattern.size() - 1), name);
    return false;
}
