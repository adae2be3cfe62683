/*
 * Fills a row of cells for a view, clipping at both ends. The writing methods first call Reserve,
 * which widens the row up to maxLength and returns the usable end, and then start at indent or at
 * cell 0, whichever is greater. Reserve can reallocate the cells, so pointers into them are taken
 * only afterwards, and one kept across a later write may dangle.
 */
#include "draw_buffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "display.h"

namespace {
// Wide enough for the usual screens when no display is active.
constexpr int defaultLength = 132;
}  // namespace

TDrawBuffer::TDrawBuffer() {
    const TDisplay* d = TDisplay::Active();
    int columns = d ? d->Columns() : 0;
    // With 80 columns the row still gets 132 cells; with 200 it gets 200.
    cells_.resize(static_cast<size_t>(std::clamp(columns, defaultLength, maxLength)));
}

int TDrawBuffer::Reserve(int end) {
    // The row never shrinks. An end of zero or below comes back as it is, and the callers then
    // write nothing.
    end = std::min(end, maxLength);
    if (end > Length()) cells_.resize(static_cast<size_t>(end));
    return end;
}

TScreenCell& TDrawBuffer::operator[](int i) {
    int j = std::clamp(i, 0, maxLength - 1);
    Reserve(j + 1);
    return cells_[static_cast<size_t>(j)];
}

void TDrawBuffer::MoveChar(int indent, uint8_t c, uint8_t attr, int count) {
    if (count <= 0) return;
    // A negative indent cuts off the left part: indent -3 with count 5 gives end 2, so only cells
    // 0 and 1 are written.
    int end = Reserve(indent + std::min(count, maxLength));
    const int begin = std::max(0, indent);
    if (begin >= end) return;
    if (c != 0 && attr != 0) {
        FillCells(cells_.data() + begin, static_cast<size_t>(end - begin), TScreenCell{c, attr});
        return;
    }
    for (int i = begin; i < end; ++i) {
        if (c != 0) cells_[static_cast<size_t>(i)].ch = c;
        if (attr != 0) cells_[static_cast<size_t>(i)].attr = attr;
    }
}

void TDrawBuffer::MoveStr(int indent, std::string_view text, uint8_t attr) {
    const int end = Reserve(indent + static_cast<int>(std::min<size_t>(text.size(), maxLength)));
    const int begin = std::max(0, indent);
    if (begin >= end) return;
    // Skips the characters that fall left of cell 0: with indent -2, "abcd" starts at 'c'.
    const char* from = text.data() + (begin - indent);
    TScreenCell* to = cells_.data() + begin;
    const int count = end - begin;
    if (attr != 0) {
        PutText(to, std::string_view(from, static_cast<size_t>(count)), attr);
    } else {
        for (int i = 0; i < count; ++i) to[i].ch = static_cast<uint8_t>(from[i]);
    }
}

void TDrawBuffer::MoveCStr(int indent, std::string_view text, uint16_t attrs) {
    // Tildes take no cell, so the end is worked out without them.
    int end = Reserve(indent + std::min(CStrLen(text), maxLength));
    bool hot = false;
    int i = indent;
    for (char ch : text) {
        if (ch == '~') {
            hot = !hot;
            continue;
        }
        if (i >= end) break;
        if (i >= 0) {
            cells_[static_cast<size_t>(i)].ch = static_cast<uint8_t>(ch);
            // With attrs 0x1F70 normal text gets 0x70 and text between tildes gets 0x1F.
            cells_[static_cast<size_t>(i)].attr =
                static_cast<uint8_t>(hot ? attrs >> 8 : attrs & 0xFF);
        }
        ++i;
    }
}

void TDrawBuffer::MoveBuf(int indent, const TScreenCell* source, int count) {
    if (count <= 0) return;
    int end = Reserve(indent + std::min(count, maxLength));
    for (int i = std::max(0, indent); i < end; ++i)
        cells_[static_cast<size_t>(i)] = source[i - indent];
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr, int count) {
    if (count <= 0) return;
    int end = Reserve(indent + std::min(count, maxLength));
    for (int i = std::max(0, indent); i < end; ++i) cells_[static_cast<size_t>(i)].attr = attr;
}

int CStrLen(std::string_view text) {
    int n = 0;
    for (char ch : text)
        if (ch != '~') ++n;
    return n;
}
