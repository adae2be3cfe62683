// Searches arbitrary bytes as a tip file both ways: read whole and searched
// as one text, and read line by line with a plain comparison on each line.
// The first byte gives the needle's length, the needle follows, then the
// file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "dos/io_status.h"
#include "dos/text_file.h"
#include "find/whole_text_search.h"
#include "fuzz_input.h"
#include "textui/collection.h"

namespace {
char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool Holds(const std::string& line, const std::string& needle) {
    for (size_t i = 0; i + needle.size() <= line.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && Fold(line[i + k]) == Fold(needle[k])) ++k;
        if (k == needle.size()) return true;
    }
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t needleSize = 1 + data[0] % 8;
    if (size < 1 + needleSize) return 0;
    const std::string needle(reinterpret_cast<const char*>(data + 1), needleSize);
    const std::string& path = WriteFuzzInput(data + 1 + needleSize, size - 1 - needleSize);

    std::vector<std::pair<int, std::string>> expected;
    TTextFileReader reader;
    if (reader.Open(path) != dosOk) std::abort();
    for (int index = 0; index < MaxCollectionSize && !reader.Eof(); ++index) {
        std::string line = reader.ReadLine();
        if (Holds(line, needle)) expected.emplace_back(index, line);
    }

    TWholeTextFile file;
    if (file.Read(path) != dosOk) std::abort();
    std::vector<TFoundLine> found;
    FindLinesInText(file.Text(), needle, found);
    if (found.size() != expected.size()) std::abort();
    for (size_t i = 0; i < found.size(); ++i)
        if (found[i].index != expected[i].first || found[i].text != expected[i].second)
            std::abort();
    return 0;
}
