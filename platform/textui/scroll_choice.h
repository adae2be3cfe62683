// The terminal driver's choice of rows to move: where a block of rows moved
// up or down as a whole (a viewer scrolled by a line or a few), the
// terminal moves them itself and only what is new goes out. Functions of
// two frames alone, what the terminal shows and what it is to show: the
// rows that changed, the shift that leaves the most of them right, whether
// the move pays, and where the terminal has left and right margins, the
// columns to move them within.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen_cell.h"

// Columns first to last of a row, none where last < first.
struct TColumns {
    int first = 0;
    int last = -1;
    bool Empty() const { return last < first; }
    bool operator==(const TColumns&) const = default;
};

// Rows top to bottom, none where bottom < top.
struct TRows {
    int top = 0;
    int bottom = -1;
    bool Empty() const { return bottom < top; }
    bool operator==(const TRows&) const = default;
};

// The rows of a block that stay in it when it moves by lines (> 0 up); the
// others come in.
inline TRows RowsThatStay(TRows block, int lines) {
    return {std::max(block.top, block.top - lines), std::min(block.bottom, block.bottom - lines)};
}

// A frame's rows as the choice reads them: row y starts y * stride cells
// from `cells`, its first `width` cells count, and fingerprints[y] is the
// fingerprint of those (FingerprintRows). BestShift needs the fingerprints;
// the other functions compare the cells where there are none (nullptr).
struct TFrameRows {
    const TScreenCell* cells = nullptr;
    size_t stride = 0;
    int width = 0;
    const uint64_t* fingerprints = nullptr;
    const TScreenCell* Row(int y) const { return cells + static_cast<size_t>(y) * stride; }
};

// The fingerprints of the first `width` cells of each of rows 0 to
// rows - 1, into `into` (made that long). Rows that differ almost always
// differ in them; rows with the same cells never do.
void FingerprintRows(const TScreenCell* cells, size_t stride, int width, int rows,
                     std::vector<uint64_t>& into);

// Room for the choice, kept from frame to frame so that it is not asked for
// again each time; what it holds between calls means nothing.
struct TScrollRoom {
    // The old rows by fingerprint: a hash table of the first row of each,
    // and the next row of the same fingerprint.
    std::vector<int> rowsByHash;
    std::vector<int> nextOfHash;
    std::vector<int> votes;  // for each shift
    // The changed cells of each column in place, and after the move in
    // the rows that stay in the block (the rows that come in aside).
    std::vector<uint16_t> inPlaceAt;
    std::vector<uint16_t> afterAt;
};

// The first to the last of rows 0 to rows - 1 that differ between the two
// frames; none where none does. alikeWithin, where given, gets how many
// rows between them are alike.
TRows ChangedRows(const TFrameRows& now, const TFrameRows& shown, int rows,
                  int* alikeWithin = nullptr);

// The shift of the block that leaves the most of its rows right: lines > 0
// moves its rows up by that many, < 0 down. A row is right where the old
// row that the shift brings to it has its cells; rows are told apart by
// fingerprints and compared in full before they count; of shifts that
// tie, the one furthest down wins. 0 where the block has fewer than three
// rows, or no shift leaves at least two more rows right than staying does.
int BestShift(const TFrameRows& now, const TFrameRows& shown, TRows block, TScrollRoom& room);

// lines where moving the block by that many brings most of its rows right
// (more than half: no other shift brings more, but where rows are alike)
// and at least two more than are right where they are; else 0. A quick
// look at a likely shift, before the votes of BestShift.
// rightNow: the block's rows alike in place where the caller knows it
// (ChangedRows), else -1 to count them. rightAfter, where given and a
// shift is returned, gets for each row that stays in the block whether the
// shift brings it right (1, else 0), by row; it is made bottom + 1 long.
int ShiftIfMovedAsAWhole(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines,
                         int rightNow = -1, std::vector<uint8_t>* rightAfter = nullptr);

// Whether moving the block by lines across the whole width sends fewer
// cells than drawing it in place: the rows that come in go out whole, and
// the move itself costs about as much as a few cells.
bool MovePays(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines);

// The same for a move of the whole width where the frames are a part of
// it and nothing changed beside the part: the move costs `beside` cells
// there besides (CellsBesideAfterMove), and the rows come in rowWidth
// cells wide. rightAfter, where given, marks by row the rows that stay in
// the block that the caller knows are right after the move
// (ShiftIfMovedAsAWhole): they are not counted again.
bool MovePaysBeside(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines,
                    long beside, int rowWidth, const uint8_t* rightAfter = nullptr);

// The cells beside the columns of `part` that differ after the block moved
// by lines, in the rows that stay in it.
long CellsBesideAfterMove(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines,
                          TColumns part);

// Whether moving the block by lines within the columns given brings every
// row that stays in the block right there, sends fewer cells than drawing
// the block in place, and ends where ColumnsToMove's run would (its end
// columns save cells, those beside them do not): a quick look at the
// columns the last frame moved within, before ColumnsToMove. rightAfter,
// where given, marks by row the rows that stay that the caller knows are
// right after the move in every column of the frames.
bool ExactMoveWithinPays(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines,
                         TColumns within, const uint8_t* rightAfter = nullptr);

// Where the terminal has left and right margins: the columns to move the
// block within, by lines, where that sends the fewest cells ({0, width - 1}
// for the whole width: the text of a window, not the desktop beside it,
// whose rows are alike); none where drawing in place sends fewer.
TColumns ColumnsToMove(const TFrameRows& now, const TFrameRows& shown, TRows block, int lines,
                       TScrollRoom& room);
