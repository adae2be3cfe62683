// Rows of cells compared as bytes, four cells to a word: the terminal
// driver's drawing and its choice of rows to move both compare them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "screen_cell.h"

static_assert(sizeof(TScreenCell) == 2);
constexpr int kCellsAWord = 4;

inline bool SameCells(const TScreenCell* a, const TScreenCell* b, int count) {
    return std::memcmp(a, b, static_cast<size_t>(count) * sizeof(TScreenCell)) == 0;
}

// Four cells from `cells` on, the ones past count as zero bytes.
inline uint64_t CellWord(const TScreenCell* cells, int count = kCellsAWord) {
    uint64_t word = 0;
    std::memcpy(&word, cells, static_cast<size_t>(count) * sizeof(TScreenCell));
    return word;
}

// One in each 16-bit lane whose cell differs between the two words.
inline uint64_t DifferingLanes(uint64_t a, uint64_t b) {
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFu;
    constexpr uint64_t kLaneOnes = 0x0001000100010001u;
    const uint64_t bits = a ^ b;
    return ((((bits | (bits >> 8)) & kLowBytes) + kLowBytes) >> 8) & kLaneOnes;
}

// Adds the cells that differ to counts of four columns a word, one 16-bit
// lane a column.
inline void AddDifferences(const TScreenCell* a, const TScreenCell* b, int count, uint64_t* lanes) {
    if (count <= 0 || SameCells(a, b, count)) return;
    int i = 0;
    for (; i + kCellsAWord <= count; i += kCellsAWord)
        lanes[i / kCellsAWord] += DifferingLanes(CellWord(a + i), CellWord(b + i));
    if (i < count)
        lanes[i / kCellsAWord] +=
            DifferingLanes(CellWord(a + i, count - i), CellWord(b + i, count - i));
}

// The sum of a word's four 16-bit lanes, each a few at most.
inline int LaneSum(uint64_t lanes) {
    return static_cast<int>((lanes * 0x0001000100010001u) >> 48);
}

// How many of the cells differ.
inline int DifferingCells(const TScreenCell* a, const TScreenCell* b, int count) {
    // Rows that moved are mostly alike, and a compare finds that fastest.
    if (count <= 0 || SameCells(a, b, count)) return 0;
    int differing = 0;
    int i = 0;
    for (; i + kCellsAWord <= count; i += kCellsAWord)
        differing += LaneSum(DifferingLanes(CellWord(a + i), CellWord(b + i)));
    if (i < count)
        differing +=
            LaneSum(DifferingLanes(CellWord(a + i, count - i), CellWord(b + i, count - i)));
    return differing;
}

// The first cell from `from` on that differs, or count.
inline int FirstDifference(const TScreenCell* a, const TScreenCell* b, int from, int count) {
    int i = from;
    while (i + kCellsAWord <= count && CellWord(a + i) == CellWord(b + i)) i += kCellsAWord;
    while (i < count && a[i] == b[i]) ++i;
    return i;
}

// The last cell before count that differs, or -1.
inline int LastDifference(const TScreenCell* a, const TScreenCell* b, int count) {
    int i = count;
    while (i >= kCellsAWord && CellWord(a + i - kCellsAWord) == CellWord(b + i - kCellsAWord))
        i -= kCellsAWord;
    while (i > 0 && a[i - 1] == b[i - 1]) --i;
    return i - 1;
}
