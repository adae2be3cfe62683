/*
 * Turns lines of text into a pixel mask of large letters. A first pass measures the lines in
 * blocks and rejects characters without a glyph; the block size then follows from the widest line
 * and the total number of rows. The second pass relies on those checks and fills one rectangle for
 * each set block.
 */
#include "block_letters.h"

#include <algorithm>
#include <map>

namespace {

constexpr int kLetterRows = 7;
constexpr int kLetterGap = 1;  // blocks between letters
constexpr int kLineGap = 2;    // blocks between lines

using Glyph = std::vector<std::string>;  // kLetterRows rows of '#' and '.'

// Built on the first call and shared afterwards. The rows of a glyph must be equally long, since
// the first row is taken as the width of the whole glyph.
const std::map<char, Glyph>& Glyphs() {
    static const std::map<char, Glyph> kGlyphs = {
        {' ', {"...", "...", "...", "...", "...", "...", "..."}},
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    };
    return kGlyphs;
}

// Width of a line in blocks; nothing for a character without a glyph.
std::optional<int> LineColumns(const std::string& line) {
    int columns = 0;
    for (char c : line) {
        const auto it = Glyphs().find(c);
        if (it == Glyphs().end()) return std::nullopt;
        columns += static_cast<int>(it->second.front().size());
    }
    // Gaps stand only between characters: "PRESS" is 5 * 5 + 4 = 29 blocks. The max keeps an empty
    // line at 0 instead of -1.
    return columns + kLetterGap * std::max(static_cast<int>(line.size()) - 1, 0);
}

}  // namespace

std::optional<LetterMask> LetterLines(const std::vector<std::string>& lines, int width, int height,
                                      int margin) {
    if (lines.empty()) return std::nullopt;
    int widest = 0;
    for (const auto& line : lines) {
        const auto columns = LineColumns(line);
        if (!columns) return std::nullopt;
        widest = std::max(widest, *columns);
    }
    // Two lines need 7 * 2 + 2 = 16 rows of blocks.
    const int rows = kLetterRows * static_cast<int>(lines.size()) +
                     kLineGap * (static_cast<int>(lines.size()) - 1);
    // Rounds down, so the lettering never enters the margin. "TIPSTREAM" is 51 blocks wide, which
    // in 517 pixels with a margin of 4 gives 509 / 51 = 9 pixels a block. The max avoids dividing
    // by zero when the lines hold no characters.
    const int block_width = (width - 2 * margin) / std::max(widest, 1);
    const int block_height = (height - 2 * margin) / rows;
    // Also catches a picture smaller than its margins, where the division gives zero or less.
    if (block_width < 1 || block_height < 1) return std::nullopt;

    LetterMask mask{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 0)};
    const int top = (height - rows * block_height) / 2;
    for (size_t line_index = 0; line_index < lines.size(); ++line_index) {
        const std::string& line = lines[line_index];
        int block_x = 0;
        // Each line is centred on its own width, so a short one is indented. The dereference
        // relies on the first pass having measured every line.
        const int left = (width - *LineColumns(line) * block_width) / 2;
        const int line_top =
            top + static_cast<int>(line_index) * (kLetterRows + kLineGap) * block_height;
        for (char c : line) {
            const Glyph& glyph = Glyphs().at(c);
            for (int row = 0; row < kLetterRows; ++row) {
                const std::string& blocks = glyph[static_cast<size_t>(row)];
                for (size_t column = 0; column < blocks.size(); ++column) {
                    if (blocks[column] != '#') continue;
                    const int x0 = left + (block_x + static_cast<int>(column)) * block_width;
                    const int y0 = line_top + row * block_height;
                    // Needs no clipping, because the block sizes were chosen to keep the widest
                    // line and all rows inside the picture.
                    for (int y = y0; y < y0 + block_height; ++y)
                        std::fill_n(mask.set.begin() + static_cast<long>(y) * width + x0,
                                    block_width, 1);
                }
            }
            block_x += static_cast<int>(glyph.front().size()) + kLetterGap;
        }
    }
    return mask;
}
