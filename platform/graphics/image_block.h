// Image blocks as putimage takes them: a 16-bit little-endian word with the
// width less one, one with the height less one, then the rows from the top;
// each row holds (width + 7) / 8 bytes for every bit plane, plane 0 (the
// lowest bit of the pixel value) first, the leftmost pixel in the highest
// bit; then 2 spare bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framebuffer.h"

// Raster operations of putimage.
enum class PutOperation : int { kCopy = 0, kXor = 1, kOr = 2, kAnd = 3, kNot = 4 };

uint32_t ImageBlockSize(int width, int height, int planes);

// The block of width x height pixel values, given row by row.
std::vector<uint8_t> EncodeImageBlock(int width, int height, int planes,
                                      std::span<const uint8_t> pixels);

struct ImageDimensions {
    int width = 0;
    int height = 0;
};

// The dimensions stored in a block, when it is long enough to hold them and
// its rows.
std::optional<ImageDimensions> ImageBlockDimensions(std::span<const uint8_t> block, int planes);

// Puts the block with its top-left corner at (x, y); what falls off the
// screen is clipped. False, with nothing drawn, for a block too short for
// its dimensions.
bool PutImageBlock(Framebuffer& screen, int x, int y, std::span<const uint8_t> block, int planes,
                   PutOperation operation);
