// Points and rectangles of the screen, in character cells.
#pragma once

#include <algorithm>

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
    TPoint operator+(TPoint o) const { return {x + o.x, y + o.y}; }
    TPoint operator-(TPoint o) const { return {x - o.x, y - o.y}; }
};

// A rectangle from A (top left, inside) to B (bottom right, outside).
struct TRect {
    TPoint a;
    TPoint b;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint pa, TPoint pb) : a(pa), b(pb) {}

    bool operator==(const TRect&) const = default;

    void Move(int dx, int dy) {
        a.x += dx;
        a.y += dy;
        b.x += dx;
        b.y += dy;
    }
    // Moves each side outwards, so negative values shrink: (0, 0, 10, 5) grown by (-1, -1) becomes
    // (1, 1, 9, 4).
    void Grow(int dx, int dy) {
        a.x -= dx;
        a.y -= dy;
        b.x += dx;
        b.y += dy;
    }
    // Rectangles that do not meet leave a past b: columns 0 to 3 and 5 to 8 give a.x = 5 and b.x =
    // 3. Empty() tells this, and Width() is then negative.
    void Intersect(const TRect& r) {
        a.x = std::max(a.x, r.a.x);
        a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x);
        b.y = std::min(b.y, r.b.y);
    }
    // The smallest rectangle around both, gap included. An empty one still counts by its corners:
    // a default TRect stretches the result to (0, 0).
    void Union(const TRect& r) {
        a.x = std::min(a.x, r.a.x);
        a.y = std::min(a.y, r.a.y);
        b.x = std::max(b.x, r.b.x);
        b.y = std::max(b.y, r.b.y);
    }
    bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    bool Empty() const { return a.x >= b.x || a.y >= b.y; }
    int Width() const { return b.x - a.x; }
    int Height() const { return b.y - a.y; }
};
