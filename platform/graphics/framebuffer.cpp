/*
 * Keeps the pixels in one array, row after row. A span is cut to the screen before it is written,
 * while a line tests each pixel through Plot and so still walks the part outside.
 */
#include "framebuffer.h"

#include <algorithm>
#include <cstdlib>

Framebuffer::Framebuffer(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

void Framebuffer::Fill(uint8_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}

void Framebuffer::HorizontalSpan(int x0, int x1, int y, uint8_t value) {
    if (y < 0 || y >= height_) return;
    if (x0 > x1) std::swap(x0, x1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width_ - 1);
    // The span lay wholly to the left or right.
    if (x0 > x1) return;
    auto row = Row(y);
    std::fill(row.begin() + x0, row.begin() + x1 + 1, value);
}

// Bresenham's method; the negative dy lets one error term serve every slope. (0, 0) to (4, 2)
// plots (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
void Framebuffer::Line(int x0, int y0, int x1, int y1, uint8_t value) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int step_x = x0 < x1 ? 1 : -1;
    const int step_y = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        Plot(x0, y0, value);
        if (x0 == x1 && y0 == y1) break;
        // Taken once, so that both tests see the same error.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += step_x;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += step_y;
        }
    }
}
