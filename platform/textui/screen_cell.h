#pragma once

#include <cstdint>

// One character cell of the screen: a code page 437 byte and its attribute
// (low nibble foreground, high nibble background, as on the PC).
struct TScreenCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const TScreenCell&) const = default;
};

// Screen modes.
constexpr uint16_t smBW80 = 0x0002;
constexpr uint16_t smCO80 = 0x0003;
constexpr uint16_t smMono = 0x0007;
constexpr uint16_t smFont8x8 = 0x0100;
