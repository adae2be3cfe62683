// Arbitrary terminal input in arbitrary pieces: every byte ends up a key or
// part of an answer, and nothing is held back once released.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "graphics/reply_splitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = data[0] % 16 + 1;
    ReplySplitter splitter;
    std::deque<uint8_t> keys;
    for (size_t at = 1; at < size; at += piece) {
        const size_t length = at + piece <= size ? piece : size - at;
        splitter.Feed({data + at, length}, keys);
    }
    splitter.ReleasePending(keys);
    if (keys.size() > size - 1 || splitter.HasPending()) std::abort();
    // Without the final byte of an answer, every byte is a key, in order.
    bool could_answer = false;
    for (size_t at = 1; at < size; ++at) could_answer |= data[at] == 'c' || data[at] == 'S';
    if (!could_answer && !std::equal(keys.begin(), keys.end(), data + 1, data + size)) std::abort();
    return 0;
}
