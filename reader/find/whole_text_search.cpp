#include "whole_text_search.h"

#include <algorithm>
#include <cstring>

#include "dos/text_file.h"
#include "text_search.h"
#include "textui/collection.h"

namespace {

constexpr char carriageReturn = 13;
constexpr char lineFeed = 10;
constexpr size_t npos = std::string_view::npos;

// Where a line ends: at the next CR from at, or at the end of the text.
size_t LineEnd(std::string_view text, size_t at) {
    const void* cr = std::memchr(text.data() + at, carriageReturn, text.size() - at);
    return cr ? static_cast<size_t>(static_cast<const char*>(cr) - text.data()) : text.size();
}

// Counts lines through the text, only as far as the matches go.
class TLineCounter {
  public:
    explicit TLineCounter(std::string_view text) : text_(text) {}

    // Moves on to at: every CR before it ends a line, and the LF right
    // after a CR belongs to that line end.
    void MoveTo(size_t at) {
        while (counted_ < at) {
            const void* cr = std::memchr(text_.data() + counted_, carriageReturn, at - counted_);
            if (!cr) break;
            const auto end = static_cast<size_t>(static_cast<const char*>(cr) - text_.data());
            ++line_;
            lineStart_ = end + 1;
            if (lineStart_ < text_.size() && text_[lineStart_] == lineFeed) ++lineStart_;
            counted_ = end + 1;
        }
        counted_ = std::max(counted_, at);
    }
    // The index and the first byte of the line the last MoveTo reached.
    int Line() const { return line_; }
    size_t LineStart() const { return lineStart_; }

  private:
    std::string_view text_;
    size_t counted_ = 0;
    int line_ = 0;
    size_t lineStart_ = 0;
};

}  // namespace

void FindLinesInText(std::string_view fileText, std::string_view needle,
                     std::vector<TFoundLine>& found) {
    found.clear();
    TLineCounter lines(fileText);
    size_t from = 0;
    for (;;) {
        const size_t at = FindIgnoringCase(fileText, needle, from);
        if (at == npos) return;
        lines.MoveTo(at);
        // The collection holds no more lines; the rest of the tip is not read.
        if (lines.Line() >= MaxCollectionSize) return;
        // A match that starts on the LF of a line end lies in no line.
        if (at < lines.LineStart()) {
            from = at + 1;
            continue;
        }
        // A match that holds a CR runs past its line's end.
        const size_t end = LineEnd(fileText, at);
        const size_t kept = std::min(end, lines.LineStart() + TTextFileReader::maxLineLength);
        if (at + needle.size() <= kept)
            found.push_back(
                {lines.Line(), fileText.substr(lines.LineStart(), kept - lines.LineStart())});
        // Found once, or beyond the part of the line that is kept: either way
        // the rest of this line can add nothing.
        if (end == fileText.size()) return;
        from = end + 1;
    }
}
