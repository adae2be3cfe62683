// Which lines of a tip belong to its listing: those between a line with the
// BEGIN marker and the next line with the END marker, the marker lines left
// out.
#pragma once

#include <string_view>

// Applies the rule to the next line of a walk and says whether it is a
// listing line. inListing carries the walk's state from line to line; a
// walk starts with it false.
bool TakeListingLine(std::string_view line, bool& inListing);
