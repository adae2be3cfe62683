#include "text_search.h"

#include <algorithm>

namespace {

constexpr unsigned char FoldAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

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
    const unsigned char first = FoldAscii(static_cast<unsigned char>(needle[0]));
    const size_t last = line.size() - needle.size();
    for (size_t i = from; i <= last; ++i) {
        if (FoldAscii(static_cast<unsigned char>(line[i])) != first) continue;
        if (SameIgnoringCase(line.substr(i + 1, needle.size() - 1), needle.substr(1))) return i;
    }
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
