// What the terminal driver does from signal handlers. On SIGTERM, SIGHUP,
// SIGQUIT, SIGINT and the crash signals the terminal is put back (a reset
// string made beforehand, the saved terminal modes) and the program ends by
// the same signal: the stop requests with the default action, the crashes
// with the handler that was there before (the default, or a sanitizer's), a
// real fault at the instruction that caused it. exit() without the driver's
// destruction puts the terminal back too. SIGWINCH wakes the event wait
// through a pipe. One instance at a time.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string_view>

class TTerminalSignals {
  public:
    // Longest reset string the handlers keep.
    static constexpr size_t kResetCapacity = 512;

    // ttyFd is the terminal the reset string goes to and whose modes are
    // put back. Throws std::logic_error when another instance exists and
    // std::system_error when the pipe cannot be made.
    TTerminalSignals(int ttyFd, const termios& savedModes);
    // Gives the handlers that were there before back.
    ~TTerminalSignals();
    TTerminalSignals(const TTerminalSignals&) = delete;
    TTerminalSignals& operator=(const TTerminalSignals&) = delete;

    // The bytes that switch the terminal back (mouse reporting off, main
    // screen, cursor shown, attributes reset). Longer ones are cut short.
    void SetResetSequence(std::string_view bytes);

    // Readable once a SIGWINCH came; TakeResize empties it and tells
    // whether one came since the last call.
    int ResizeFd() const;
    bool TakeResize();
};
