// A vertex of fillpoly's polygons.
#pragma once

#include <cstdint>

struct PointType {
    int16_t x = 0;
    int16_t y = 0;
};
