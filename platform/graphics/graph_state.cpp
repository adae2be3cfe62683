/*
 * Keeps the single state that the whole library shares, built on first use, and hands out its
 * screen.
 */
#include "graph_state.h"

#include "graph.h"

ActiveScreen::ActiveScreen(const DriverMode& driver_mode)
    : mode(driver_mode),
      pixels(driver_mode.width, driver_mode.height),
      palette(driver_mode.palette) {
    // Sixteen colours give 15, two give 1.
    colour = MaxColour();
    fill_colour = MaxColour();
}

GraphState& Graph() {
    static GraphState state;
    return state;
}

void SetGraphResult(int result) {
    Graph().result = result;
}

ActiveScreen* ScreenOrFail() {
    auto& screen = Graph().screen;
    if (!screen) {
        SetGraphResult(grNoInitGraph);
        return nullptr;
    }
    return &*screen;
}
