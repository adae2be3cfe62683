// registerdriver, registerfont and detectgraph.
#include <algorithm>
#include <array>
#include <string_view>

#include "blocks/font_block.h"
#include "graph.h"
#include "graph_state.h"
#include "graphics_device.h"

namespace {

// The place in the list is the font number. The search starts at 1, so DefaultFont is never the
// answer.
int FontNumberOf(std::string_view name) {
    static constexpr std::array<std::string_view, 5> kNames = {"", "TRIP", "LITT", "SANS", "GOTH"};
    const auto it = std::find(kNames.begin() + 1, kNames.end(), name);
    return it == kNames.end() ? grInvalidFontNum : static_cast<int>(it - kNames.begin());
}

// The best mode of a driver: the one with the most pixels, then colours.
int BestMode(int adapter) {
    const DriverMode* best = nullptr;
    for (const DriverInfo& driver : Graph().drivers) {
        for (const DriverMode& mode : driver.modes) {
            if (mode.adapter != adapter) continue;
            // Ranks by the product of pixels and colours: 640 x 200 in sixteen colours (2,048,000)
            // beats 720 x 348 in two (501,120). On a tie the mode registered first stays.
            auto area = [](const DriverMode& m) { return m.width * m.height * m.Colours(); };
            if (!best || area(mode) > area(*best)) best = &mode;
        }
    }
    // With no driver for the adapter the mode is 0, and initgraph then reports the missing driver.
    return best ? best->mode : 0;
}

}  // namespace

int registerdriver(std::span<const uint8_t> block) {
    auto driver = DecodeDriverBlock(block);
    if (!driver || driver->modes.empty()) {
        SetGraphResult(grInvalidDriver);
        return grInvalidDriver;
    }
    auto& drivers = Graph().drivers;
    // A driver of the same name is replaced, so registering twice leaves one entry.
    std::erase_if(drivers, [&](const DriverInfo& known) { return known.name == driver->name; });
    // Read before the move below empties the driver. The number is the adapter of the first mode.
    const int number = driver->modes.front().adapter;
    drivers.push_back(std::move(*driver));
    SetGraphResult(grOk);
    return number;
}

int registerfont(std::span<const uint8_t> block) {
    auto font = DecodeFontBlock(block);
    if (!font) {
        SetGraphResult(grInvalidFont);
        return grInvalidFont;
    }
    const int number = FontNumberOf(font->name);
    if (number < 0) {
        SetGraphResult(number);
        return number;
    }
    // Replaces a font of the same number; a running mode looks its font up by number and so uses
    // the new one at once.
    Graph().fonts.insert_or_assign(number, StrokeFont(std::move(*font)));
    SetGraphResult(grOk);
    return number;
}

void detectgraph(int& driver, int& mode) {
    driver = CurrentGraphicsDevice().DetectAdapter();
    if (driver <= 0) {
        driver = grNotDetected;
        mode = 0;
        SetGraphResult(grNotDetected);
        return;
    }
    mode = BestMode(driver);
    SetGraphResult(grOk);
}
