/*
 * Loads a tip into Lines once, then paints the visible part of it from a kept buffer of cells.
 * Draw compares the present state with drawn_, moves the rows that are still right and has
 * DrawRows fill in the others, then sends the whole buffer to the screen. ShowMatch sets the
 * highlight and scrolls to it. HandleEvent turns the find keys into commands for the application,
 * and Valid reports whether the file could be opened.
 */
#include "tip_viewer.h"

#include <algorithm>
#include <cstring>

#include "catalogue/catalogue.h"
#include "textui/display.h"
#include "textui/message_box.h"
#include "textui/program.h"
#include "tip_text.h"

TTipViewer::TTipViewer(const TRect& bounds, TScrollBar* h, TScrollBar* v,
                       const std::string& baseName)
    : TScroller(bounds, h, v) {
    growMode = gfGrowHiX | gfGrowHiY;
    // Set before Load, which only ever clears it, when the open fails.
    Loaded = true;
    Lines = std::make_unique<TLineCollection>(5, 5);
    Load(baseName);
}

void TTipViewer::Load(const std::string& baseName) {
    TTipText text = LoadTipLines(baseName, *Lines);
    if (text.status != 0) {
        MessageBox(
            "\x03"
            "Cannot open file " +
                text.path +
                "."
                "\x0D"
                "\x03"
                "Make sure all the Tipstream tip files are in the same directory as the "
                "TSVIEW.EXE program file.",
            mfError | mfOKButton);
        Loaded = false;
        // With no lines there is nothing to scroll over; Valid answers false from here on.
        SetLimit(0, 0);
        return;
    }
    HasListing = text.hasListing;
    // The longest line bounds scrolling sideways, the number of lines bounds it up and down.
    SetLimit(static_cast<int>(text.longest), Lines->Count());
}

// A drawn_ that was never filled has null lines and so matches nothing, which makes the first Draw
// paint every row. delta.y is left out on purpose, since Draw handles that difference by moving
// rows.
bool TTipViewer::TDrawn::SameButTheTop(const TDrawn& other) const {
    return lines != nullptr && lines == other.lines && lineCount == other.lineCount &&
           delta.x == other.delta.x && size == other.size && color == other.color &&
           selected == other.selected && matchLine == other.matchLine &&
           matchColumn == other.matchColumn;
}

void TTipViewer::Draw() {
    const int width = size.x, height = size.y;
    if (width <= 0 || height <= 0) return;
    TDrawn now;
    now.lines = Lines.get();
    now.lineCount = Lines->Count();
    now.delta = delta;
    now.size = size;
    now.color = static_cast<uint8_t>(GetColor(1));
    now.selected = static_cast<uint8_t>(GetColor(2));
    now.matchLine = MatchLine;
    now.matchColumn = MatchColumn;
    const size_t stride = static_cast<size_t>(width);
    // A changed width makes the old cells meaningless as rows, but then size differs too and every
    // row is drawn again.
    cells_.resize(stride * static_cast<size_t>(height));
    int first = 0, last = height;
    // A display checking a repaint against a whole one gets every row
    // drawn anew.
    const TDisplay* display = TDisplay::Active();
    const bool anew = display != nullptr && display->DrawingAnew();
    // The length of FindText sets how wide the highlight is, so a new text at the same place still
    // needs a full redraw.
    if (!anew && now.SameButTheTop(drawn_) && drawnFindText_ == FindText) {
        // Scrolled by fewer lines than the view is high: the lines that
        // stay are where they were, moved.
        const int lines = now.delta.y - drawn_.delta.y;
        TScreenCell* cells = cells_.data();
        // With height 20 and a scroll down by 3, rows 3 to 19 move to 0 to 16 and rows 17 to 19
        // are drawn. With no scroll at all, first becomes height and no row is drawn. The ranges
        // overlap, hence memmove.
        if (lines >= 0 && lines < height) {
            std::memmove(cells, cells + static_cast<size_t>(lines) * stride,
                         static_cast<size_t>(height - lines) * stride * sizeof(TScreenCell));
            first = height - lines;
        } else if (lines < 0 && -lines < height) {
            // Scrolling up by 3 in a height of 20 moves rows 0 to 16 down to 3 to 19 and leaves
            // rows 0 to 2 to be drawn. A jump of a whole height or more takes neither branch and
            // draws everything.
            std::memmove(cells + static_cast<size_t>(-lines) * stride, cells,
                         static_cast<size_t>(height + lines) * stride * sizeof(TScreenCell));
            last = -lines;
        }
    }
    DrawRows(first, last, now);
    // Recorded only once the cells agree with it, because the next Draw trusts drawn_ to describe
    // what cells_ holds.
    drawn_ = now;
    drawnFindText_ = FindText;  // in the room it had
    WriteBuf(0, 0, width, height, cells_.data());
}

void TTipViewer::DrawRows(int first, int last, const TDrawn& now) {
    const int width = now.size.x;
    for (int row = first; row < last; ++row) {
        // The text, then blanks to the right edge: each cell written once.
        TScreenCell* cells = cells_.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
        size_t written = 0;
        // A row below the last line, or one scrolled past the end of its text, keeps written at 0
        // and is filled with blanks.
        const int n = now.delta.y + row;
        if (n >= 0 && n < now.lineCount) {
            const std::string_view text = Lines->Line(n);
            if (now.delta.x >= 0 && static_cast<size_t>(now.delta.x) < text.size()) {
                const std::string_view shown =
                    text.substr(static_cast<size_t>(now.delta.x), static_cast<size_t>(width));
                PutText(cells, shown, now.color);
                written = shown.size();
            }
        }
        FillCells(cells + written, static_cast<size_t>(width) - written,
                  TScreenCell{' ', now.color});
        if (n == now.matchLine) {
            // The match in the selected-text colour, clipped to the view.
            const int from = std::max(now.matchColumn - now.delta.x, 0);
            // A match of 5 bytes at column 8, with delta.x 10, gives from 0 and to 3, so only its
            // visible tail is coloured. A match wholly outside the view gives an empty range. Only
            // the attribute changes; the characters stay.
            const int to =
                std::min(now.matchColumn + static_cast<int>(FindText.size()) - now.delta.x, width);
            for (int x = from; x < to; ++x) cells[x].attr = now.selected;
        }
    }
}

void TTipViewer::ShowMatch(const std::string& text, int line, int column) {
    FindText = text;
    MatchLine = line;
    MatchColumn = column;
    TPoint to = delta;
    // A line already in view leaves the vertical position alone; any other becomes the top line.
    if (line < delta.y || line >= delta.y + size.y) to.y = line;
    int end = column + static_cast<int>(text.size());
    // In a view 80 wide, a match at column 90 of 5 bytes ends at 95 and scrolls to 15, which puts
    // its end at the right edge. One that ends within the first 80 columns scrolls back to 0.
    if (column < delta.x || end > delta.x + size.x) to.x = end <= size.x ? 0 : end - size.x;
    ScrollTo(to.x, to.y);
    // The highlight has to be repainted even when the position did not change.
    DrawView();
}

void TTipViewer::HandleEvent(TEvent& event) {
    TScroller::HandleEvent(event);
    // The scroller goes first, and only what is still a key press after it is looked at here.
    if (event.what != evKeyDown) return;
    // For less habits: / finds, n and N find again forwards and backwards.
    uint16_t command;
    switch (event.keyDown.CharCode()) {
        case '/':
            command = cmFind;
            break;
        case 'n':
            command = cmFindNext;
            break;
        case 'N':
            command = cmFindPrevious;
            break;
        default:
            return;
    }
    // While the command is disabled the key is left uncleared, as if it had not been looked at.
    if (!CommandEnabled(command)) return;
    ClearEvent(event);
    Message(TProgram::application, evCommand, command, nullptr);
}

bool TTipViewer::Valid(uint16_t) {
    // The answer is the same for whichever command is asked about.
    return Loaded;
}
