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
