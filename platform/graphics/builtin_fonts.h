// The stroked fonts of the library as blocks in memory, for registerfont.
// Made at build time from the Hershey fonts (platform/graphics/fontconv).
#pragma once

#include <cstdint>
#include <span>

std::span<const uint8_t> TriplexFontBlock();  // TRIP, from Hershey Roman Triplex
