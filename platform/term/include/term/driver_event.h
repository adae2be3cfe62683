// What a screen driver hands to the framework: one key press, one mouse
// action or a change of the screen size.
#pragma once

#include <cstdint>

// Mouse buttons, as bits.
constexpr uint8_t mbLeftButton = 0x01;
constexpr uint8_t mbRightButton = 0x02;
constexpr uint8_t mbMiddleButton = 0x04;

enum class TDriverEventKind : uint8_t {
    None,
    Key,         // keyCode and shiftState
    MouseDown,   // button pressed at (x, y); buttons holds every button now down
    MouseUp,     // button released at (x, y); buttons holds the buttons still down
    MouseMove,   // moved while buttons are down
    MouseWheel,  // wheel turned at (x, y): wheel is -1 (up, away from the user) or +1 (down)
    Resize,      // the screen has a new size; ask the driver for it
};

struct TDriverEvent {
    TDriverEventKind kind = TDriverEventKind::None;
    uint16_t keyCode = 0;    // framework key code (keys.h)
    uint8_t shiftState = 0;  // kbRightShift | kbLeftShift | kbCtrlShift | kbAltShift
    uint8_t button = 0;      // the button that went down or up
    uint8_t buttons = 0;     // buttons held after the event
    int8_t wheel = 0;
    int x = 0;  // 0-based column
    int y = 0;  // 0-based row
};
