#include "console_keys.h"

#include <time.h>

#include <cerrno>

#include "graphics_device.h"
#include "terminal_input.h"
#include "terminal_session.h"

namespace {

class TerminalConsole : public Console {
  public:
    bool KeyPressed() override {
        if (!terminal_session::Begin()) return false;
        terminal_input::Poll(0);
        if (!terminal_input::HasKey()) terminal_input::SettleStalePrefix();
        return terminal_input::HasKey();
    }

    uint8_t ReadKey() override {
        if (!terminal_session::Begin()) return 0;
        while (!terminal_input::HasKey()) {
            const bool open = terminal_input::Poll(100);
            if (!terminal_input::HasKey()) terminal_input::SettleStalePrefix();
            if (!open && !terminal_input::HasKey()) return 0;
        }
        return terminal_input::TakeKey();
    }

    void Delay(unsigned milliseconds) override {
        timespec left{static_cast<time_t>(milliseconds / 1000),
                      static_cast<long>(milliseconds % 1000) * 1000000L};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
};

Console* chosen_console = nullptr;

Console& CurrentConsole() {
    static TerminalConsole terminal;
    return chosen_console ? *chosen_console : terminal;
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

void SetConsole(Console* console) {
    chosen_console = console;
}

ConsoleScope::~ConsoleScope() {
    terminal_session::End();
    terminal_input::Reset();
}
