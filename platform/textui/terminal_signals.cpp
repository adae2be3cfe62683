#include "terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace {

// Ends that leave the terminal behind: the requests to stop, and the crashes.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT,  SIGSEGV,
                                  SIGBUS,  SIGFPE, SIGILL,  SIGABRT, SIGSYS};
constexpr size_t kSignalCount = std::size(kEndingSignals);

// Shared with the handlers; written only while no handler can read them
// half-made (gArmed and gResetLength are set last).
volatile sig_atomic_t gArmed = 0;
volatile sig_atomic_t gResetLength = 0;
char gReset[TTerminalSignals::kResetCapacity];
int gTtyFd = -1;
termios gSavedModes;
int gResizeRead = -1;
int gResizeWrite = -1;

bool gExists = false;
struct sigaction gPrevious[kSignalCount];
bool gInstalled[kSignalCount];
struct sigaction gPreviousWinch;

bool IsCrash(int sig) {
    return sig != SIGTERM && sig != SIGHUP && sig != SIGQUIT && sig != SIGINT;
}

void WriteAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // the terminal is gone: nothing more can be done
        }
    }
}

// Async-signal-safe: write, tcsetattr.
void RestoreTerminal() {
    if (!gArmed) return;
    gArmed = 0;
    WriteAll(gTtyFd, gReset, static_cast<size_t>(gResetLength));
    tcsetattr(gTtyFd, TCSANOW, &gSavedModes);
}

// Faults that return to the instruction that caused them, which then faults
// again under the handler put back.
bool IsFault(int sig, const siginfo_t* info) {
    bool faultSignal = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
    return faultSignal && info != nullptr && info->si_code > 0;
}

void OnEndingSignal(int sig, siginfo_t* info, void*) {
    int savedErrno = errno;
    RestoreTerminal();
    // A crash goes on to whatever handled it before us (the default action,
    // or a sanitizer's report); a request to stop ends with the default.
    struct sigaction next {};
    next.sa_handler = SIG_DFL;
    sigemptyset(&next.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i)
        if (kEndingSignals[i] == sig && IsCrash(sig) && gPrevious[i].sa_handler != SIG_IGN)
            next = gPrevious[i];
    sigaction(sig, &next, nullptr);
    if (IsFault(sig, info)) {
        errno = savedErrno;
        return;
    }
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    errno = savedErrno;
}

void OnResize(int) {
    int savedErrno = errno;
    char byte = 1;
    // A full pipe already says that a resize is waiting.
    [[maybe_unused]] ssize_t ignored = write(gResizeWrite, &byte, 1);
    errno = savedErrno;
}

void RestoreAtExit() {
    RestoreTerminal();
}

}  // namespace

TTerminalSignals::TTerminalSignals(int ttyFd, const termios& savedModes) {
    if (gExists) throw std::logic_error("only one terminal can be driven at a time");
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    gExists = true;
    gResizeRead = fds[0];
    gResizeWrite = fds[1];
    gTtyFd = ttyFd;
    gSavedModes = savedModes;
    gResetLength = 0;

    static bool atExitRegistered = false;
    if (!atExitRegistered) atExitRegistered = std::atexit(RestoreAtExit) == 0;

    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i) {
        int sig = kEndingSignals[i];
        gInstalled[i] = false;
        if (sigaction(sig, nullptr, &gPrevious[i]) != 0) continue;
        // A stop request that was ignored when we started (nohup, a
        // background job) stays ignored.
        if (!IsCrash(sig) && gPrevious[i].sa_handler == SIG_IGN) continue;
        action.sa_sigaction = OnEndingSignal;
        action.sa_flags = SA_SIGINFO | SA_RESETHAND;
        gInstalled[i] = sigaction(sig, &action, nullptr) == 0;
    }
    action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnResize;
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, &gPreviousWinch);
    gArmed = 1;
}

TTerminalSignals::~TTerminalSignals() {
    gArmed = 0;
    sigaction(SIGWINCH, &gPreviousWinch, nullptr);
    for (size_t i = 0; i < kSignalCount; ++i)
        if (gInstalled[i]) sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
    close(gResizeRead);
    close(gResizeWrite);
    gResizeRead = gResizeWrite = -1;
    gExists = false;
}

void TTerminalSignals::SetResetSequence(std::string_view bytes) {
    size_t length = bytes.size() < kResetCapacity ? bytes.size() : kResetCapacity;
    gResetLength = 0;
    std::memcpy(gReset, bytes.data(), length);
    gResetLength = static_cast<sig_atomic_t>(length);
}

int TTerminalSignals::ResizeFd() const {
    return gResizeRead;
}

bool TTerminalSignals::TakeResize() {
    bool resized = false;
    char buffer[64];
    while (read(gResizeRead, buffer, sizeof buffer) > 0) resized = true;
    return resized;
}
