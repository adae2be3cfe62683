// Filled polygons and image blocks.
#include <cstdlib>

#include "graph.h"
#include "graph_state.h"
#include "image_block.h"
#include "polygon_fill.h"

void setfillstyle(int pattern, int color) {
    ActiveScreen* screen = ScreenOrFail();
    if (!screen) return;
    // A bad pattern leaves both the old pattern and the old colour in force.
    if (pattern != EmptyFill && pattern != SolidFill) {
        SetGraphResult(grError);
        return;
    }
    screen->fill_pattern = pattern;
    screen->fill_colour = screen->PixelValue(color);
}

void fillpoly(std::span<const PointType> points) {
    ActiveScreen* screen = ScreenOrFail();
    if (!screen) return;
    if (points.size() < 2) {
        SetGraphResult(grError);
        return;
    }
    // EmptyFill still paints the inside, with pixel value 0.
    const uint8_t fill = screen->fill_pattern == SolidFill ? screen->fill_colour : 0;
    FillPolygon(screen->pixels, points, fill);
    // Comes after the fill, which could otherwise cover the border.
    OutlinePolygon(screen->pixels, points, screen->colour);
    screen->changed = true;
}

// The corners may come in either order. Without a mode the size is that of one plane, and no error
// is recorded.
unsigned imagesize(int x1, int y1, int x2, int y2) {
    const auto& screen = Graph().screen;
    const int planes = screen ? screen->mode.planes : 1;
    return ImageBlockSize(std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1, planes);
}

void putimage(int x, int y, std::span<const uint8_t> image, int op) {
    ActiveScreen* screen = ScreenOrFail();
    if (!screen) return;
    // The range is tested before the cast, so only 0 to 4 become a PutOperation. A block too short
    // for its own dimensions is an error too.
    if (op < NormalPut || op > NotPut ||
        !PutImageBlock(screen->pixels, x, y, image, screen->mode.planes,
                       static_cast<PutOperation>(op))) {
        SetGraphResult(grError);
        return;
    }
    screen->changed = true;
}
