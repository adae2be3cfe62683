#include "stroke_reduction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace {

constexpr size_t kValues = 256;

// The screen pixels that belong to each of `size` pixels covering `extent`
// screen pixels: those whose centres lie in it, each screen pixel in just
// one, so that a line on an edge between two is not drawn twice as thick;
// where none does (a growing side), the one under its own centre.
struct Span {
    int first;
    int end;
};
std::vector<Span> Spans(int extent, int size) {
    std::vector<Span> spans(static_cast<size_t>(size));
    const int64_t e = extent, n = size;
    // The first screen pixel whose centre is at or past the start of i.
    auto first_centre = [&](int64_t i) { return (2 * i * e + n - 1) / (2 * n); };
    for (int i = 0; i < size; ++i) {
        int64_t first = first_centre(i), end = first_centre(i + 1);
        if (first >= end) {
            first = (2 * i + 1) * e / (2 * n);
            end = first + 1;
        }
        spans[static_cast<size_t>(i)] = {static_cast<int>(first), static_cast<int>(end)};
    }
    return spans;
}

std::array<bool, kValues> InkValues(std::span<const Rgb> colours, uint8_t ground) {
    std::array<bool, kValues> ink{};
    for (size_t v = 0; v < kValues; ++v)
        ink[v] = colours[v % colours.size()] != colours[ground % colours.size()];
    return ink;
}

// Cell shapes as eight bits, bit (row * 2 + column).
constexpr int kCellBits = kCellPixelsAcross * kCellPixelsDown;
using Shape = uint8_t;

// The shapes the block symbols draw: any set of quadrants, and a quarter
// of the cell at its top or bottom with their opposites.
constexpr std::array<Shape, 20> kBlockShapes = [] {
    std::array<Shape, 20> shapes{};
    constexpr Shape kQuadrants[] = {0x05, 0x0A, 0x50, 0xA0};
    for (int set = 0; set < 16; ++set)
        for (int q = 0; q < 4; ++q)
            if (set >> q & 1) shapes[static_cast<size_t>(set)] |= kQuadrants[q];
    shapes[16] = 0x03;
    shapes[17] = 0xC0;
    shapes[18] = 0xFC;
    shapes[19] = 0x3F;
    return shapes;
}();

// For every shape of ink, the block shape it is drawn as.
constexpr std::array<Shape, 256> kNearestBlockShape = [] {
    std::array<Shape, 256> nearest{};
    for (int ink = 0; ink < 256; ++ink) {
        int best_cost = kCellBits + 1, best_lost = kCellBits + 1;
        for (const Shape shape : kBlockShapes) {
            const int lost = std::popcount(static_cast<unsigned>(ink & ~shape & 0xFF));
            const int added = std::popcount(static_cast<unsigned>(shape & ~ink & 0xFF));
            if (lost + added < best_cost || (lost + added == best_cost && lost < best_lost)) {
                best_cost = lost + added;
                best_lost = lost;
                nearest[static_cast<size_t>(ink)] = shape;
            }
        }
    }
    return nearest;
}();

}  // namespace

uint8_t GroundValue(const Framebuffer& pixels, std::span<const Rgb> colours) {
    std::array<int64_t, kValues> counts{};
    for (int y = 0; y < pixels.Height(); ++y)
        for (const uint8_t value : pixels.Row(y)) ++counts[value];
    std::vector<uint8_t> present;
    for (size_t v = 0; v < kValues; ++v)
        if (counts[v] > 0) present.push_back(static_cast<uint8_t>(v));
    // Values of one colour count together.
    uint8_t ground = 0;
    int64_t most = -1;
    for (const uint8_t v : present) {
        int64_t total = 0;
        for (const uint8_t w : present)
            if (colours[v % colours.size()] == colours[w % colours.size()]) total += counts[w];
        if (total > most) {
            most = total;
            ground = v;
        }
    }
    return ground;
}

Framebuffer ReduceKeepingInk(const Framebuffer& pixels, std::span<const Rgb> colours,
                             uint8_t ground, int width, int height) {
    Framebuffer out(width, height);
    out.Fill(ground);
    if (pixels.Width() <= 0 || pixels.Height() <= 0 || colours.empty()) return out;
    const std::array<bool, kValues> ink = InkValues(colours, ground);
    const std::vector<Span> across = Spans(pixels.Width(), width);
    const std::vector<Span> down = Spans(pixels.Height(), height);
    std::array<int, kValues> found{};
    std::vector<uint8_t> seen;  // the ink values counted in `found`
    for (int y = 0; y < height; ++y) {
        const std::span<uint8_t> row = out.Row(y);
        const Span rows = down[static_cast<size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Span columns = across[static_cast<size_t>(x)];
            if (rows.end - rows.first == 1 && columns.end - columns.first == 1) {
                // Growing: the one pixel under it.
                const uint8_t value = pixels.At(columns.first, rows.first);
                if (ink[value]) row[static_cast<size_t>(x)] = value;
                continue;
            }
            for (int sy = rows.first; sy < rows.end; ++sy) {
                const std::span<const uint8_t> source = pixels.Row(sy);
                for (int sx = columns.first; sx < columns.end; ++sx) {
                    const uint8_t value = source[static_cast<size_t>(sx)];
                    if (ink[value] && found[value]++ == 0) seen.push_back(value);
                }
            }
            int most = 0;
            for (const uint8_t value : seen) {
                if (found[value] > most) {
                    most = found[value];
                    row[static_cast<size_t>(x)] = value;
                }
                found[value] = 0;
            }
            seen.clear();
        }
    }
    return out;
}

void RoundToBlockShapes(Framebuffer& cells, std::span<const Rgb> colours, uint8_t ground) {
    if (colours.empty()) return;
    const Rgb& ground_colour = colours[ground % colours.size()];
    for (int top = 0; top + kCellPixelsDown <= cells.Height(); top += kCellPixelsDown) {
        for (int left = 0; left + kCellPixelsAcross <= cells.Width(); left += kCellPixelsAcross) {
            std::array<uint8_t, kCellBits> values{};
            for (int bit = 0; bit < kCellBits; ++bit)
                values[static_cast<size_t>(bit)] =
                    cells.At(left + bit % kCellPixelsAcross, top + bit / kCellPixelsAcross);
            auto colour = [&](uint8_t v) -> const Rgb& { return colours[v % colours.size()]; };
            auto count = [&](uint8_t v) {
                int n = 0;
                for (const uint8_t w : values) n += colour(w) == colour(v);
                return n;
            };
            // The cell's two colours: the ground and its commonest ink; in a
            // cell all of ink, its two commonest inks, the rarer as the shape.
            uint8_t back = ground, fore = ground;
            int fore_count = 0;
            bool any_ground = false;
            for (const uint8_t v : values) {
                if (colour(v) == ground_colour) {
                    any_ground = true;
                } else if (count(v) > fore_count) {
                    fore = v;
                    fore_count = count(v);
                }
            }
            if (!any_ground) {
                back = fore;
                fore_count = 0;
                for (const uint8_t v : values) {
                    if (colour(v) != colour(back) && count(v) > fore_count) {
                        fore = v;
                        fore_count = count(v);
                    }
                }
                if (fore_count == 0) continue;  // one colour: nothing to round
            }
            Shape shape = 0;
            for (int bit = 0; bit < kCellBits; ++bit) {
                const Rgb& c = colour(values[static_cast<size_t>(bit)]);
                if (any_ground ? c != ground_colour : c != colour(back))
                    shape |= static_cast<Shape>(1 << bit);
            }
            const Shape drawn = kNearestBlockShape[shape];
            for (int bit = 0; bit < kCellBits; ++bit)
                cells.Plot(left + bit % kCellPixelsAcross, top + bit / kCellPixelsAcross,
                           drawn >> bit & 1 ? fore : back);
        }
    }
}
