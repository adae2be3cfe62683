// Console input from a file descriptor (standard input, DOS handle 0).
#pragma once

#include <array>
#include <cstddef>

#include "common/console_line_reader.h"

class FdByteSource : public ByteSource {
  public:
    explicit FdByteSource(int fd) : fd_(fd) {}
    // A read error counts as the end of the input.
    int NextByte() override;

  private:
    int fd_;
    std::array<unsigned char, 4096> buffer_{};
    size_t next_ = 0;
    size_t filled_ = 0;
    bool ended_ = false;
};
