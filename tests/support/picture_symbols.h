// What a screen shows of the title picture in symbol cells: the block
// elements U+2580..U+259F (E2 96 80..9F in UTF-8).
#pragma once

#include <string>

inline bool IsBlockElementAt(const std::string& text, size_t i) {
    return i + 2 < text.size() && text[i] == '\xE2' && text[i + 1] == '\x96' &&
           static_cast<unsigned char>(text[i + 2]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 2]) <= 0x9F;
}

inline bool HasBlockElements(const std::string& text) {
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (IsBlockElementAt(text, i)) return true;
    return false;
}

// Block elements that code page 437 lacks, so that the desktop's own
// (the background's shade, the shadows' halves) never count.
inline bool HasPictureSymbols(const std::string& text) {
    auto inCodePage437 = [](unsigned char last) {
        return last == 0x80 || last == 0x84 || last == 0x88 || last == 0x8C ||
               (last >= 0x90 && last <= 0x93);
    };
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (IsBlockElementAt(text, i) && !inCodePage437(static_cast<unsigned char>(text[i + 2])))
            return true;
    return false;
}
