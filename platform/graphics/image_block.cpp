/*
 * Builds, checks and draws image blocks. A block holds width - 1 and height - 1 as 16-bit numbers,
 * then the rows from the top, each as one run of bits per plane, then two spare bytes. The
 * leftmost pixel is the highest bit of its byte, and plane 0 gives bit 0 of the pixel value. The
 * encoder and the drawing loop must agree on this layout, and callers must pass the right number
 * of planes, as the block does not record it.
 */
#include "image_block.h"

#include "blocks/le_bytes.h"

namespace {

constexpr size_t kHeaderSize = 4;
constexpr size_t kSpareSize = 2;

// Rounds up to whole bytes: 8 pixels take 1, 9 take 2.
size_t BytesPerPlaneRow(int width) {
    return (static_cast<size_t>(width) + 7) / 8;
}

uint8_t Combine(uint8_t screen, uint8_t image, PutOperation operation, uint8_t mask) {
    switch (operation) {
        case PutOperation::kCopy:
            return image;
        case PutOperation::kXor:
            return static_cast<uint8_t>(screen ^ image);
        case PutOperation::kOr:
            return static_cast<uint8_t>(screen | image);
        case PutOperation::kAnd:
            return static_cast<uint8_t>(screen & image);
        case PutOperation::kNot:
            // The mask removes the bits above the planes that the inversion sets: in four planes,
            // 5 becomes 10 and not 250.
            return static_cast<uint8_t>(~image & mask);
    }
    return image;
}

}  // namespace

// A 10 x 4 image in four planes takes 4 + 4 * 4 * 2 + 2 = 38 bytes.
uint32_t ImageBlockSize(int width, int height, int planes) {
    return static_cast<uint32_t>(kHeaderSize +
                                 static_cast<size_t>(height) * static_cast<size_t>(planes) *
                                     BytesPerPlaneRow(width) +
                                 kSpareSize);
}

std::vector<uint8_t> EncodeImageBlock(int width, int height, int planes,
                                      std::span<const uint8_t> pixels) {
    std::vector<uint8_t> block;
    block.reserve(ImageBlockSize(width, height, planes));
    AppendLe16(block, static_cast<uint16_t>(width - 1));
    AppendLe16(block, static_cast<uint16_t>(height - 1));
    const size_t row_bytes = BytesPerPlaneRow(width);
    for (int y = 0; y < height; ++y) {
        // The pixels must hold at least width * height values, since subspan does not check.
        const auto row = pixels.subspan(static_cast<size_t>(y) * static_cast<size_t>(width),
                                        static_cast<size_t>(width));
        for (int plane = 0; plane < planes; ++plane) {
            const size_t start = block.size();
            // The new bytes are zero, so only set bits are written and the padding at the end of a
            // row stays 0.
            block.resize(start + row_bytes, 0);
            for (int x = 0; x < width; ++x) {
                // Pixel 10 goes to byte 1, bit 0x20.
                if ((row[static_cast<size_t>(x)] >> plane) & 1)
                    block[start + static_cast<size_t>(x) / 8] |=
                        static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    block.insert(block.end(), kSpareSize, 0);
    return block;
}

std::optional<ImageDimensions> ImageBlockDimensions(std::span<const uint8_t> block, int planes) {
    if (block.size() < kHeaderSize) return std::nullopt;
    // As the numbers are stored less one, a block is at least 1 x 1 and at most 65536 each way.
    const ImageDimensions dimensions{ReadLe16(block, 0) + 1, ReadLe16(block, 2) + 1};
    // The spare bytes at the end are not needed to draw.
    if (block.size() + kSpareSize < ImageBlockSize(dimensions.width, dimensions.height, planes))
        return std::nullopt;
    return dimensions;
}

bool PutImageBlock(Framebuffer& screen, int x, int y, std::span<const uint8_t> block, int planes,
                   PutOperation operation) {
    // This one check covers each read below, so it must use the same planes as the loop.
    const auto dimensions = ImageBlockDimensions(block, planes);
    if (!dimensions) return false;
    const size_t row_bytes = BytesPerPlaneRow(dimensions->width);
    const uint8_t mask = static_cast<uint8_t>((1 << planes) - 1);
    for (int row = 0; row < dimensions->height; ++row) {
        const int screen_y = y + row;
        // Rows and columns outside the screen are skipped one by one, while the offsets into the
        // block still count from its own corner. An image at x -3 thus shows its column 3 at the
        // left edge.
        if (screen_y < 0 || screen_y >= screen.Height()) continue;
        const size_t row_start =
            kHeaderSize + static_cast<size_t>(row) * static_cast<size_t>(planes) * row_bytes;
        auto screen_row = screen.Row(screen_y);
        for (int column = 0; column < dimensions->width; ++column) {
            const int screen_x = x + column;
            if (screen_x < 0 || screen_x >= screen.Width()) continue;
            uint8_t value = 0;
            const size_t byte = static_cast<size_t>(column) / 8;
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (column % 8));
            for (int plane = 0; plane < planes; ++plane) {
                // Gathers one bit from each plane: set in planes 0 and 2, the value is 5.
                if (block[row_start + static_cast<size_t>(plane) * row_bytes + byte] & bit)
                    value |= static_cast<uint8_t>(1 << plane);
            }
            uint8_t& pixel = screen_row[static_cast<size_t>(screen_x)];
            pixel = Combine(pixel, value, operation, mask);
        }
    }
    return true;
}
