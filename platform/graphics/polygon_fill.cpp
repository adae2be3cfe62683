/*
 * Draws polygons on the screen, filled or as an outline. The fill goes row by row: it collects
 * where the edges cross the row, sorts the crossings and fills between each pair. Both functions
 * close the polygon themselves by joining the last point to the first.
 */
#include "polygon_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

void FillPolygon(Framebuffer& screen, std::span<const PointType> points, uint8_t value) {
    if (points.size() < 3) return;
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](PointType a, PointType b) { return a.y < b.y; });
    // Only rows on the screen are visited, however far the points lie outside it.
    const int top = std::max<int>(low->y, 0);
    const int bottom = std::min<int>(high->y, screen.Height() - 1);

    std::vector<double> crossings;
    for (int y = top; y <= bottom; ++y) {
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const PointType a = points[i];
            const PointType b = points[(i + 1) % points.size()];
            if (a.y == b.y) continue;
            // Half-open in y, so that a vertex shared by two edges counts once.
            const int y_min = std::min(a.y, b.y);
            const int y_max = std::max(a.y, b.y);
            if (y < y_min || y >= y_max) continue;
            // The edge from (0, 0) to (10, 4) crosses row 2 at 0 + 2 x 10 / 4 = 5.
            crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // Pairing sorted crossings is the even-odd rule. Rounding inwards keeps to pixels between
        // them: 2.3 and 5.7 fill 3 to 5, while 2.3 and 2.7 fill none.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int from = static_cast<int>(std::ceil(crossings[i]));
            const int to = static_cast<int>(std::floor(crossings[i + 1]));
            if (from <= to) screen.HorizontalSpan(from, to, y, value);
        }
    }
}

void OutlinePolygon(Framebuffer& screen, std::span<const PointType> points, uint8_t value) {
    for (size_t i = 0; i < points.size(); ++i) {
        const PointType a = points[i];
        const PointType b = points[(i + 1) % points.size()];
        screen.Line(a.x, a.y, b.x, b.y, value);
    }
}
