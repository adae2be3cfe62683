/*
 * Hands out a descriptor's bytes singly from a buffer, refilling it when used up; after an end or
 * error it stops reading.
 */
#include "common/console_input.h"

#include <unistd.h>

#include <cerrno>

int FdByteSource::NextByte() {
    while (next_ == filled_) {
        if (ended_) return -1;
        const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ended_ = true;
            return -1;
        }
        next_ = 0;
        filled_ = static_cast<size_t>(got);
    }
    return buffer_[next_++];
}
