#include "line_arena.h"

#include <algorithm>
#include <cstring>

unsigned char* TLineArena::Store(std::string_view text) {
    const size_t length = std::min(text.size(), maxLength);
    const size_t needed = length + 1;
    if (size_ - used_ < needed) {
        const size_t size = std::min(std::max(2 * size_, firstBlockSize), lastBlockSize);
        std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
        blocks_.push_back(std::move(block));
        // The rest of the old block stays unused: less than one line.
        used_ = 0;
        size_ = size;
    }
    unsigned char* stored = blocks_.back().get() + used_;
    stored[0] = static_cast<unsigned char>(length);
    if (length) std::memcpy(stored + 1, text.data(), length);
    used_ += needed;
    return stored;
}
