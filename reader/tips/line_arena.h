// Storage for the lines of one tip: each line is kept as a length byte
// followed by its bytes, packed one after another in a few large blocks
// that are released together. A line costs its length plus one byte and
// nothing for its allocation.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class TLineArena {
  public:
    // A stored line holds at most this many bytes: its length is one byte.
    static constexpr size_t maxLength = 255;

    TLineArena() = default;
    TLineArena(const TLineArena&) = delete;
    TLineArena& operator=(const TLineArena&) = delete;

    // Copies text, cut at maxLength, and returns where its length byte is.
    // When a new block cannot be had, std::bad_alloc leaves the arena as it
    // was.
    unsigned char* Store(std::string_view text);

    // The bytes of a stored line; the empty text for nullptr.
    static std::string_view TextOf(const void* stored) {
        if (!stored) return {};
        const auto* s = static_cast<const unsigned char*>(stored);
        return {reinterpret_cast<const char*>(s + 1), s[0]};
    }

  private:
    // Blocks double from the first size up to the last, so that a short
    // tip takes little and a long one few blocks.
    static constexpr size_t firstBlockSize = 1024;
    static constexpr size_t lastBlockSize = 64 * 1024;

    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    size_t blockUsed_ = 0;
    size_t blockSize_ = 0;
};
