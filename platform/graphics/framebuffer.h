// The pixels of the graphics screen: one palette index a pixel, rows from
// the top. Drawing outside the screen is clipped away.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class Framebuffer {
  public:
    Framebuffer(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    uint8_t At(int x, int y) const { return pixels_[Index(x, y)]; }
    std::span<const uint8_t> Row(int y) const {
        return {pixels_.data() + Index(0, y), static_cast<size_t>(width_)};
    }
    std::span<uint8_t> Row(int y) {
        return {pixels_.data() + Index(0, y), static_cast<size_t>(width_)};
    }

    void Plot(int x, int y, uint8_t value) {
        if (Contains(x, y)) pixels_[Index(x, y)] = value;
    }
    void Fill(uint8_t value);
    // Pixels x0..x1 of row y, both ends included, in either order.
    void HorizontalSpan(int x0, int x1, int y, uint8_t value);
    // A one-pixel line with both end points.
    void Line(int x0, int y0, int x1, int y1, uint8_t value);

  private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};
