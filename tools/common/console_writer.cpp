#include "common/console_writer.h"

#include <unistd.h>

#include <cerrno>

namespace {
constexpr size_t kBufferLimit = 64 * 1024;
}

ConsoleWriter::ConsoleWriter(int fd) : fd_(fd), toTerminal_(isatty(fd) != 0) {
    buffer_.reserve(kBufferLimit + 512);
}

void ConsoleWriter::Write(std::string_view text) {
    if (failed_) return;
    buffer_.append(text);
    if (buffer_.size() >= kBufferLimit) Flush();
}

void ConsoleWriter::WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
    if (toTerminal_) Flush();
}

void ConsoleWriter::WritePrompt(std::string_view text) {
    Write(text);
    Flush();
}

void ConsoleWriter::Flush() {
    size_t done = 0;
    while (!failed_ && done < buffer_.size()) {
        const ssize_t wrote = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            Fail();
            break;
        }
        done += static_cast<size_t>(wrote);
    }
    buffer_.clear();
}

void ConsoleWriter::Fail() {
    failed_ = true;
    buffer_.clear();
    if (onFailure_ != nullptr) onFailure_();
}
