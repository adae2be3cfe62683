// Writes that cannot end the program: while a guard lives, a pipe whose
// reader has gone (SIGPIPE) and a file that grows past the size limit
// (SIGXFSZ) make the write fail with EPIPE or EFBIG instead, so that the
// caller reports it like any other failed write.
#pragma once

#include <signal.h>

class TWriteSignalGuard {
  public:
    TWriteSignalGuard();
    // Takes back the signals the guarded writes raised, then restores the
    // old mask; a signal that was already pending before stays pending.
    ~TWriteSignalGuard();
    TWriteSignalGuard(const TWriteSignalGuard&) = delete;
    TWriteSignalGuard& operator=(const TWriteSignalGuard&) = delete;

  private:
    sigset_t guarded_{};
    sigset_t previousMask_{};
    sigset_t pendingBefore_{};
};
