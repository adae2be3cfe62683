// Rows of cells compared as bytes: the terminal driver's drawing and its
// choice of rows to move both compare them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "screen_cell.h"

static_assert(sizeof(TScreenCell) == 2);
constexpr int kCellsAWord = 4;

inline bool SameCells(const TScreenCell* a, const TScreenCell* b, int count) {
    return std::memcmp(a, b, static_cast<size_t>(count) * sizeof(TScreenCell)) == 0;
}

// Four cells from `cells` on.
inline uint64_t CellWord(const TScreenCell* cells) {
    uint64_t word = 0;
    std::memcpy(&word, cells, sizeof word);
    return word;
}

inline TCellLanes CellLanes(const void* from) {
    TCellLanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

// All ones in each lane whose cell is the same in both, else zero: taken
// from a count, it adds one for each such cell.
inline TCellLanes SameLanes(const TScreenCell* a, const TScreenCell* b) {
    return reinterpret_cast<TCellLanes>(CellLanes(a) == CellLanes(b));
}

// For each of count columns, how many of the rows differ there: row y of
// the one frame at a + y * aStride, of the other at b + y * bStride. Eight
// columns at a time down the rows, each count in a lane of its own (a
// screen has fewer than 65,536 rows).
inline void CountDifferingRows(const TScreenCell* a, size_t aStride, const TScreenCell* b,
                               size_t bStride, int rows, int count, uint16_t* counts) {
    if (count < kCellsALane) {
        for (int x = 0; x < count; ++x) {
            int differing = 0;
            for (int y = 0; y < rows; ++y)
                differing += a[static_cast<size_t>(y) * aStride + static_cast<size_t>(x)] ==
                                     b[static_cast<size_t>(y) * bStride + static_cast<size_t>(x)]
                                 ? 0
                                 : 1;
            counts[x] = static_cast<uint16_t>(differing);
        }
        return;
    }
    for (int x = 0; x < count; x += kCellsALane) {
        // The last eight columns end at the last one: those counted twice
        // get the same count again.
        const int at = std::min(x, count - kCellsALane);
        TCellLanes same{};
        const TScreenCell* rowA = a + at;
        const TScreenCell* rowB = b + at;
        for (int y = 0; y < rows; ++y, rowA += aStride, rowB += bStride)
            same -= SameLanes(rowA, rowB);
        const TCellLanes differing = static_cast<uint16_t>(rows) - same;
        std::memcpy(counts + at, &differing, sizeof differing);
    }
}

// How many of the cells differ.
inline int DifferingCells(const TScreenCell* a, const TScreenCell* b, int count) {
    int differing = 0;
    if (count < kCellsALane) {
        for (int i = 0; i < count; ++i) differing += a[i] == b[i] ? 0 : 1;
        return differing;
    }
    // Rows that moved are mostly alike, and a compare finds that fastest.
    if (SameCells(a, b, count)) return 0;
    int i = 0;
    // Lanes count up to 65,535 each: a row of any width in runs of that.
    while (i + kCellsALane <= count) {
        TCellLanes same{};
        const int end = i + std::min(count - i, 65535 * kCellsALane) / kCellsALane * kCellsALane;
        const int lanes = (end - i) / kCellsALane;
        for (; i < end; i += kCellsALane) same -= SameLanes(a + i, b + i);
        for (int lane = 0; lane < kCellsALane; ++lane) differing += lanes - same[lane];
    }
    for (; i < count; ++i) differing += a[i] == b[i] ? 0 : 1;
    return differing;
}

// Cells compared a block at a time before the words, where rows are long
// and alike.
constexpr int kCellsABlock = 32;

// The first cell from `from` on that differs, or count.
inline int FirstDifference(const TScreenCell* a, const TScreenCell* b, int from, int count) {
    int i = from;
    while (i + kCellsABlock <= count && SameCells(a + i, b + i, kCellsABlock)) i += kCellsABlock;
    while (i + kCellsAWord <= count && CellWord(a + i) == CellWord(b + i)) i += kCellsAWord;
    while (i < count && a[i] == b[i]) ++i;
    return i;
}

// The last cell before count that differs, or -1.
inline int LastDifference(const TScreenCell* a, const TScreenCell* b, int count) {
    int i = count;
    while (i >= kCellsABlock && SameCells(a + i - kCellsABlock, b + i - kCellsABlock, kCellsABlock))
        i -= kCellsABlock;
    while (i >= kCellsAWord && CellWord(a + i - kCellsAWord) == CellWord(b + i - kCellsAWord))
        i -= kCellsAWord;
    while (i > 0 && a[i - 1] == b[i - 1]) --i;
    return i - 1;
}
