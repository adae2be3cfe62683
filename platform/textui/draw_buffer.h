// A row of cells that a view fills before writing it to the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen_cell.h"

class TDrawBuffer {
  public:
    static constexpr int capacity = 1024;

    TScreenCell& operator[](int i) { return cells_[Clamp(i)]; }
    const TScreenCell* Data() const { return cells_.data(); }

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

  private:
    static int Clamp(int i) { return i < 0 ? 0 : (i >= capacity ? capacity - 1 : i); }
    std::array<TScreenCell, capacity> cells_{};
};

// The length of a text without its tildes.
int CStrLen(std::string_view text);
