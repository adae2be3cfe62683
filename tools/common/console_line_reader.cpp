/*
 * Builds lines from single bytes, remembering between calls whether a CR ended the last one.
 */
#include "common/console_line_reader.h"

namespace {
constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;
constexpr int kCtrlZ = 26;
}  // namespace

ConsoleLine ConsoleLineReader::ReadLine() {
    ConsoleLine line;
    while (!ended_) {
        const int byte = source_.NextByte();
        // For "a", CR, LF, "b", the first call returns at CR; the second drops the LF and reads
        // "b".
        if (pendingLineFeed_) {
            pendingLineFeed_ = false;
            if (byte == kLineFeed) continue;
        }
        if (byte < 0 || byte == kCtrlZ) {
            ended_ = true;
            break;
        }
        if (byte == kLineFeed) break;
        if (byte == kCarriageReturn) {
            pendingLineFeed_ = true;
            break;
        }
        if (line.text.size() < kMaxLength) {
            line.text.push_back(static_cast<char>(byte));
        } else {
            line.cut = true;
        }
    }
    return line;
}
