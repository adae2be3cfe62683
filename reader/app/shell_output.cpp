/*
 * Turns code page 437 bytes into UTF-8 and back, and writes collected output to a descriptor. Text
 * gathers in the buffer, Collected empties it from 64 KiB on, and Finish comes last because it
 * alone writes a smaller remainder.
 */
#include "shell_output.h"

#include <unistd.h>

#include <cerrno>

#include "term/utf8.h"
#include "textui/cp437.h"

namespace {

constexpr size_t writeSize = 64 * 1024;

}  // namespace

void AppendGlyphs(std::string& out, std::string_view cp437) {
    for (char b : cp437) term::AppendUtf8(out, Cp437Glyph(static_cast<uint8_t>(b)));
}

void AppendCp437Text(std::string& out, std::string_view cp437) {
    for (char b : cp437) {
        auto u = static_cast<uint8_t>(b);
        term::AppendUtf8(out, u < 0x80 ? u : Cp437Glyph(u));
    }
}

bool Cp437FromUtf8(std::string_view utf8, std::string& cp437) {
    cp437.clear();
    size_t at = 0;
    while (at < utf8.size()) {
        size_t length;
        const std::optional<char32_t> c = term::DecodeUtf8(utf8.substr(at), length);
        if (!c) return false;
        at += length;
        auto byte = Cp437FromUnicode(*c);
        if (!byte) return false;
        cp437 += static_cast<char>(*byte);
    }
    return true;
}

void TShellOutput::Collected() {
    if (buffer_.size() >= writeSize) WriteOut();
}

bool TShellOutput::Finish() {
    WriteOut();
    return error_ == 0;
}

void TShellOutput::WriteOut() {
    size_t done = 0;
    while (done < buffer_.size() && !closed_ && error_ == 0) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EPIPE) {
            closed_ = true;
        } else {
            // A write that returns 0 sets no errno, so it counts as EIO; without that the loop
            // would never end.
            error_ = n < 0 ? errno : EIO;
        }
    }
    buffer_.clear();
    // An error also reads as closed, so a producer that asks Closed() stops, while Finish still
    // returns false.
    if (error_ != 0) closed_ = true;
}
