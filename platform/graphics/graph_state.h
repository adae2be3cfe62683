// The library's state behind graph.h: what is registered, the last error,
// and the screen of the current mode.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "blocks/driver_block.h"
#include "framebuffer.h"
#include "stroke_text.h"

struct ActiveScreen {
    ActiveScreen(const DriverMode& driver_mode);

    DriverMode mode;
    Framebuffer pixels;
    std::array<uint8_t, 16> palette;  // EGA colour numbers
    uint8_t colour = 0;
    int fill_pattern = 1;
    uint8_t fill_colour = 0;
    int font = 0;
    TextStyle text;  // left and top justified, as after initgraph
    int x = 0;
    int y = 0;
    bool changed = true;  // since the device last got the screen

    uint8_t MaxColour() const { return static_cast<uint8_t>(mode.Colours() - 1); }
    uint8_t PixelValue(int colour_number) const {
        return static_cast<uint8_t>(colour_number & MaxColour());
    }
};

struct GraphState {
    std::vector<DriverInfo> drivers;
    std::map<int, StrokeFont> fonts;
    int result = 0;
    std::optional<ActiveScreen> screen;
};

GraphState& Graph();
void SetGraphResult(int result);
// The screen of the current mode, or nullptr with grNoInitGraph kept.
ActiveScreen* ScreenOrFail();
