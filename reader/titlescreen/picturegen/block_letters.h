// Large block lettering for the title pictures: capitals and digits drawn
// on a grid of blocks, seven blocks high, each block as large as the
// picture allows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LetterMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> set;  // 1 where a letter is, row by row

    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               set[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// The lines centred in a width x height picture, leaving at least `margin`
// pixels free on every side. Nothing when a character has no block letter
// or the picture is too small for the lines.
std::optional<LetterMask> LetterLines(const std::vector<std::string>& lines, int width, int height,
                                      int margin);
