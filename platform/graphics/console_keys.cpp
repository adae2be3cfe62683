/*
 * Serves key presses and delays from the terminal unless another Console has been set. The free
 * key and delay functions call PresentGraphics before they pass the call on. A key request starts
 * the terminal session when none is active; a delay does not.
 */
#include "console_keys.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "graphics_device.h"
#include "term/input_pump.h"
#include "term/terminal_session.h"
#include "terminal_device.h"
#include "terminal_input.h"

namespace {

class TerminalConsole : public Console {
  public:
    bool KeyPressed() override {
        Read(0);
        return terminal_input::HasKey();
    }

    uint8_t ReadKey() override {
        // Waits in slices of 100 ms. The second HasKey catches a key that came with a read
        // reporting no more input; 0 is returned when there is none.
        while (!terminal_input::HasKey())
            if (!Read(100) && !terminal_input::HasKey()) return 0;
        return terminal_input::TakeKey();
    }

    // Sleeps up to a point on a running schedule, so time spent between calls comes off the wait:
    // with the schedule at 1000 and now 1015, Delay(20) moves it to 1020 and sleeps 5 ms. When
    // late it returns at once, and later calls catch up.
    void Delay(unsigned milliseconds) override {
        const int64_t now = term::MonotonicMs();
        if (schedule_ms_ < 0) schedule_ms_ = now;
        schedule_ms_ += milliseconds;
        const int64_t wait = schedule_ms_ - now;
        if (wait <= 0) return;
        timespec left{static_cast<time_t>(wait / 1000), static_cast<long>(wait % 1000) * 1000000L};
        // A signal cuts the sleep short and leaves the rest in left, so the loop sleeps on for
        // that.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }

    // Where the schedule stands: the end of the last delay, -1 before the
    // first one (or a start).
    int64_t schedule_ms_ = -1;

  private:
    // False when no keyboard can give a key.
    static bool Read(int timeout_ms) {
        if (!term::Active() && !term::Begin(STDIN_FILENO, STDOUT_FILENO)) return false;
        const bool open = terminal_input::Poll(timeout_ms);
        // Back from a stop, or resized: the picture again, as it is now.
        if (terminal_input::TakeRedraw()) TheTerminalDevice().Redraw();
        return open;
    }
};

Console* chosen_console = nullptr;

TerminalConsole& TheTerminalConsole() {
    static TerminalConsole terminal;
    return terminal;
}

Console& CurrentConsole() {
    return chosen_console ? *chosen_console : TheTerminalConsole();
}

}  // namespace

bool KeyPressed() {
    PresentGraphics();
    return CurrentConsole().KeyPressed();
}

uint8_t ReadKey() {
    PresentGraphics();
    return CurrentConsole().ReadKey();
}

void Delay(unsigned milliseconds) {
    PresentGraphics();
    CurrentConsole().Delay(milliseconds);
}

// Drops any lag so far, so the next terminal delay counts from now.
void StartDelaySchedule() {
    TheTerminalConsole().schedule_ms_ = term::MonotonicMs();
}

// Only the pointer is kept, so the console must outlive its use; null brings back the terminal.
void SetConsole(Console* console) {
    chosen_console = console;
}

ConsoleScope::~ConsoleScope() {
    term::End();
    terminal_input::Reset();
    TheTerminalConsole().schedule_ms_ = -1;
}
