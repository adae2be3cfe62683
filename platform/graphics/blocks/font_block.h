// A stroked font as a block in memory.
//
// Glyph coordinates are font units: x from the glyph's left edge, y from
// the baseline with negative values above it (screen orientation).
//
// Layout (little-endian):
//   0  "TSSF"              signature
//   4  u16 version         1
//   6  name                4 bytes, e.g. "TRIP"
//  10  u32 block size
//  14  u8 first character, u8 glyph count n
//  16  i8 cap height (units above the baseline), i8 descent (units below)
//  18  n glyph records     u16 first point, u16 point count, i8 advance, u8 0
//      points              2 bytes each, x and y as i8; (-128, -128) lifts the pen
//      u32 checksum        of everything before it
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct StrokePoint {
    int8_t x = 0;
    int8_t y = 0;
    bool operator==(const StrokePoint&) const = default;
};

struct StrokeGlyph {
    int8_t advance = 0;
    std::vector<std::vector<StrokePoint>> strokes;  // each a polyline
    bool operator==(const StrokeGlyph&) const = default;
};

struct StrokeFontData {
    std::string name;  // exactly 4 characters
    uint8_t first_char = 32;
    int8_t cap_height = 0;
    int8_t descent = 0;
    std::vector<StrokeGlyph> glyphs;  // for first_char, first_char + 1, ...
    bool operator==(const StrokeFontData&) const = default;
};

std::vector<uint8_t> EncodeFontBlock(const StrokeFontData& font);

// Nothing when the block is not an intact font block.
std::optional<StrokeFontData> DecodeFontBlock(std::span<const uint8_t> block);
