// Writes a screen as the picture a monitor shows: each pixel in the colour
// of its palette index, at the screen's own resolution.
#pragma once

#include <span>
#include <string>

#include "framebuffer.h"
#include "palette.h"

// False when the file cannot be written.
bool WritePng(const std::string& path, const Framebuffer& pixels, std::span<const Rgb> colours);
// Binary PPM (P6).
bool WritePpm(const std::string& path, const Framebuffer& pixels, std::span<const Rgb> colours);
