/*
 * Switches the terminal to unbuffered input and the alternate screen, and undoes both on End or on
 * an ending signal. Begin saves the modes and installs the handlers. The flags active and
 * alternate record what has been changed, and RestoreTerminal, shared by End and the handler,
 * undoes just that. Begin, SetAlternateScreen and End hold the ending signals back while they
 * change modes or flags, so the handler finds the two in agreement.
 */
#include "terminal_session.h"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace terminal_session {
namespace {

constexpr char kEnterAlternate[] = "\x1b[?1049h\x1b[?25l";
constexpr char kLeaveAlternate[] = "\x1b[0m\x1b[H\x1b[2J\x1b[?1049l\x1b[?25h";
constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

// Read by the signal handler.
volatile sig_atomic_t active = 0;
volatile sig_atomic_t alternate = 0;
bool handlers_installed = false;
termios saved_modes;
std::array<struct sigaction, kEndingSignals.size()> saved_actions;

void WriteRaw(const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, length);
        // An interrupted write is tried again and a short one goes on from where it stopped;
        // another error ends the loop.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

// Only async-signal-safe calls: it also runs inside the signal handler.
void RestoreTerminal() {
    if (alternate) {
        WriteRaw(kLeaveAlternate, sizeof kLeaveAlternate - 1);
        alternate = 0;
    }
    if (active) {
        // Unread input goes first, so that a late answer to a query is not read by the next
        // program.
        tcflush(STDIN_FILENO, TCIFLUSH);
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
        active = 0;
    }
}

void OnEndingSignal(int signal_number) {
    const int saved_errno = errno;
    RestoreTerminal();
    // Die by the same signal, as the program would have without us.
    std::signal(signal_number, SIG_DFL);
    // The signal is blocked while its handler runs, so this one stays pending and ends the program
    // as the handler returns.
    std::raise(signal_number);
    errno = saved_errno;
}

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kEndingSignals) sigaddset(&set, signal_number);
    return set;
}

// Blocks the ending signals for its lifetime, so that a handler never sees
// half-changed state.
class SignalsHeld {
  public:
    SignalsHeld() {
        const sigset_t set = EndingSignals();
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

// A signal the program was started ignoring stays ignored.
void InstallHandlers() {
    if (handlers_installed) return;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnEndingSignal;
    action.sa_mask = EndingSignals();
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
        // Saved for ignored signals too, as RestoreHandlers writes back the whole array.
        sigaction(kEndingSignals[i], nullptr, &saved_actions[i]);
        if (saved_actions[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
    }
    handlers_installed = true;
}

void RestoreHandlers() {
    if (!handlers_installed) return;
    for (size_t i = 0; i < kEndingSignals.size(); ++i)
        sigaction(kEndingSignals[i], &saved_actions[i], nullptr);
    handlers_installed = false;
}

}  // namespace

bool Begin() {
    if (active) return true;
    if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &saved_modes) != 0) return false;
    termios modes = saved_modes;
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    modes.c_iflag &= static_cast<tcflag_t>(~IXON);
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    // ISIG stays as it was, so suspend and quit are disabled one by one and Ctrl-C can still send
    // SIGINT.
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;

    // Held until active is set: a signal between tcsetattr and the flag would otherwise leave the
    // changed modes in place.
    SignalsHeld held;
    InstallHandlers();
    if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) return false;
    active = 1;
    return true;
}

bool Active() {
    return active != 0;
}

void SetAlternateScreen(bool on) {
    if (on == (alternate != 0)) return;
    // Text still in stdio's buffer must reach the screen it was meant for before the switch, which
    // bypasses that buffer.
    std::fflush(stdout);
    SignalsHeld held;
    if (on) {
        InstallHandlers();
        alternate = 1;
        WriteRaw(kEnterAlternate, sizeof kEnterAlternate - 1);
    } else {
        WriteRaw(kLeaveAlternate, sizeof kLeaveAlternate - 1);
        alternate = 0;
    }
}

void End() {
    SignalsHeld held;
    RestoreTerminal();
    // Comes after the terminal is restored. A signal that arrived meanwhile is delivered when held
    // is destroyed, to the action the program had before.
    RestoreHandlers();
}

void Write(std::string_view bytes) {
    // Keeps stdio's earlier output ahead of these bytes, which go straight to the descriptor.
    std::fflush(stdout);
    WriteRaw(bytes.data(), bytes.size());
}

}  // namespace terminal_session
