#include "term/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "term/input_pump.h"

namespace term {
namespace {

// Everything below is read by the handlers; it changes only while every
// signal is blocked.
struct TMode {
    char on[kModeCapacity];
    size_t onLength;
    char off[kModeCapacity];
    size_t offLength;
};

volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gResumedByStop = 0;
int gInputFd = -1;
int gTtyFd = -1;
termios gSaved;
TMode gModes[kMaxModes];
size_t gModeCount = 0;
// Pushes refused for want of room above the stack, each undone by a pop.
size_t gModesBeyond = 0;
int gWakeRead = -1;
int gWakeWrite = -1;
// A wait without end reads the input in read() itself, from a copy of its
// descriptor. A wake that comes while that read is to be made or under way
// puts the stand-in, an eventfd that is always readable, in the copy's
// place: the read returns at once, or is made there.
int gReadFd = -1;
int gStandIn = -1;
pid_t gSessionThread = 0;
volatile sig_atomic_t gReading = 0;      // that read is to be made or under way
volatile sig_atomic_t gStoodIn = 0;      // gReadFd is the stand-in
volatile sig_atomic_t gWakePending = 0;  // a wake not yet taken

struct sigaction gPrevious[NSIG];
bool gInstalled[NSIG];
bool gAtExitRegistered = false;

// Blocks every signal for its lifetime.
class TAllSignalsBlocked {
  public:
    TAllSignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    ~TAllSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    TAllSignalsBlocked(const TAllSignalsBlocked&) = delete;
    TAllSignalsBlocked& operator=(const TAllSignalsBlocked&) = delete;

  private:
    sigset_t previous_;
};

bool IsCrash(int sig) {
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGABRT ||
           sig == SIGSYS || sig == SIGTRAP;
}

// The signals whose default action ends the process.
bool EndsTheProcess(int sig) {
    switch (sig) {
        case SIGHUP:
        case SIGINT:
        case SIGQUIT:
        case SIGILL:
        case SIGTRAP:
        case SIGABRT:
        case SIGBUS:
        case SIGFPE:
        case SIGUSR1:
        case SIGSEGV:
        case SIGUSR2:
        case SIGPIPE:
        case SIGALRM:
        case SIGTERM:
#ifdef SIGSTKFLT
        case SIGSTKFLT:
#endif
        case SIGXCPU:
        case SIGXFSZ:
        case SIGVTALRM:
        case SIGPROF:
        case SIGIO:
#ifdef SIGPWR
        case SIGPWR:
#endif
        case SIGSYS:
            return true;
        default:
            return sig >= SIGRTMIN && sig <= SIGRTMAX;
    }
}

// Async-signal-safe, like everything the handlers call.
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

// From the handlers: never waits for the terminal to take the output.
void GiveBack() {
    for (size_t i = gModeCount; i > 0; --i)
        WriteAll(gTtyFd, gModes[i - 1].off, gModes[i - 1].offLength);
    tcsetattr(gTtyFd, TCSANOW, &gSaved);
}

void TakeAgain() {
    // The modes found now are what to give back later, unless they are
    // still ours (a continue without a stop).
    termios found;
    if (tcgetattr(gTtyFd, &found) == 0 && (found.c_lflag & (ICANON | ECHO)) != 0) gSaved = found;
    termios raw = RawModes(gSaved);
    tcsetattr(gTtyFd, TCSANOW, &raw);
    for (size_t i = 0; i < gModeCount; ++i) WriteAll(gTtyFd, gModes[i].on, gModes[i].onLength);
}

void Notify(char what) {
    // A full pipe already says that something is waiting.
    [[maybe_unused]] ssize_t ignored = write(gWakeWrite, &what, 1);
    gWakePending = 1;
    if (!gReading) return;
    if (!gStoodIn && dup3(gStandIn, gReadFd, O_CLOEXEC) >= 0) gStoodIn = 1;
    // Taken by another thread, the signal did not interrupt the read:
    // the session's thread gets one that does.
    if (static_cast<pid_t>(syscall(SYS_gettid)) != gSessionThread)
        syscall(SYS_tgkill, getpid(), gSessionThread, SIGWINCH);
}

// Faults that return to the instruction that caused them, which then faults
// again under the handler put back.
bool IsFault(int sig, const siginfo_t* info) {
    bool faultSignal = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
    return faultSignal && info != nullptr && info->si_code > 0;
}

void OnEndingSignal(int sig, siginfo_t* info, void*) {
    int savedErrno = errno;
    if (gActive) {
        gActive = 0;
        GiveBack();
    }
    // A crash goes on to whatever handled it before us (the default action,
    // or a sanitizer's report); a request to stop ends with the default.
    struct sigaction next {};
    next.sa_handler = SIG_DFL;
    sigemptyset(&next.sa_mask);
    if (IsCrash(sig) && gPrevious[sig].sa_handler != SIG_IGN) next = gPrevious[sig];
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

void OnStop(int) {
    int savedErrno = errno;
    bool held = gActive;
    if (held) {
        GiveBack();
    }
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(SIGTSTP);  // stopped here until SIGCONT
    sigprocmask(SIG_BLOCK, &only, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    if (held && gActive) {
        TakeAgain();
        // The SIGCONT that woke us waits behind this handler; a stop the
        // kernel dropped (an orphaned process group) has none.
        sigset_t pending;
        sigpending(&pending);
        gResumedByStop = sigismember(&pending, SIGCONT) == 1;
        Notify('C');
    }
    errno = savedErrno;
}

void OnContinue(int) {
    int savedErrno = errno;
    if (gResumedByStop) {
        gResumedByStop = 0;  // OnStop took the terminal again already
    } else if (gActive) {
        // Stopped by a signal we cannot catch, and the shell may have
        // changed the modes meanwhile.
        TakeAgain();
        Notify('C');
    }
    errno = savedErrno;
}

void OnResize(int) {
    int savedErrno = errno;
    Notify('W');
    errno = savedErrno;
}

// One call installs the handler and reads the one before. An ignored signal
// that is to stay ignored is put back at once: every signal is blocked
// meanwhile, and one that came is dropped with the ignoring.
void Install(int sig, void (*handler)(int), void (*action)(int, siginfo_t*, void*),
             bool keepIgnored) {
    struct sigaction ours {};
    sigfillset(&ours.sa_mask);
    ours.sa_flags = SA_ONSTACK | SA_RESTART;
    if (action != nullptr) {
        ours.sa_sigaction = action;
        ours.sa_flags |= SA_SIGINFO;
    } else {
        ours.sa_handler = handler;
    }
    gInstalled[sig] = sigaction(sig, &ours, &gPrevious[sig]) == 0;
    if (gInstalled[sig] && keepIgnored && gPrevious[sig].sa_handler == SIG_IGN) {
        sigaction(sig, &gPrevious[sig], nullptr);
        gInstalled[sig] = false;
    }
}

// A stack for the handlers, unless one is set (a sanitizer's).
void EnsureSignalStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
    static void* memory = nullptr;
    const size_t size = std::max<size_t>(64 * 1024, static_cast<size_t>(sysconf(_SC_SIGSTKSZ)));
    if (memory == nullptr) memory = std::malloc(size);
    if (memory == nullptr) return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = size;
    sigaltstack(&stack, nullptr);
}

void InstallHandlers() {
    for (int sig = 1; sig < NSIG; ++sig) {
        gInstalled[sig] = false;
        if (EndsTheProcess(sig)) Install(sig, nullptr, OnEndingSignal, !IsCrash(sig));
    }
    Install(SIGTSTP, OnStop, nullptr, true);
    Install(SIGCONT, OnContinue, nullptr, false);
    Install(SIGWINCH, OnResize, nullptr, false);
}

void RestoreHandlers() {
    for (int sig = 1; sig < NSIG; ++sig)
        if (gInstalled[sig]) sigaction(sig, &gPrevious[sig], nullptr);
}

void RestoreAtExit() {
    // Only a handler changes it meanwhile, and only to inactive.
    if (!gActive) return;
    TAllSignalsBlocked blocked;
    if (gActive) {
        gActive = 0;
        GiveBack();
    }
}

void Copy(std::string_view from, char* to, size_t& length) {
    length = from.size();
    std::memcpy(to, from.data(), length);
}

}  // namespace

termios RawModes(const termios& saved) {
    termios modes = saved;
    modes.c_iflag &=
        static_cast<tcflag_t>(~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON));
    modes.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL | ICANON | ISIG | IEXTEN));
    modes.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB));
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

bool Begin(int inputFd, int outputFd) {
    if (gActive) return true;
    termios saved;
    // Fails for anything but a terminal.
    if (tcgetattr(outputFd, &saved) != 0) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    TAllSignalsBlocked blocked;
    gWakeRead = fds[0];
    gWakeWrite = fds[1];
    gWakePending = 0;
    gReading = 0;
    gStoodIn = 0;
    gSessionThread = static_cast<pid_t>(syscall(SYS_gettid));
    // Without them every wait is a poll().
    gStandIn = eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
    gReadFd = gStandIn >= 0 ? fcntl(inputFd, F_DUPFD_CLOEXEC, 0) : -1;
    gInputFd = inputFd;
    gTtyFd = outputFd;
    gSaved = saved;
    gModeCount = 0;
    gModesBeyond = 0;
    if (!gAtExitRegistered) gAtExitRegistered = std::atexit(RestoreAtExit) == 0;
    EnsureSignalStack();
    InstallHandlers();
    termios raw = RawModes(saved);
    tcsetattr(gTtyFd, TCSADRAIN, &raw);
    gActive = 1;
    return true;
}

bool Active() {
    return gActive != 0;
}

int InputFd() {
    return gInputFd;
}

int OutputFd() {
    return gTtyFd;
}

bool PushMode(std::string_view on, std::string_view off) {
    if (!gActive) return false;
    TAllSignalsBlocked blocked;
    if (gModeCount == kMaxModes) {
        ++gModesBeyond;
        return false;
    }
    // A mode whose undo could not be kept whole is not switched on; its
    // place on the stack stays, empty, for the pop that goes with it.
    TMode& mode = gModes[gModeCount++];
    mode.onLength = mode.offLength = 0;
    if (on.size() > kModeCapacity || off.size() > kModeCapacity) return false;
    Copy(on, mode.on, mode.onLength);
    Copy(off, mode.off, mode.offLength);
    WriteAll(gTtyFd, mode.on, mode.onLength);
    return true;
}

void PopMode() {
    if (!gActive) return;
    TAllSignalsBlocked blocked;
    if (gModesBeyond > 0) {
        --gModesBeyond;
        return;
    }
    if (gModeCount == 0) return;
    --gModeCount;
    WriteAll(gTtyFd, gModes[gModeCount].off, gModes[gModeCount].offLength);
}

void End() {
    // Nothing to undo without a session, and none can start meanwhile.
    if (!gActive && gWakeRead < 0) return;
    TAllSignalsBlocked blocked;
    if (gActive) {
        gActive = 0;
        for (size_t i = gModeCount; i > 0; --i)
            WriteAll(gTtyFd, gModes[i - 1].off, gModes[i - 1].offLength);
        gModeCount = 0;
        gModesBeyond = 0;
        if (isatty(gInputFd) == 1) tcflush(gInputFd, TCIFLUSH);
        tcsetattr(gTtyFd, TCSADRAIN, &gSaved);
        Input().Discard();
    }
    if (gWakeRead >= 0) {
        RestoreHandlers();
        close(gWakeRead);
        close(gWakeWrite);
        gWakeRead = gWakeWrite = -1;
        for (int* fd : {&gReadFd, &gStandIn}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
    }
}

void Write(std::string_view bytes) {
    if (gTtyFd >= 0) WriteAll(gTtyFd, bytes.data(), bytes.size());
}

int WakeFd() {
    return gWakeRead;
}

ReadResult ReadUntilWoken(void* buffer, size_t size) {
    ReadResult result;
    if (gReadFd < 0) {
        result.count = -1;
        result.error = EAGAIN;
        return result;
    }
    gReading = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (!gWakePending) {
        result.count = read(gReadFd, buffer, size);
        result.error = result.count < 0 ? errno : 0;
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gReading = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (gStoodIn) {
        // The copy of the input back; then whether the read took the
        // stand-in's count or the input's bytes: the count is still there
        // only where the read was made on the input.
        dup3(gInputFd, gReadFd, O_CLOEXEC);
        gStoodIn = 0;
        uint64_t count = 0;
        if (read(gStandIn, &count, sizeof count) == sizeof count) {
            [[maybe_unused]] ssize_t kept = write(gStandIn, &count, sizeof count);
        } else {
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t refilled = write(gStandIn, &one, sizeof one);
            result.count = 0;
            result.error = 0;
            result.woken = true;
        }
    }
    if (gWakePending && result.count <= 0) {
        // Before the read or during it: nothing was read.
        result.count = 0;
        result.error = 0;
        result.woken = true;
    }
    return result;
}

Wake TakeWake() {
    gWakePending = 0;
    Wake wake;
    char buffer[64];
    ssize_t n;
    while (gWakeRead >= 0 && (n = read(gWakeRead, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == 'W') wake.resized = true;
            if (buffer[i] == 'C') wake.continued = true;
        }
    }
    return wake;
}

}  // namespace term
