// Reading a tip file into its lines by the viewer's rules, for the viewer
// and for everything else that looks at a tip's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "line_collection.h"

struct TTipText {
    // Where the file was looked for (TipFilePath) and the status of its open.
    std::string path;
    uint16_t status = 0;
    size_t longest = 0;
    bool hasListing = false;
};

// Finds the tip file of baseName as the reader finds it and appends its
// lines to lines: at most 255 bytes a line, up to a Ctrl-Z, and no more
// than the collection holds. Reading stops early, keeping what it has,
// when memory runs low.
TTipText LoadTipLines(const std::string& baseName, TLineCollection& lines);
