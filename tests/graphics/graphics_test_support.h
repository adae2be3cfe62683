// Shared helpers of the graphics tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/builtin_drivers.h"
#include "graphics/builtin_fonts.h"
#include "graphics/framebuffer.h"
#include "graphics/graph.h"
#include "graphics/graphics_device.h"
#include "graphics/memory_device.h"

// Pixel values of an image block, decoded here on their own terms: per row,
// (width + 7) / 8 bytes a plane, plane 0 first, leftmost pixel in bit 7.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> values;
    uint8_t At(int x, int y) const { return values[static_cast<size_t>(y * width + x)]; }
};

inline DecodedImage DecodeImage(std::span<const uint8_t> block, int planes) {
    DecodedImage image;
    image.width = (block[0] | block[1] << 8) + 1;
    image.height = (block[2] | block[3] << 8) + 1;
    const int row_bytes = (image.width + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t value = 0;
            for (int plane = 0; plane < planes; ++plane) {
                const uint8_t byte =
                    block[static_cast<size_t>(4 + (y * planes + plane) * row_bytes + x / 8)];
                if (byte & (0x80 >> (x % 8))) value |= static_cast<uint8_t>(1 << plane);
            }
            image.values.push_back(value);
        }
    }
    return image;
}

struct Box {
    int left = 0;
    int top = 0;
    int right = -1;  // inclusive; right < left when empty
    int bottom = -1;
    bool Empty() const { return right < left; }
};

// The smallest box around the pixels of `value` inside the given rows (and
// columns).
inline Box InkBox(const Framebuffer& pixels, uint8_t value, int first_row, int last_row,
                  int first_column = 0, int last_column = 1 << 20) {
    Box box{pixels.Width(), pixels.Height(), -1, -1};
    for (int y = std::max(first_row, 0); y <= std::min(last_row, pixels.Height() - 1); ++y) {
        for (int x = std::max(first_column, 0); x <= std::min(last_column, pixels.Width() - 1);
             ++x) {
            if (pixels.At(x, y) != value) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

inline void RegisterEverything() {
    ASSERT_GE(registerdriver(HercDriver()), 0);
    ASSERT_GE(registerdriver(EgaVgaDriver()), 0);
    ASSERT_GE(registerdriver(CgaDriver()), 0);
    ASSERT_GE(registerfont(TriplexFontBlock()), 0);
}

// Draws on a device in memory for the length of a test.
class MemoryScreenTest : public ::testing::Test {
  protected:
    explicit MemoryScreenTest(int adapter = VGA) : device_(adapter) {}
    void SetUp() override {
        SetGraphicsDevice(&device_);
        RegisterEverything();
        graphresult();
    }
    void TearDown() override {
        closegraph();
        SetGraphicsDevice(nullptr);
    }
    // The screen as drawn so far.
    const ShownScreen& Shown() {
        PresentGraphics();
        EXPECT_TRUE(device_.LastShown().has_value());
        return *device_.LastShown();
    }
    void Enter(int driver, int mode) {
        initgraph(driver, mode, "");
        ASSERT_EQ(graphresult(), grOk);
    }

    MemoryDevice device_;
};
