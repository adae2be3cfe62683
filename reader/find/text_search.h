// Finding a text in a tip's lines: anywhere in a line, with ASCII letters
// matched in either case and every other byte exactly.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "tips/line_collection.h"

// A place in the lines: the line's index and a byte position in it.
struct TTextPos {
    int line = 0;
    int column = 0;
    friend bool operator==(const TTextPos&, const TTextPos&) = default;
};

// The first occurrence of needle in line that starts at from or later;
// npos when there is none or needle is empty.
size_t FindIgnoringCase(std::string_view line, std::string_view needle, size_t from = 0);

// The indexes of the lines that hold needle, in order.
std::vector<int> MatchingLines(const TLineCollection& lines, std::string_view needle);

// The first occurrence that starts at from or after it, going on from the
// top after the last line; none when needle occurs nowhere.
std::optional<TTextPos> NextMatch(const TLineCollection& lines, std::string_view needle,
                                  TTextPos from);
// The last occurrence that starts before before, going on from the bottom
// above the first line; none when needle occurs nowhere.
std::optional<TTextPos> PreviousMatch(const TLineCollection& lines, std::string_view needle,
                                      TTextPos before);
