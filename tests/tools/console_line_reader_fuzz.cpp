// Any input: every line stays within its limit and holds no line end and no
// Ctrl-Z; once the input has ended every read gives an empty line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/console_line_reader.h"

namespace {
class BufferSource : public ByteSource {
  public:
    BufferSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int NextByte() override { return next_ < size_ ? data_[next_++] : -1; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t next_ = 0;
};

void Check(bool condition) {
    if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BufferSource source(data, size);
    ConsoleLineReader reader(source);
    // Every line takes at least one byte, so size + 1 reads reach the end.
    for (size_t read = 0; read <= size; ++read) {
        const ConsoleLine line = reader.ReadLine();
        Check(line.text.size() <= ConsoleLineReader::kMaxLength);
        Check(!line.cut || line.text.size() == ConsoleLineReader::kMaxLength);
        Check(line.text.find_first_of(std::string("\r\n\x1a", 3)) == std::string::npos);
        if (reader.InputEnded()) break;
    }
    Check(reader.InputEnded());
    for (int again = 0; again < 3; ++again) {
        const ConsoleLine line = reader.ReadLine();
        Check(line.text.empty() && !line.cut);
    }
    return 0;
}
