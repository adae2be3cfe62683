#include "scroll_choice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cell_rows.h"

namespace {

// What moving rows costs, counted as the cells it is about as long as: the
// region and the move, and the margins besides.
constexpr long kCellsOfAMove = 8;
constexpr long kCellsOfMargins = 2;

// Four cells at a time.
uint64_t RowHash(const TScreenCell* cells, int count) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(cells);
    const size_t length = static_cast<size_t>(count) * sizeof(TScreenCell);
    // Four words at a time, each into a hash of its own, so that the
    // multiplications do not wait for one another.
    constexpr uint64_t kMix = 0xFF51AFD7ED558CCDu;
    uint64_t hashes[4] = {0x9E3779B97F4A7C15u ^ length, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u,
                          0x27D4EB2F165667C5u};
    size_t i = 0;
    for (; i + 32 <= length; i += 32) {
        for (size_t lane = 0; lane < 4; ++lane) {
            uint64_t word;
            std::memcpy(&word, bytes + i + 8 * lane, 8);
            hashes[lane] = (hashes[lane] ^ word) * kMix;
        }
    }
    // Each lane's high bits mixed down before the lanes are joined.
    uint64_t hash = hashes[0] ^ (hashes[0] >> 32);
    for (size_t lane = 1; lane < 4; ++lane) {
        hash = (hash ^ hashes[lane] ^ (hashes[lane] >> 32)) * kMix;
        hash ^= hash >> 32;
    }
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * kMix;
        hash ^= hash >> 32;
    }
    for (; i < length; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
    return hash;
}

uint64_t Fingerprint(const TFrameRows& frame, int y) {
    return frame.fingerprints[static_cast<size_t>(y)];
}

// Whether new row newRow shows what old row oldRow showed.
bool SameRow(const TFrameRows& now, int newRow, const TFrameRows& shown, int oldRow) {
    if (now.fingerprints != nullptr && shown.fingerprints != nullptr &&
        Fingerprint(now, newRow) != Fingerprint(shown, oldRow))
        return false;
    return SameCells(now.Row(newRow), shown.Row(oldRow), now.width);
}

}  // namespace

void FingerprintRows(const TScreenCell* cells, size_t stride, int width, int rows,
                     std::vector<uint64_t>& into) {
    into.resize(static_cast<size_t>(rows));
    for (int y = 0; y < rows; ++y)
        into[static_cast<size_t>(y)] = RowHash(cells + static_cast<size_t>(y) * stride, width);
}

TRows ChangedRows(const TFrameRows& now, const TFrameRows& shown, int rows, int* alikeWithin) {
    int top = -1, bottom = -1, changed = 0;
    for (int y = 0; y < rows; ++y) {
        if (!SameRow(now, y, shown, y)) {
            if (top < 0) top = y;
            bottom = y;
            ++changed;
        }
    }
    if (alikeWithin != nullptr) *alikeWithin = top < 0 ? 0 : bottom - top + 1 - changed;
    if (top < 0) return {};
    return {top, bottom};
}

int BestShift(const TFrameRows& now, const TFrameRows& shown, TRows block, TScrollRoom& room) {
    const int top = block.top, bottom = block.bottom;
    if (bottom - top < 2) return 0;
    // Each new row votes for every shift that brings an old row of its
    // fingerprint to it; the first of the best from the largest move down
    // on wins.
    const int span = bottom - top;
    // The old rows by fingerprint: a table of the first row of each, the
    // others chained behind it.
    size_t slots = 4;
    while (slots < 2 * static_cast<size_t>(span + 1)) slots *= 2;
    const size_t mask = slots - 1;
    room.rowsByHash.assign(slots, -1);
    room.nextOfHash.resize(static_cast<size_t>(bottom + 1));
    const auto slotOf = [&](uint64_t hash) {
        size_t slot = static_cast<size_t>(hash) & mask;
        while (room.rowsByHash[slot] >= 0 && Fingerprint(shown, room.rowsByHash[slot]) != hash)
            slot = (slot + 1) & mask;
        return slot;
    };
    for (int y = top; y <= bottom; ++y) {
        const size_t slot = slotOf(Fingerprint(shown, y));
        room.nextOfHash[static_cast<size_t>(y)] = room.rowsByHash[slot];
        room.rowsByHash[slot] = y;
    }
    room.votes.assign(static_cast<size_t>(2 * span + 1), 0);
    for (int y = top; y <= bottom; ++y) {
        for (int old = room.rowsByHash[slotOf(Fingerprint(now, y))]; old >= 0;
             old = room.nextOfHash[static_cast<size_t>(old)]) {
            const int lines = old - y;
            if (lines != 0 && std::abs(lines) < span)
                ++room.votes[static_cast<size_t>(lines + span)];
        }
    }
    int bestLines = 0, bestRows = 0;
    for (int lines = -(span - 1); lines <= span - 1; ++lines) {
        if (room.votes[static_cast<size_t>(lines + span)] > bestRows) {
            bestRows = room.votes[static_cast<size_t>(lines + span)];
            bestLines = lines;
        }
    }
    // The votes came from fingerprints: the rows confirm them in full.
    int confirmed = 0;
    for (int y = std::max(top, top - bestLines); y <= std::min(bottom, bottom - bestLines); ++y)
        if (SameRow(now, y, shown, y + bestLines)) ++confirmed;
    // Rows right where they are already gain nothing from the move.
    int rightNow = 0;
    for (int y = top; y <= bottom; ++y)
        if (Fingerprint(now, y) == Fingerprint(shown, y)) ++rightNow;
    if (bestLines == 0 || confirmed < rightNow + 2) return 0;
    return bestLines;
}

int ShiftIfMovedAsAWhole(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines,
                         int rightNow, std::vector<uint8_t>* rightAfter) {
    const int top = block.top, bottom = block.bottom;
    const int span = bottom - top;
    if (lines == 0 || block.Empty() || span < 2 || std::abs(lines) >= span) return 0;
    // More than half of the rows: no other shift can bring as many right,
    // but for rows that are alike, where it ties at most.
    const TRows staying = RowsThatStay(block, lines);
    if (rightAfter != nullptr) rightAfter->assign(static_cast<size_t>(bottom + 1), 0);
    int confirmed = 0;
    for (int y = staying.top; y <= staying.bottom; ++y) {
        if (!SameRow(now, y, shown, y + lines)) continue;
        ++confirmed;
        if (rightAfter != nullptr) (*rightAfter)[static_cast<size_t>(y)] = 1;
    }
    if (2 * confirmed <= span + 1) return 0;
    if (rightNow < 0) {
        rightNow = 0;
        for (int y = top; y <= bottom; ++y)
            if (SameRow(now, y, shown, y)) ++rightNow;
    }
    return confirmed >= rightNow + 2 ? lines : 0;
}

bool MovePays(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines) {
    return MovePaysBeside(now, shown, block, lines, 0, now.width);
}

bool MovePaysBeside(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines,
                    long beside, int rowWidth, const uint8_t* rightAfter) {
    const int width = now.width;
    long afterTheMove = kCellsOfAMove + beside;
    for (int y = block.top; y <= block.bottom; ++y) {
        const int from = y + lines;
        if (from < block.top || from > block.bottom)
            afterTheMove += rowWidth;
        else if (rightAfter == nullptr || rightAfter[y] == 0)
            afterTheMove += DifferingCells(now.Row(y), shown.Row(from), width);
    }
    long inPlace = 0;
    for (int y = block.top; y <= block.bottom && inPlace <= afterTheMove; ++y)
        inPlace += DifferingCells(now.Row(y), shown.Row(y), width);
    return afterTheMove < inPlace;
}

long CellsBesideAfterMove(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines,
                          TColumns part) {
    const TRows staying = RowsThatStay(block, lines);
    const int movedTop = staying.top, movedBottom = staying.bottom;
    const int right = part.last + 1;
    long beside = 0;
    for (int y = movedTop; y <= movedBottom; ++y) {
        const TScreenCell* row = now.Row(y);
        const TScreenCell* before = shown.Row(y + lines);
        beside += DifferingCells(row, before, part.first) +
                  DifferingCells(row + right, before + right, now.width - right);
    }
    return beside;
}

bool ExactMoveWithinPays(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines,
                         TColumns within, const uint8_t* rightAfter) {
    if (within.Empty() || within.first < 0 || within.last >= now.width || block.Empty())
        return false;
    const TRows staying = RowsThatStay(block, lines);
    const int movedTop = staying.top, movedBottom = staying.bottom;
    if (lines == 0 || movedBottom < movedTop) return false;
    const int width = within.last - within.first + 1;
    for (int y = movedTop; y <= movedBottom; ++y) {
        if (rightAfter != nullptr && rightAfter[y] != 0) continue;
        if (!SameCells(now.Row(y) + within.first, shown.Row(y + lines) + within.first, width))
            return false;
    }
    // The rows that come in go out whole either way; the move pays where
    // what it saves is more than it costs.
    const long rowsIn = (block.bottom - block.top + 1) - (movedBottom - movedTop + 1);
    const long afterTheMove = rowsIn * width + kCellsOfAMove + kCellsOfMargins;
    long inPlace = 0;
    for (int y = block.top; y <= block.bottom && inPlace <= afterTheMove; ++y)
        inPlace += DifferingCells(now.Row(y) + within.first, shown.Row(y) + within.first, width);
    if (inPlace <= afterTheMove) return false;
    // The run ends where the one that saves the most would: each end column
    // saves cells, the column beside it does not. Counted eight columns at
    // a time around each end.
    const int span = std::min(now.width, kCellsALane);
    uint16_t inPlaceAt[kCellsALane], afterAt[kCellsALane];
    const auto endSaves = [&](int end, int beside) {
        const int at = std::clamp(std::min(end, beside), 0, now.width - span);
        CountDifferingRows(now.Row(block.top) + at, now.stride, shown.Row(block.top) + at,
                           shown.stride, block.bottom - block.top + 1, span, inPlaceAt);
        CountDifferingRows(now.Row(movedTop) + at, now.stride, shown.Row(movedTop + lines) + at,
                           shown.stride, movedBottom - movedTop + 1, span, afterAt);
        const auto saves = [&](int x) {
            if (x < 0 || x >= now.width) return false;
            return inPlaceAt[x - at] - afterAt[x - at] - rowsIn > 0;
        };
        return saves(end) && !saves(beside);
    };
    return endSaves(within.first, within.first - 1) && endSaves(within.last, within.last + 1);
}

TColumns ColumnsToMove(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines,
                       TScrollRoom& room) {
    const int width = now.width;
    const int top = block.top, bottom = block.bottom;
    // The columns where anything changed in place; outside them a move can
    // only cost.
    int first = width, last = -1;
    for (int y = top; y <= bottom; ++y) {
        const int from = FirstDifference(now.Row(y), shown.Row(y), 0, width);
        if (from == width) continue;
        first = std::min(first, from);
        last = std::max(last, LastDifference(now.Row(y), shown.Row(y), width));
    }
    if (last < first) return {};
    // For each of those columns: its cells that differ in place, and after
    // the move (every cell of a row that comes in).
    const int count = last - first + 1;
    room.inPlaceAt.resize(static_cast<size_t>(count));
    room.afterAt.resize(static_cast<size_t>(count));
    // After a move of the whole width, outside those columns: at least the
    // rows that come in; the rest only when it can matter.
    long afterOutside = static_cast<long>(std::abs(lines)) * (width - count);
    CountDifferingRows(now.Row(top) + first, now.stride, shown.Row(top) + first, shown.stride,
                       bottom - top + 1, count, room.inPlaceAt.data());
    // The rows that stay within the block, and those that come in.
    const TRows staying = RowsThatStay(block, lines);
    const int movedTop = staying.top, movedBottom = staying.bottom;
    const int moved = std::max(0, movedBottom - movedTop + 1);
    const int rowsIn = (bottom - top + 1) - moved;
    if (moved > 0)
        CountDifferingRows(now.Row(movedTop) + first, now.stride,
                           shown.Row(movedTop + lines) + first, shown.stride, moved, count,
                           room.afterAt.data());
    else
        std::fill(room.afterAt.begin(), room.afterAt.end(), 0);
    // The run of columns where the move saves the most.
    long inPlace = 0, afterInside = 0, best = 0, running = 0;
    int left = 0, right = -1, start = 0;
    for (int i = 0; i < count; ++i) {
        const long here = room.inPlaceAt[static_cast<size_t>(i)];
        const long after = room.afterAt[static_cast<size_t>(i)] + rowsIn;
        inPlace += here;
        afterInside += after;
        running += here - after;
        if (running <= 0) {
            running = 0;
            start = i + 1;
        } else if (running > best) {
            best = running;
            left = start;
            right = i;
        }
    }
    const long withinColumns = inPlace - best + kCellsOfAMove + kCellsOfMargins;
    if (afterInside + afterOutside + kCellsOfAMove <= std::min(withinColumns, inPlace)) {
        for (int y = movedTop; y <= movedBottom; ++y) {
            const TScreenCell* row = now.Row(y);
            const TScreenCell* before = shown.Row(y + lines);
            afterOutside += DifferingCells(row, before, first) +
                            DifferingCells(row + last + 1, before + last + 1, width - last - 1);
        }
    }
    const long wholeWidth = afterInside + afterOutside + kCellsOfAMove;
    if (std::min(wholeWidth, withinColumns) >= inPlace) return {};
    if (wholeWidth <= withinColumns) return {0, width - 1};
    return {first + left, first + right};
}
