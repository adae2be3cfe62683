// The two marker lines that enclose a program listing in a tip.
#pragma once

#include <string_view>

constexpr std::string_view beginListingMarker = "---- BEGIN LISTING ----";
constexpr std::string_view endListingMarker = "---- END LISTING ----";

inline bool ContainsMarker(std::string_view line, std::string_view marker) {
    return line.find(marker) != std::string_view::npos;
}
