// Filled polygons: every pixel of the lattice inside or on the border, with
// the even-odd rule where edges cross.
#pragma once

#include <cstdint>
#include <span>

#include "framebuffer.h"
#include "point_type.h"

void FillPolygon(Framebuffer& screen, std::span<const PointType> points, uint8_t value);

// The closed outline through the points.
void OutlinePolygon(Framebuffer& screen, std::span<const PointType> points, uint8_t value);
