// The tools' console input, a line at a time: a line ends at LF, CR LF or
// CR; Ctrl-Z (byte 26) or the end of the input ends the input, and every
// later read gives an empty line. A line keeps at most 255 characters; the
// rest of it is skipped.
#pragma once

#include <cstddef>
#include <string>

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The next input byte (0 to 255), or -1 at the end of the input.
    virtual int NextByte() = 0;
};

struct ConsoleLine {
    std::string text;
    // True when characters beyond the kept ones were skipped.
    bool cut = false;
};

class ConsoleLineReader {
  public:
    static constexpr size_t kMaxLength = 255;

    explicit ConsoleLineReader(ByteSource& source) : source_(source) {}

    ConsoleLine ReadLine();
    bool InputEnded() const { return ended_; }

  private:
    ByteSource& source_;
    bool ended_ = false;
    // A line ended at CR: an LF right behind it belongs to that line end.
    // It is looked at only on the next read, so that a CR typed at a
    // console does not wait for another byte.
    bool pendingLineFeed_ = false;
};
