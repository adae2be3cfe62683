// Writes a screen as the picture a monitor shows: each pixel in the colour
// of its palette index, at the screen's own resolution.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framebuffer.h"
#include "palette.h"

// A PNG file in memory, with a palette of the colours the pixels use; empty
// when it cannot be made.
std::vector<uint8_t> EncodePng(const Framebuffer& pixels, std::span<const Rgb> colours);
// False when the file cannot be written.
bool WritePng(const std::string& path, const Framebuffer& pixels, std::span<const Rgb> colours);
// Binary PPM (P6).
bool WritePpm(const std::string& path, const Framebuffer& pixels, std::span<const Rgb> colours);
