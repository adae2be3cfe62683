// The three drivers of the library as blocks in memory, for registerdriver.
#pragma once

#include <cstdint>
#include <span>

std::span<const uint8_t> HercDriver();    // HercMono: 720 x 348, monochrome
std::span<const uint8_t> EgaVgaDriver();  // EGA and VGA: 640 x 200 / 350 / 480, sixteen colours
std::span<const uint8_t> CgaDriver();     // CGA and MCGA: 640 x 200, two colours
