/*
 * Wraps a text into rows and paints them, one Layout for each Draw. No rows are kept between
 * calls, so a changed text or width needs no more than a redraw.
 */
#include "static_text.h"

namespace {
TPalette staticTextPalette("\x09", 1);  // cdStaticText of the dialog
}  // namespace

TStaticText::TStaticText(const TRect& bounds, std::string_view aText) : TView(bounds), text(aText) {
    growMode |= gfGrowHiX;
}

TPalette* TStaticText::GetPalette() const {
    return &staticTextPalette;
}

std::vector<TStaticText::Row> TStaticText::Layout(std::string_view s, int width) {
    std::vector<Row> rows;
    // The loop below relies on a width of at least 1: a word cut to no characters would leave p
    // where it is for ever.
    if (width <= 0) return rows;
    size_t p = 0;
    size_t n = s.size();
    bool centre = false;
    bool lineStart = true;
    while (p < n) {
        if (lineStart && s[p] == centreMark) {
            centre = true;
            ++p;
        }
        lineStart = false;
        // Take words while they fit; a word longer than the row is cut.
        size_t start = p;
        size_t end = p;  // end of the text taken so far
        size_t q = p;
        // Each pass takes the blanks and the word after them, and end moves on only if both fit.
        while (q < n && s[q] != lineBreak) {
            size_t wordStart = q;
            while (q < n && s[q] == ' ') ++q;
            while (q < n && s[q] != ' ' && s[q] != lineBreak) ++q;
            // At width 5, "ab cdef" goes back to the end of "ab" and leaves "cdef" to the next
            // row; at width 3, "abcdef" has no earlier word to stop at and is cut after "abc".
            if (static_cast<int>(q - start) > width) {
                if (end > start) {
                    q = wordStart;
                } else {
                    q = start + static_cast<size_t>(width);
                    end = q;
                }
                break;
            }
            end = q;
        }
        std::string row(s.substr(start, end - start));
        // Rounded down: 5 characters in a width of 10 are indented by 2.
        int indent = centre ? (width - static_cast<int>(row.size())) / 2 : 0;
        rows.push_back({indent < 0 ? 0 : indent, row});
        p = end;
        // Blanks where a row wrapped do not start the next row.
        while (p < n && s[p] == ' ') ++p;
        if (p < n && s[p] == lineBreak) {
            ++p;
            // A line feed after the break belongs to it and adds no row.
            if (p < n && s[p] == '\n') ++p;
            centre = false;
            lineStart = true;
            // A break at the very end still opens a row: "a" and a break give two.
            if (p == n) rows.push_back({0, ""});
        }
    }
    return rows;
}

void TStaticText::Draw() {
    uint8_t color = static_cast<uint8_t>(GetColor(1));
    std::vector<Row> rows = Layout(text, size.x);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.MoveChar(0, ' ', color, size.x);
        if (y < static_cast<int>(rows.size()))
            b.MoveStr(rows[static_cast<size_t>(y)].indent, rows[static_cast<size_t>(y)].text,
                      color);
        WriteLine(0, y, size.x, 1, b);
    }
}
