// A text searched for in every tip of the catalogue and in the help text,
// each file read whole and searched as one text, with the lines and line
// numbers that the viewer's reading would give.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_tips.h"
#include "whole_text_search.h"

// What one tip gave: where its file was looked for and the status of its
// open (not 0 when it could not be opened), and the lines that hold the
// text, in order.
struct TTipSearch {
    const TCatalogueTip& tip;
    const std::string& path;
    uint16_t status;
    const std::vector<TFoundLine>& matching;
};

// Calls visit for every tip in catalogue order, the help text last, also
// for tips without a match or without a file. The lines found live until
// visit returns.
void SearchCollection(std::string_view needle, const std::function<void(const TTipSearch&)>& visit);

// A tip that holds the text, and on how many of its lines.
struct TFoundTip {
    const TCatalogueTip* tip;
    int matchingLines;
};

// The tips that hold the text, in catalogue order; files that cannot be
// read are passed over.
std::vector<TFoundTip> FindInCollection(std::string_view needle);
