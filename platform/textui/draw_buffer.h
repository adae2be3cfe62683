// A row of cells that a view fills before writing it to the screen.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "screen_cell.h"

class TDrawBuffer {
  public:
    // As wide as the screen; writes past the end widen it, so that a row
    // of any width fits.
    TDrawBuffer();

    // A cell of the row, widening it; an index out of range is clamped.
    TScreenCell& operator[](int i);
    const TScreenCell* Data() const { return cells_.data(); }
    int Length() const { return static_cast<int>(cells_.size()); }

    // Count copies of c in attr from indent on; a zero attr keeps the
    // attribute that is there, a zero c keeps the character.
    void MoveChar(int indent, uint8_t c, uint8_t attr, int count);
    // The text from indent on; a zero attr keeps the attributes.
    void MoveStr(int indent, std::string_view text, uint8_t attr);
    // The text with its hot parts between tildes: the low byte of attrs for
    // normal text, the high byte for the text between tildes.
    void MoveCStr(int indent, std::string_view text, uint16_t attrs);
    // Character cells from another buffer.
    void MoveBuf(int indent, const TScreenCell* source, int count);
    // Only the attribute of count cells.
    void PutAttribute(int indent, uint8_t attr, int count);

    // No row is wider than this; it bounds what a wrong count can cost.
    static constexpr int maxLength = 1 << 16;

  private:
    // Makes room for cells up to end (exclusive), within maxLength; the
    // end that is usable.
    int Reserve(int end);
    std::vector<TScreenCell> cells_;
};

// The length of a text without its tildes.
int CStrLen(std::string_view text);
