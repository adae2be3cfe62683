// File name wildcards as DOS users know them, on names of any length.
#pragma once

#include <string_view>

// Whether text holds a wildcard character ('*' or '?').
bool HasWildcard(std::string_view text);

// Whether name matches pattern. '*' stands for any run of characters (dots
// included), '?' for exactly one. As on DOS, a pattern ending in ".*" also
// takes names without an extension ("*.*" matches every name, "README"
// too), a pattern ending in a lone "." takes only names without a dot, and
// letters match in either case.
bool MatchesDosWildcard(std::string_view pattern, std::string_view name);
