/*
 * Blocks two signals in the calling thread while a guard lives, so a guard must be destroyed on
 * the thread that made it.
 */
#include "write_signal_guard.h"

#include <cerrno>

namespace {
constexpr int guardedSignals[] = {SIGPIPE, SIGXFSZ};
}  // namespace

TWriteSignalGuard::TWriteSignalGuard() {
    sigemptyset(&guarded_);
    for (int signal : guardedSignals) sigaddset(&guarded_, signal);
    pthread_sigmask(SIG_BLOCK, &guarded_, &previousMask_);
    sigpending(&pendingBefore_);
}

TWriteSignalGuard::~TWriteSignalGuard() {
    for (int signal : guardedSignals) {
        if (sigismember(&pendingBefore_, signal) == 1 || sigismember(&previousMask_, signal) == 1)
            continue;
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        // Pending signals are consumed before the mask is restored, which would otherwise deliver
        // them; the zero timeout avoids waiting.
        const timespec noWait{};
        while (sigtimedwait(&one, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}
