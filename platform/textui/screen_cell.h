#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One character cell of the screen: a code page 437 byte and its attribute
// (low nibble foreground, high nibble background, as on the PC).
struct TScreenCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const TScreenCell&) const = default;
};

// Eight cells side by side, one 16-bit lane a cell: the compiler fills,
// compares and counts them eight at a time where the machine can.
using TCellLanes = uint16_t __attribute__((vector_size(16)));
constexpr int kCellsALane = 8;

// count copies of cell: eight at a time, the last eight ending at the end.
inline void FillCells(TScreenCell* cells, size_t count, TScreenCell cell) {
    if (count < kCellsALane) {
        for (size_t i = 0; i < count; ++i) cells[i] = cell;
        return;
    }
    uint16_t bits;
    std::memcpy(&bits, &cell, sizeof bits);
    const TCellLanes eight = TCellLanes{} + bits;  // the cell in every lane
    for (size_t i = 0; i + kCellsALane <= count; i += kCellsALane)
        std::memcpy(static_cast<void*>(cells + i), &eight, sizeof eight);
    std::memcpy(static_cast<void*>(cells + count - kCellsALane), &eight, sizeof eight);
}

// The characters of text, each beside attr, from cells on: a row's text
// sixteen characters at a time where the machine has the instructions for
// it, else four.
inline void PutText(TScreenCell* cells, std::string_view text, uint8_t attr) {
    static_assert(sizeof(TScreenCell) == 2 && offsetof(TScreenCell, ch) == 0);
    const char* from = text.data();
    const size_t count = text.size();
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
    for (; i + 16 <= count; i += 16) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i), _mm_unpacklo_epi8(chars, attrs));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i + 8),
                         _mm_unpackhi_epi8(chars, attrs));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t attrs = 0x0100010001000100u * attr;
        for (; i + 4 <= count; i += 4) {
            uint32_t four;
            std::memcpy(&four, from + i, sizeof four);
            const uint64_t spread = (four & 0xFFu) | (uint64_t{four & 0xFF00u} << 8) |
                                    (uint64_t{four & 0xFF0000u} << 16) |
                                    (uint64_t{four & 0xFF000000u} << 24);
            const uint64_t fourCells = spread | attrs;
            std::memcpy(static_cast<void*>(cells + i), &fourCells, sizeof fourCells);
        }
    }
    for (; i < count; ++i) cells[i] = TScreenCell{static_cast<uint8_t>(from[i]), attr};
}

// Screen modes.
constexpr uint16_t smBW80 = 0x0002;
constexpr uint16_t smCO80 = 0x0003;
constexpr uint16_t smMono = 0x0007;
constexpr uint16_t smFont8x8 = 0x0100;
