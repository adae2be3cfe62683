#include "textui/scroll_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "textui/cell_rows.h"

void PrintTo(const TRows& rows, std::ostream* out) {
    *out << "rows " << rows.top << " to " << rows.bottom;
}

void PrintTo(const TColumns& columns, std::ostream* out) {
    *out << "columns " << columns.first << " to " << columns.last;
}

namespace {

// A frame of rows given as text, a cell a character, all in one attribute;
// the first `width` cells of each row count (all of them for 0).
class TTextFrame {
  public:
    TTextFrame(const std::vector<std::string>& rows, int width) {
        stride_ = rows.front().size();
        width_ = width > 0 ? width : static_cast<int>(stride_);
        for (const std::string& row : rows)
            for (char c : row) cells_.push_back({static_cast<uint8_t>(c), 0x17});
        FingerprintRows(cells_.data(), stride_, width_, static_cast<int>(rows.size()), prints_);
    }

    TFrameRows Rows() const { return {cells_.data(), stride_, width_, prints_.data()}; }
    // The same rows with every fingerprint alike, as if they all collided.
    TFrameRows RowsWithAlikePrints() {
        alike_.assign(prints_.size(), 0);
        return {cells_.data(), stride_, width_, alike_.data()};
    }

  private:
    size_t stride_ = 0;
    int width_ = 0;
    std::vector<TScreenCell> cells_;
    std::vector<uint64_t> prints_;
    std::vector<uint64_t> alike_;
};

}  // namespace

// What the terminal showed and what it is to show, and the choice: the
// rows that changed, the shift of them (> 0 up), whether moving them
// across the whole width pays, and the columns to move them within where
// the terminal has margins (none: draw in place).
TEST(ScrollChoice, ChoosesTheBlockTheShiftAndTheColumns) {
    struct Case {
        const char* what;
        std::vector<std::string> before, after;
        TRows changed = {};
        int shift = 0;
        bool pays = false;
        TColumns columns = {};
        int width = 0;
    } cases[] = {
        {"no change", {"aaaa", "bbbb", "cccc", "dddd"}, {"aaaa", "bbbb", "cccc", "dddd"}, {}},
        {"one row changed", {"aaaa", "bbbb", "cccc"}, {"aaaa", "bxbb", "cccc"}, {1, 1}},
        {"changes past the terminal's width do not count",
         {"aaaa1", "bbbb1", "cccc1", "dddd1"},
         {"aaaa2", "bbbb2", "cccc2", "dddd2"},
         {},
         0,
         false,
         {},
         4},
        {"scrolled up by 1",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff"},
         {"bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"},
         {0, 5},
         1,
         true,
         {0, 3}},
        {"scrolled up by 3",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg", "hhhh"},
         {"dddd", "eeee", "ffff", "gggg", "hhhh", "iiii", "jjjj", "kkkk"},
         {0, 7},
         3,
         true,
         {0, 3}},
        {"scrolled down by 2",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff"},
         {"xxxx", "yyyy", "aaaa", "bbbb", "cccc", "dddd"},
         {0, 5},
         -2,
         true,
         {0, 3}},
        {"scrolled up by 1, a row inside the block changed besides",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff"},
         {"bbbb", "cccc", "xxxx", "eeee", "ffff", "gggg"},
         {0, 5},
         1,
         true,
         {0, 3}},
        {"rows moved up by 1, but more of them right where they were",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg"},
         {"bbbb", "cccc", "dddd", "dddd", "eeee", "yyyy", "gggg"},
         {0, 5}},
        // The desktop's rows are alike and vote for every shift between
        // them; the window's rows outvote them. Across the whole width the
        // rows that come in cost as much as drawing the window's text in
        // place; within its columns they cost less.
        {"a window moved down by 2 on the desktop",
         {"........", "..aaaa..", "..bbbb..", "..cccc..", "........", "........", "........"},
         {"........", "........", "........", "..aaaa..", "..bbbb..", "..cccc..", "........"},
         {1, 5},
         -2,
         false,
         {2, 5}},
        // Where the desktop's rows are the most, their shift brings the
        // most rows right.
        {"the desktop's rows outnumber the window's",
         {"aaaaaa", "bbbbbb", "......", "......", "......", "......"},
         {"......", "......", "......", "......", "aaaaaa", "bbbbbb"},
         {0, 5},
         2,
         true,
         {0, 5}},
        // Of shifts that tie, the one furthest down.
        {"the upper rows moved up by 1, as many lower ones down by 1",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg", "hhhh"},
         {"bbbb", "cccc", "dddd", "xxxx", "yyyy", "eeee", "ffff", "gggg"},
         {0, 7},
         -1,
         true,
         {0, 3}},
        {"a move that does not pay: each row differs in one cell in place",
         {"xxxa", "xxxb", "xxxc", "xxxd", "xxxe", "xxxf"},
         {"xxxb", "xxxc", "xxxd", "xxxe", "xxxf", "xxxg"},
         {0, 5},
         1,
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TTextFrame before(c.before, c.width), after(c.after, c.width);
        const int rows = static_cast<int>(c.after.size());
        TScrollRoom room;
        const TRows changed = ChangedRows(after.Rows(), before.Rows(), rows);
        EXPECT_EQ(changed, c.changed);
        const int shift = BestShift(after.Rows(), before.Rows(), changed, room);
        EXPECT_EQ(shift, c.shift);
        if (shift == 0) continue;
        EXPECT_EQ(MovePays(after.Rows(), before.Rows(), changed, shift), c.pays);
        EXPECT_EQ(ColumnsToMove(after.Rows(), before.Rows(), changed, shift, room), c.columns);
    }
}

// A part moved by a line, beside which nothing changed: counted in the
// part with what the move does beside it, the choice is that of the whole
// width; and the rows the quick look found right after the move, not
// counted again, leave it as it is.
TEST(ScrollChoice, AMoveCountedInThePartAndBesideItChoosesAsTheWholeWidth) {
    struct Case {
        const char* what;
        std::vector<std::string> before, after;
        long beside;
        bool pays;
        std::vector<uint8_t> rightAfter;  // by row: right after the move
    };
    const Case cases[] = {
        {"a desktop alike beside the window",
         {".aaaa...", ".bbbb...", ".cccc...", ".dddd...", ".eeee...", ".ffff..."},
         {".bbbb...", ".cccc...", ".dddd...", ".eeee...", ".ffff...", ".gggg..."},
         0,
         true,
         {1, 1, 1, 1, 1, 0}},
        {"rows that differ beside the window",
         {"1aaaa1", "2bbbb2", "3cccc3", "4dddd4", "5eeee5"},
         {"1bbbb1", "2cccc2", "3dddd3", "4eeee4", "5ffff5"},
         8,
         false,
         {1, 1, 1, 1, 0}},
        {"one row that differs beside a long window",
         {".aaaaaaaaa", ".bbbbbbbbb", ".ccccccccc", "xddddddddd", ".eeeeeeeee"},
         {".bbbbbbbbb", ".ccccccccc", ".ddddddddd", "xeeeeeeeee", ".fffffffff"},
         2,
         true,
         {1, 1, 1, 1, 0}},
        {"a scroll bar whose arrows stay, its thumb a row down",
         {".aaa^.", ".bbb#.", ".cccO.", ".ddd#.", ".eee#.", ".fff#.", ".ggg#.", ".hhh#.", ".iii#.",
          ".jjj#.", ".kkk#.", ".lllv."},
         {".bbb^.", ".ccc#.", ".ddd#.", ".eeeO.", ".fff#.", ".ggg#.", ".hhh#.", ".iii#.", ".jjj#.",
          ".kkk#.", ".lll#.", ".mmmv."},
         0,
         true,
         {0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TTextFrame before(c.before, 0), after(c.after, 0);
        const TFrameRows whole = after.Rows(), shown = before.Rows();
        const int rows = static_cast<int>(c.after.size());
        // The part: the columns where anything changed.
        int first = whole.width, last = -1;
        for (int y = 0; y < rows; ++y) {
            first = std::min(first, FirstDifference(whole.Row(y), shown.Row(y), 0, whole.width));
            last = std::max(last, LastDifference(whole.Row(y), shown.Row(y), whole.width));
        }
        const auto part = [&](TFrameRows frame) {
            frame.cells += first;
            frame.width = last - first + 1;
            frame.fingerprints = nullptr;
            return frame;
        };
        const TRows block{0, rows - 1};
        std::vector<uint8_t> rightAfter;
        ASSERT_EQ(ShiftIfMovedAsAWhole(part(whole), part(shown), block, 1, -1, &rightAfter), 1);
        EXPECT_EQ(rightAfter, c.rightAfter);
        const long beside = CellsBesideAfterMove(whole, shown, block, 1, {first, last});
        EXPECT_EQ(beside, c.beside);
        EXPECT_EQ(MovePays(whole, shown, block, 1), c.pays);
        EXPECT_EQ(MovePaysBeside(part(whole), part(shown), block, 1, beside, whole.width), c.pays);
        EXPECT_EQ(MovePaysBeside(part(whole), part(shown), block, 1, beside, whole.width,
                                 rightAfter.data()),
                  c.pays);
    }
}

// The columns of the last move, tried again: only where every row that
// stays is right after the move within them, the move pays, and they end
// where the run that saves the most would.
TEST(ScrollChoice, TheLastColumnsAreMovedWithinAgainOnlyWhereTheyAreStillTheBest) {
    const std::vector<std::string> before = {".|aaaaaaaa|.", ".|bbbbbbbb|.", ".|cccccccc|.",
                                             ".|dddddddd|.", ".|eeeeeeee|."};
    const std::vector<std::string> scrolled = {".|bbbbbbbb|.", ".|cccccccc|.", ".|dddddddd|.",
                                               ".|eeeeeeee|.", ".|ffffffff|."};
    std::vector<std::string> editedToo = scrolled;
    editedToo[2] = ".|xxxxxxxx|.";
    struct Case {
        const char* what;
        std::vector<std::string> before, after;
        TColumns within;
        bool again;
    } cases[] = {
        {"the window's text, scrolled up by 1", before, scrolled, {2, 9}, true},
        // In place its thumb changes two cells, after the move one and the
        // row that comes in: the bar beside saves nothing.
        {"a scroll bar beside whose thumb moved down",
         {".|aaaaaaaa#.", ".|bbbbbbbb:.", ".|cccccccc:.", ".|dddddddd:.", ".|eeeeeeee:."},
         {".|bbbbbbbb:.", ".|cccccccc#.", ".|dddddddd:.", ".|eeeeeeee:.", ".|ffffffff:."},
         {2, 9},
         true},
        {"too narrow: the column beside saves too", before, scrolled, {2, 8}, false},
        {"too wide: the frame saves nothing", before, scrolled, {1, 9}, false},
        {"a row inside changed besides", before, editedToo, {2, 9}, false},
        {"a move that does not pay: each row differs in one cell in place",
         {".|xxxxxxxa|.", ".|xxxxxxxb|.", ".|xxxxxxxc|.", ".|xxxxxxxd|.", ".|xxxxxxxe|."},
         {".|xxxxxxxb|.", ".|xxxxxxxc|.", ".|xxxxxxxd|.", ".|xxxxxxxe|.", ".|xxxxxxxf|."},
         {2, 9},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TTextFrame shown(c.before, 0), now(c.after, 0);
        EXPECT_EQ(ExactMoveWithinPays(now.Rows(), shown.Rows(), {0, 4}, 1, c.within), c.again);
    }
}

// Fingerprints only find the candidates: rows whose prints collide but
// whose cells differ neither hide a change nor bring a move.
TEST(ScrollChoice, RowsCountOnlyWhenTheirCellsAreTheSame) {
    TTextFrame before({"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff"}, 0);
    TTextFrame after({"aaaa", "cccc", "dddd", "eeee", "ffff", "gggg"}, 0);
    const TFrameRows now = after.RowsWithAlikePrints(), shown = before.RowsWithAlikePrints();
    const TRows changed = ChangedRows(now, shown, 6);
    EXPECT_EQ(changed, (TRows{1, 5}));
    TScrollRoom room;
    EXPECT_EQ(BestShift(now, shown, changed, room), 0);
    // With their own prints the move is found.
    EXPECT_EQ(BestShift(after.Rows(), before.Rows(), changed, room), 1);
}

// The quick look for a shift, on the cells alone: it finds the block moved
// by the lines asked about where most of its rows did, and nothing else.
TEST(ScrollChoice, ABlockMovedAsAWholeIsFoundOnItsCells) {
    struct Case {
        const char* what;
        std::vector<std::string> before, after;
        int asked;
        int found;
    } cases[] = {
        {"scrolled up by 1",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee"},
         {"bbbb", "cccc", "dddd", "eeee", "ffff"},
         1,
         1},
        {"scrolled up by 1, asked about 2",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee"},
         {"bbbb", "cccc", "dddd", "eeee", "ffff"},
         2,
         0},
        {"scrolled down by 2",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff"},
         {"xxxx", "yyyy", "aaaa", "bbbb", "cccc", "dddd"},
         -2,
         -2},
        {"scrolled up by 1, a row inside changed besides",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee"},
         {"bbbb", "xxxx", "dddd", "eeee", "ffff"},
         1,
         1},
        {"scrolled up by 1, but half of the rows changed besides",
         {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff"},
         {"bbbb", "xxxx", "yyyy", "eeee", "zzzz", "gggg"},
         1,
         0},
        {"alike rows: as many right in place as after the move",
         {"....", "....", "....", "...."},
         {"....", "....", "....", "xxxx"},
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TTextFrame before(c.before, 0), after(c.after, 0);
        TFrameRows now = after.Rows(), shown = before.Rows();
        now.fingerprints = shown.fingerprints = nullptr;
        const int rows = static_cast<int>(c.after.size());
        int alike = -1;
        const TRows changed = ChangedRows(now, shown, rows, &alike);
        EXPECT_EQ(changed, ChangedRows(after.Rows(), before.Rows(), rows));
        EXPECT_EQ(ShiftIfMovedAsAWhole(now, shown, changed, c.asked), c.found);
        // The rows alike in place as ChangedRows counted them, not again.
        EXPECT_EQ(ShiftIfMovedAsAWhole(now, shown, changed, c.asked, alike), c.found);
    }
}

namespace {

// Rows of a few cell values, so that runs of alike and differing cells of
// every length come up.
std::vector<TScreenCell> RandomCells(uint32_t& seed, size_t count) {
    std::vector<TScreenCell> cells(count);
    for (TScreenCell& cell : cells) {
        seed = seed * 1664525u + 1013904223u;
        cell = {static_cast<uint8_t>('a' + (seed >> 28) % 3),
                static_cast<uint8_t>((seed >> 20) & 1)};
    }
    return cells;
}

}  // namespace

// The counts eight cells at a time against one cell at a time, for every
// width up to past two words of lanes, from both ends of a row.
TEST(CellRows, CountsAndEdgesAgreeWithACellByCellLook) {
    uint32_t seed = 1994;
    for (int width = 0; width <= 40; ++width) {
        for (int rows = 0; rows <= 4; ++rows) {
            const size_t aStride = static_cast<size_t>(width) + 3,
                         bStride = static_cast<size_t>(width) + 5;
            std::vector<TScreenCell> a = RandomCells(seed, aStride * static_cast<size_t>(rows) + 1);
            std::vector<TScreenCell> b = RandomCells(seed, bStride * static_cast<size_t>(rows) + 1);
            // Some rows alike in part or whole, as rows that moved are.
            for (int y = 0; y < rows; y += 2)
                for (int x = 0; x < width; x += 1 + y)
                    b[static_cast<size_t>(y) * bStride + static_cast<size_t>(x)] =
                        a[static_cast<size_t>(y) * aStride + static_cast<size_t>(x)];
            std::vector<uint16_t> counts(static_cast<size_t>(width), 0xFFFF);
            CountDifferingRows(a.data(), aStride, b.data(), bStride, rows, width, counts.data());
            for (int x = 0; x < width; ++x) {
                int differing = 0;
                for (int y = 0; y < rows; ++y)
                    differing +=
                        a[static_cast<size_t>(y) * aStride + static_cast<size_t>(x)] ==
                                b[static_cast<size_t>(y) * bStride + static_cast<size_t>(x)]
                            ? 0
                            : 1;
                EXPECT_EQ(counts[static_cast<size_t>(x)], differing)
                    << "width " << width << ", rows " << rows << ", column " << x;
            }
            for (int y = 0; y < rows; ++y) {
                const TScreenCell* rowA = a.data() + static_cast<size_t>(y) * aStride;
                const TScreenCell* rowB = b.data() + static_cast<size_t>(y) * bStride;
                int differing = 0, first = width, last = -1;
                for (int x = 0; x < width; ++x) {
                    if (rowA[x] == rowB[x]) continue;
                    ++differing;
                    first = std::min(first, x);
                    last = x;
                }
                EXPECT_EQ(DifferingCells(rowA, rowB, width), differing) << "width " << width;
                EXPECT_EQ(FirstDifference(rowA, rowB, 0, width), first) << "width " << width;
                EXPECT_EQ(LastDifference(rowA, rowB, width), last) << "width " << width;
            }
        }
    }
}
