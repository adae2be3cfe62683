// A text searched for in every tip of the catalogue and in the help text,
// each read as the viewer reads it.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "catalogue_tips.h"
#include "tips/line_collection.h"
#include "tips/tip_text.h"

// What one tip gave: its file (status not 0 when it could not be opened),
// its lines, and the indexes of those that hold the text.
struct TTipSearch {
    const TCatalogueTip& tip;
    const TTipText& file;
    const TLineCollection& lines;
    const std::vector<int>& matching;
};

// Calls visit for every tip in catalogue order, the help text last, also
// for tips without a match or without a file.
void SearchCollection(std::string_view needle, const std::function<void(const TTipSearch&)>& visit);

// A tip that holds the text, and on how many of its lines.
struct TFoundTip {
    const TCatalogueTip* tip;
    int matchingLines;
};

// The tips that hold the text, in catalogue order; files that cannot be
// read are passed over.
std::vector<TFoundTip> FindInCollection(std::string_view needle);
