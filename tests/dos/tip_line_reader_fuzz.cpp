// Feeds arbitrary bytes through the tip-file line reader and compares every
// line with a plain byte-by-byte reading of the same rules. The first byte
// picks the buffer size, so line ends and Ctrl-Z fall across refills.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/io_status.h"
#include "dos/text_file.h"
#include "fuzz_input.h"

namespace {
std::vector<std::string> ReferenceLines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < size && data[i] != 26) {
        std::string line;
        while (i < size && data[i] != 13 && data[i] != 26) {
            if (line.size() < TTextFileReader::maxLineLength) line += static_cast<char>(data[i]);
            ++i;
        }
        lines.push_back(line);
        if (i < size && data[i] == 13) {
            ++i;
            if (i < size && data[i] == 10) ++i;
        }
    }
    return lines;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t bufferSize = data[0] < 16 ? data[0] + 1u : textFileBufferSize;
    ++data;
    --size;
    const std::string& path = WriteFuzzInput(data, size);

    TTextFileReader reader(bufferSize);
    if (reader.Open(path) != dosOk) std::abort();
    std::vector<std::string> lines;
    while (!reader.Eof()) {
        std::string line = reader.ReadLine();
        if (line.size() > TTextFileReader::maxLineLength) std::abort();
        if (line.find('\r') != std::string::npos) std::abort();
        if (line.find('\x1a') != std::string::npos) std::abort();
        lines.push_back(std::move(line));
        // Every line but an empty last one consumes at least one byte.
        if (lines.size() > size + 1) std::abort();
    }
    if (lines != ReferenceLines(data, size)) std::abort();
    return 0;
}
