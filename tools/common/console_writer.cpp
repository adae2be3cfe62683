#include "common/console_writer.h"

#include <unistd.h>

#include <cerrno>

#include "common/tool_signals.h"

namespace {
constexpr size_t kBufferLimit = 64 * 1024;

// Writes all of it; the error number of the write that failed, or 0.
int WriteAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        if (wrote == 0) return EIO;
        done += static_cast<size_t>(wrote);
    }
    return 0;
}
}  // namespace

ConsoleWriter::ConsoleWriter(int fd) : fd_(fd), toTerminal_(isatty(fd) != 0) {
    buffer_.reserve(kBufferLimit + 512);
}

// Every member that changes the buffer holds Ctrl-C back meanwhile, so that
// the handler finds the buffer whole and holding only what is not written.
void ConsoleWriter::Write(std::string_view text) {
    const CtrlCDeferral deferral;
    Append(text);
}

void ConsoleWriter::WriteLine(std::string_view text) {
    const CtrlCDeferral deferral;
    Append(text);
    Append("\n");
    if (toTerminal_) FlushBuffer();
}

void ConsoleWriter::WritePrompt(std::string_view text) {
    const CtrlCDeferral deferral;
    Append(text);
    FlushBuffer();
}

void ConsoleWriter::Append(std::string_view text) {
    if (failed_) return;
    buffer_.append(text);
    if (buffer_.size() >= kBufferLimit) FlushBuffer();
}

void ConsoleWriter::Flush() {
    const CtrlCDeferral deferral;
    FlushBuffer();
}

void ConsoleWriter::FlushBuffer() {
    if (failed_ || buffer_.empty()) return;
    const int error = WriteAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    if (error != 0) Fail(error);
}

void ConsoleWriter::WritePendingFromHandler() const {
    if (!failed_) WriteAll(fd_, buffer_.data(), buffer_.size());
}

void ConsoleWriter::Fail(int error) {
    failed_ = true;
    error_ = error;
    buffer_.clear();
    if (onFailure_ != nullptr) onFailure_();
}
