#include "shell_output.h"

#include <unistd.h>

#include <cerrno>

#include "textui/cp437.h"

namespace {

constexpr size_t writeSize = 64 * 1024;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of utf8 from at on; false when the bytes there are no
// well-formed character.
bool NextCodePoint(std::string_view utf8, size_t& at, char32_t& c) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    unsigned char lead = byte(at);
    int more;
    if (lead < 0x80)
        more = 0;
    else if ((lead & 0xE0) == 0xC0)
        more = 1;
    else if ((lead & 0xF0) == 0xE0)
        more = 2;
    else if ((lead & 0xF8) == 0xF0)
        more = 3;
    else
        return false;
    c = lead & (0x7F >> (more == 0 ? 0 : more + 1));
    for (int i = 1; i <= more; ++i) {
        if (at + static_cast<size_t>(i) >= utf8.size()) return false;
        unsigned char b = byte(at + static_cast<size_t>(i));
        if ((b & 0xC0) != 0x80) return false;
        c = (c << 6) | (b & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    at += static_cast<size_t>(more) + 1;
    return true;
}

}  // namespace

void AppendGlyphs(std::string& out, std::string_view cp437) {
    for (char b : cp437) AppendUtf8(out, Cp437Glyph(static_cast<uint8_t>(b)));
}

void AppendCp437Text(std::string& out, std::string_view cp437) {
    for (char b : cp437) {
        auto u = static_cast<uint8_t>(b);
        AppendUtf8(out, u < 0x80 ? u : Cp437Glyph(u));
    }
}

bool Cp437FromUtf8(std::string_view utf8, std::string& cp437) {
    cp437.clear();
    size_t at = 0;
    while (at < utf8.size()) {
        char32_t c;
        if (!NextCodePoint(utf8, at, c)) return false;
        auto byte = Cp437FromUnicode(c);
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
            error_ = n < 0 ? errno : EIO;
        }
    }
    buffer_.clear();
    if (error_ != 0) closed_ = true;
}
