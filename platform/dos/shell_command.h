// A command line run through /bin/sh -c with a pipe on its standard input,
// the way print runs reach a spooler.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

class TShellCommand {
  public:
    TShellCommand() = default;
    // A command still running is ended and waited for.
    ~TShellCommand();
    TShellCommand(const TShellCommand&) = delete;
    TShellCommand& operator=(const TShellCommand&) = delete;

    // Starts command in a process group of its own, its standard input the
    // pipe, its output and errors sent to /dev/null so they cannot spoil the
    // screen. False when it could not be started.
    bool Start(const std::string& command);
    bool IsRunning() const { return pid_ > 0; }
    // The write end of the pipe, non-blocking; -1 when not running.
    int Input() const { return input_; }
    // Closes the input and waits up to exitLimit for the command to end;
    // with abandon it is asked to stop first (its output is of no use any
    // more). A command that outlives the wait is killed with everything it
    // started. True when it ended by itself with status 0.
    bool Finish(bool abandon, std::chrono::milliseconds exitLimit);

  private:
    void CloseInput();

    pid_t pid_ = -1;
    int input_ = -1;
};
