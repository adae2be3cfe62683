#include "text_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char FoldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

constexpr bool IsAsciiLetter(unsigned char c) {
    return FoldAscii(c) >= 'a' && FoldAscii(c) <= 'z';
}

// Eight bytes of text side by side in one word.
constexpr size_t wordBytes = sizeof(uint64_t);
constexpr uint64_t everyByte = ~uint64_t{0} / 0xFF;  // 0x0101...01

uint64_t WordAt(std::string_view text, size_t at) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, wordBytes);
    return word;
}

// Tells which of eight bytes may be one byte of the needle, in either case
// when it is a letter: a byte of the result is 0x80 for each byte that is,
// and the test never misses one (it may flag a byte that is not, so every
// place it flags is compared in full).
class TByteProbe {
  public:
    explicit TByteProbe(char c)
        : fold_(IsAsciiLetter(static_cast<unsigned char>(c)) ? everyByte * ('a' - 'A') : 0),
          pattern_(everyByte * FoldAscii(static_cast<unsigned char>(c))) {}

    uint64_t Flags(uint64_t bytes) const {
        // Setting 0x20 makes an upper-case letter its lower case; a byte that
        // matches becomes 0.
        const uint64_t x = (bytes | fold_) ^ pattern_;
        return (x - everyByte) & ~x & (everyByte << 7);
    }

  private:
    uint64_t fold_;
    uint64_t pattern_;
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(static_cast<unsigned char>(a[i])) !=
            FoldAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The last occurrence in line that starts before end; npos when none.
size_t FindLastIgnoringCase(std::string_view line, std::string_view needle, size_t end) {
    if (needle.empty() || needle.size() > line.size()) return std::string_view::npos;
    size_t start = std::min(end, line.size() - needle.size() + 1);
    while (start-- > 0)
        if (SameIgnoringCase(line.substr(start, needle.size()), needle)) return start;
    return std::string_view::npos;
}

}  // namespace

size_t FindIgnoringCase(std::string_view line, std::string_view needle, size_t from) {
    if (needle.empty() || needle.size() > line.size()) return std::string_view::npos;
    const size_t last = line.size() - needle.size();
    if (from > last) return std::string_view::npos;
    const size_t span = needle.size() - 1;
    const TByteProbe first(needle.front());
    const TByteProbe final(needle.back());
    size_t i = from;
    // Eight places at a time, each taken only when its first and its last
    // byte can be the needle's: a text is passed over at the speed of a
    // few word operations per eight bytes.
    for (; i + (wordBytes - 1) <= last; i += wordBytes) {
        if ((first.Flags(WordAt(line, i)) & final.Flags(WordAt(line, i + span))) == 0) continue;
        for (size_t at = i; at < i + wordBytes; ++at)
            if (SameIgnoringCase(line.substr(at, needle.size()), needle)) return at;
    }
    for (; i <= last; ++i)
        if (SameIgnoringCase(line.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

std::vector<int> MatchingLines(const TLineCollection& lines, std::string_view needle) {
    std::vector<int> found;
    for (int i = 0; i < lines.Count(); ++i)
        if (FindIgnoringCase(lines.Line(i), needle) != std::string_view::npos) found.push_back(i);
    return found;
}

std::optional<TTextPos> NextMatch(const TLineCollection& lines, std::string_view needle,
                                  TTextPos from) {
    const int count = lines.Count();
    if (count == 0) return std::nullopt;
    int start = std::clamp(from.line, 0, count - 1);
    size_t column = from.line == start ? static_cast<size_t>(std::max(0, from.column)) : 0;
    if (from.line >= count) start = 0, column = 0;
    // Every line once, the start line a second time for what lies before
    // the start column.
    for (int step = 0; step <= count; ++step) {
        int n = (start + step) % count;
        size_t at = FindIgnoringCase(lines.Line(n), needle, step == 0 ? column : 0);
        if (at != std::string_view::npos) return TTextPos{n, static_cast<int>(at)};
    }
    return std::nullopt;
}

std::optional<TTextPos> PreviousMatch(const TLineCollection& lines, std::string_view needle,
                                      TTextPos before) {
    const int count = lines.Count();
    if (count == 0) return std::nullopt;
    int start = std::clamp(before.line, 0, count - 1);
    size_t end = before.line == start ? static_cast<size_t>(std::max(0, before.column))
                                      : std::string_view::npos;
    if (before.line < 0) start = count - 1, end = std::string_view::npos;
    for (int step = 0; step <= count; ++step) {
        int n = ((start - step) % count + count) % count;
        size_t at =
            FindLastIgnoringCase(lines.Line(n), needle, step == 0 ? end : std::string_view::npos);
        if (at != std::string_view::npos) return TTextPos{n, static_cast<int>(at)};
    }
    return std::nullopt;
}
