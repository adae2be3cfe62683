#include "draw_buffer.h"

void TDrawBuffer::MoveChar(int indent, uint8_t c, uint8_t attr, int count) {
    for (int i = indent; i < indent + count && i < capacity; ++i) {
        if (i < 0) continue;
        if (c != 0) cells_[i].ch = c;
        if (attr != 0) cells_[i].attr = attr;
    }
}

void TDrawBuffer::MoveStr(int indent, std::string_view text, uint8_t attr) {
    int i = indent;
    for (char ch : text) {
        if (i >= capacity) break;
        if (i >= 0) {
            cells_[i].ch = static_cast<uint8_t>(ch);
            if (attr != 0) cells_[i].attr = attr;
        }
        ++i;
    }
}

void TDrawBuffer::MoveCStr(int indent, std::string_view text, uint16_t attrs) {
    bool hot = false;
    int i = indent;
    for (char ch : text) {
        if (ch == '~') {
            hot = !hot;
            continue;
        }
        if (i >= capacity) break;
        if (i >= 0) {
            cells_[i].ch = static_cast<uint8_t>(ch);
            cells_[i].attr = static_cast<uint8_t>(hot ? attrs >> 8 : attrs & 0xFF);
        }
        ++i;
    }
}

void TDrawBuffer::MoveBuf(int indent, const TScreenCell* source, int count) {
    for (int k = 0; k < count; ++k) {
        int i = indent + k;
        if (i >= 0 && i < capacity) cells_[i] = source[k];
    }
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr, int count) {
    for (int i = indent; i < indent + count && i < capacity; ++i)
        if (i >= 0) cells_[i].attr = attr;
}

int CStrLen(std::string_view text) {
    int n = 0;
    for (char ch : text)
        if (ch != '~') ++n;
    return n;
}
