/*
 * Packs each line behind its length byte into the newest block, and starts another block when the
 * line does not fit; blocks already made are not moved, so earlier pointers stay good.
 */
#include "line_arena.h"

#include <algorithm>
#include <cstring>

unsigned char* TLineArena::Store(std::string_view text) {
    const size_t length = std::min(text.size(), maxLength);
    const size_t needed = length + 1;
    if (blockSize_ - blockUsed_ < needed) {
        // From nothing the sizes run 1024, 2048, 4096 and so on, and stay at 65536.
        const size_t size = std::min(std::max(2 * blockSize_, firstBlockSize), lastBlockSize);
        std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
        blocks_.push_back(std::move(block));
        // The rest of the old block stays unused: less than one line.
        blockUsed_ = 0;
        blockSize_ = size;
    }
    unsigned char* stored = blocks_.back().get() + blockUsed_;
    stored[0] = static_cast<unsigned char>(length);
    if (length) std::memcpy(stored + 1, text.data(), length);
    blockUsed_ += needed;
    return stored;
}
