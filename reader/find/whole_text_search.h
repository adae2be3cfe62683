// Finding a text in a tip file read whole: the lines that hold it, with
// their numbers, exactly as reading the file line by line into a
// TLineCollection and searching each line would give them, but with only
// the lines around a match cut out.
#pragma once

#include <string_view>
#include <vector>

// A line that holds the text: its index in the tip and its bytes as the
// viewer keeps them (at most 255).
struct TFoundLine {
    int index;
    std::string_view text;
    friend bool operator==(const TFoundLine&, const TFoundLine&) = default;
};

// Replaces found with the lines of fileText that hold needle, in order, each
// once. fileText is a tip file's bytes up to its Ctrl-Z (TWholeTextFile);
// its lines are cut by the tip line rules, at most as many as a
// TLineCollection holds. The texts point into fileText.
void FindLinesInText(std::string_view fileText, std::string_view needle,
                     std::vector<TFoundLine>& found);
