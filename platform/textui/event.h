// Events: what happens, from the keyboard, the mouse, or a view.
#pragma once

#include <cstdint>

#include "objects.h"

constexpr uint16_t evNothing = 0x0000;
constexpr uint16_t evMouseDown = 0x0001;
constexpr uint16_t evMouseUp = 0x0002;
constexpr uint16_t evMouseMove = 0x0004;
constexpr uint16_t evMouseAuto = 0x0008;
constexpr uint16_t evMouseWheel = 0x0020;
constexpr uint16_t evKeyDown = 0x0010;
constexpr uint16_t evCommand = 0x0100;
constexpr uint16_t evBroadcast = 0x0200;

constexpr uint16_t evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel;
constexpr uint16_t evKeyboard = evKeyDown;
constexpr uint16_t evMessage = 0xFF00;
// Events that go to the view under the mouse.
constexpr uint16_t positionalEvents = evMouse;
// Events that go to the focused view.
constexpr uint16_t focusedEvents = evKeyboard | evCommand;

struct TMouseEventData {
    TPoint where;         // in screen coordinates until a view makes it local
    uint8_t buttons = 0;  // mbLeftButton | mbRightButton | mbMiddleButton
    bool doubleClick = false;
    int8_t wheel = 0;  // -1 up, +1 down
};

struct TKeyEventData {
    uint16_t keyCode = 0;
    uint8_t shiftState = 0;
    uint8_t CharCode() const { return static_cast<uint8_t>(keyCode & 0xFF); }
    uint8_t ScanCode() const { return static_cast<uint8_t>(keyCode >> 8); }
};

struct TMessageEventData {
    uint16_t command = 0;
    void* infoPtr = nullptr;
    long infoLong = 0;
};

struct TEvent {
    uint16_t what = evNothing;
    TMouseEventData mouse;
    TKeyEventData keyDown;
    TMessageEventData message;
};
