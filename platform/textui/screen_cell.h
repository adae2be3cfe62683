#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// One character cell of the screen: a code page 437 byte and its attribute
// (low nibble foreground, high nibble background, as on the PC).
struct TScreenCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const TScreenCell&) const = default;
};

// count copies of cell: the first, then what is filled copied on, so that a
// row takes a few copies and not a store a cell.
inline void FillCells(TScreenCell* cells, size_t count, TScreenCell cell) {
    if (count == 0) return;
    cells[0] = cell;
    for (size_t filled = 1; filled < count;) {
        const size_t more = std::min(filled, count - filled);
        std::memcpy(cells + filled, cells, more * sizeof(TScreenCell));
        filled += more;
    }
}

// Screen modes.
constexpr uint16_t smBW80 = 0x0002;
constexpr uint16_t smCO80 = 0x0003;
constexpr uint16_t smMono = 0x0007;
constexpr uint16_t smFont8x8 = 0x0100;
