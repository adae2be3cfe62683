// The keyboard and the delay of the graphics screen: key available, read
// key, wait. Waiting first shows what has been drawn (PresentGraphics), as
// the screen of a PC would have shown it while it was drawn.
//
// On the terminal the keys are the bytes typed, read unechoed while the
// session runs; answers of the terminal to the capability question never
// count as keys.
#pragma once

#include <cstdint>

bool KeyPressed();
// Waits for a key when none is there; 0 when no keyboard can give one.
uint8_t ReadKey();
void Delay(unsigned milliseconds);

// From now on the terminal's delays keep a schedule that starts here, so
// that the time spent before the first delay (asking the terminal, drawing)
// counts into them. Until the ConsoleScope ends.
void StartDelaySchedule();

// A replacement keyboard and clock, for tests.
class Console {
  public:
    virtual ~Console() = default;
    virtual bool KeyPressed() = 0;
    virtual uint8_t ReadKey() = 0;
    virtual void Delay(unsigned milliseconds) = 0;
};

// nullptr puts the terminal back.
void SetConsole(Console* console);

// Holds the terminal for its lifetime: when it ends, however that happens,
// the terminal is back in its saved modes with every unread byte discarded
// (see term/terminal_session.h). Does nothing to a terminal never touched.
class ConsoleScope {
  public:
    ConsoleScope() = default;
    ~ConsoleScope();
    ConsoleScope(const ConsoleScope&) = delete;
    ConsoleScope& operator=(const ConsoleScope&) = delete;
};
