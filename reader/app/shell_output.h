// Standard output for the shell commands: tip text turned into UTF-8, and
// written so that a reader that goes away (a closed pipe) ends the output
// quietly and a file that reaches the size limit is a failed write, not the
// end of the program.
#pragma once

#include <string>
#include <string_view>

#include "dos/write_signal_guard.h"

// Every byte as the glyph the viewer shows for it.
void AppendGlyphs(std::string& out, std::string_view cp437);
// Code page 437 text as UTF-8 text: ASCII stays as it is (tabs and other
// control bytes included), the upper half becomes its characters.
void AppendCp437Text(std::string& out, std::string_view cp437);
// The code page 437 bytes of UTF-8 text, as the input line would take it
// typed; nothing when a character has no such byte or the text is not
// UTF-8.
bool Cp437FromUtf8(std::string_view utf8, std::string& cp437);

class TShellOutput {
  public:
    explicit TShellOutput(int fd = 1) : fd_(fd) {}
    TShellOutput(const TShellOutput&) = delete;
    TShellOutput& operator=(const TShellOutput&) = delete;

    // Bytes to write; collected and written in large pieces.
    std::string& Buffer() { return buffer_; }
    // Writes out what is collected once there is enough of it.
    void Collected();
    // Writes out everything; false when a write failed for another reason
    // than a closed pipe (then Error() says why).
    bool Finish();
    // True once the reader has gone: nothing more needs to be made.
    bool Closed() const { return closed_; }
    int Error() const { return error_; }

  private:
    void WriteOut();

    // A closed pipe shows as EPIPE on the write, the size limit as EFBIG.
    TWriteSignalGuard writesFailQuietly_;
    int fd_;
    std::string buffer_;
    bool closed_ = false;
    int error_ = 0;
};
