// The tools' console output (standard output, DOS handle 1). Lines end with
// "\n". Output to a terminal goes out at the end of every line and every
// prompt; output to a file or a pipe is buffered until Flush().
#pragma once

#include <string>
#include <string_view>

class ConsoleWriter {
  public:
    using FailureAction = void (*)();

    explicit ConsoleWriter(int fd);

    // Called once when output cannot be written (a closed pipe, a full
    // disk); from then on every write is dropped.
    void SetFailureAction(FailureAction action) { onFailure_ = action; }

    void Write(std::string_view text);
    void WriteLine(std::string_view text);
    // Written without a line end and shown at once.
    void WritePrompt(std::string_view text);
    void Flush();
    bool Failed() const { return failed_; }
    // The system's error number for the failed write; 0 before a failure.
    int Error() const { return error_; }
    bool ToTerminal() const { return toTerminal_; }

    // Writes what is buffered, changing nothing: safe in a signal handler
    // while no other member runs (see CtrlCDeferral), and only then.
    void WritePendingFromHandler() const;

  private:
    void Append(std::string_view text);
    void FlushBuffer();
    void Fail(int error);

    int fd_;
    bool toTerminal_;
    bool failed_ = false;
    int error_ = 0;
    std::string buffer_;
    FailureAction onFailure_ = nullptr;
};
