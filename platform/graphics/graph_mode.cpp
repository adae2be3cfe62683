// Entering and leaving a mode, the result code, screen size and colours.
#include <algorithm>
#include <vector>

#include "graph.h"
#include "graph_state.h"
#include "graphics_device.h"
#include "palette.h"
#include "terminal_device.h"

namespace {

// Not owned: the device must stay alive while it is chosen. Null stands for the terminal.
GraphicsDevice* chosen_device = nullptr;

// The result points into the registered drivers, so it holds only until the next registration.
const DriverMode* FindMode(int adapter, int mode) {
    for (const DriverInfo& driver : Graph().drivers) {
        for (const DriverMode& candidate : driver.modes) {
            if (candidate.adapter == adapter && candidate.mode == mode) return &candidate;
        }
    }
    return nullptr;
}

// Lets initgraph tell an unknown adapter from a known one that lacks the mode.
bool AdapterRegistered(int adapter) {
    return std::any_of(Graph().drivers.begin(), Graph().drivers.end(), [&](const DriverInfo& d) {
        return std::any_of(d.modes.begin(), d.modes.end(),
                           [&](const DriverMode& m) { return m.adapter == adapter; });
    });
}

}  // namespace

void SetGraphicsDevice(GraphicsDevice* device) {
    chosen_device = device;
}

GraphicsDevice& CurrentGraphicsDevice() {
    return chosen_device ? *chosen_device : TheTerminalDevice();
}

void PresentGraphics() {
    auto& screen = Graph().screen;
    if (!screen || !screen->changed) return;
    std::vector<Rgb> colours;
    // The palette is resolved here and not while drawing, so a palette change also recolours
    // pixels already drawn.
    for (int i = 0; i < screen->mode.Colours(); ++i)
        colours.push_back(EgaColourRgb(screen->palette[static_cast<size_t>(i)]));
    screen->changed = false;
    CurrentGraphicsDevice().Show(screen->pixels, colours);
}

void initgraph(int& driver, int& mode, std::string_view /*path*/) {
    if (driver == Detect) {
        detectgraph(driver, mode);
        if (driver < 0) return;
    }
    int error = grOk;
    const DriverMode* found = FindMode(driver, mode);
    // A registered adapter without this mode gives grInvalidMode; an adapter no driver offers
    // gives grFileNotFound.
    if (!found) error = AdapterRegistered(driver) ? grInvalidMode : grFileNotFound;
    if (error != grOk) {
        SetGraphResult(error);
        driver = error;
        return;
    }
    // The old mode ends only once the new one is found, so a failed call leaves the old screen
    // running. Closing first also gives the device its Close before the next Open.
    if (Graph().screen) closegraph();
    // The mode is copied into the screen, so later registrations cannot disturb it.
    Graph().screen.emplace(*found);
    SetGraphResult(grOk);
    CurrentGraphicsDevice().Open(found->width, found->height);
}

int graphresult() {
    const int result = Graph().result;
    Graph().result = grOk;
    return result;
}

void closegraph() {
    auto& screen = Graph().screen;
    // Cleared even when no mode is active.
    Graph().result = grOk;
    if (!screen) return;
    screen.reset();
    CurrentGraphicsDevice().Close();
}

// Without a mode this is 0, and no error is recorded; the same holds for getmaxy and getmaxcolor.
int getmaxx() {
    return Graph().screen ? Graph().screen->mode.width - 1 : 0;
}

int getmaxy() {
    return Graph().screen ? Graph().screen->mode.height - 1 : 0;
}

int getmaxcolor() {
    return Graph().screen ? Graph().screen->MaxColour() : 0;
}

void setbkcolor(int color) {
    ActiveScreen* screen = ScreenOrFail();
    if (!screen || screen->mode.palette_kind == PaletteKind::kFixed) return;
    // Only the low four bits count: 17 means entry 1.
    const size_t entry = static_cast<size_t>(color & 15);
    screen->palette[0] = screen->mode.palette_kind == PaletteKind::kEga
                             ? screen->palette[entry]
                             : StandardEgaPalette()[entry];
    screen->changed = true;
}

void setpalette(int index, int color) {
    ActiveScreen* screen = ScreenOrFail();
    if (!screen) return;
    // Unlike setbkcolor, a fixed palette is an error here. In two colours index 2 is already out
    // of range.
    if (screen->mode.palette_kind == PaletteKind::kFixed || index < 0 ||
        index > screen->MaxColour() || color < 0 || color > 63) {
        SetGraphResult(grError);
        return;
    }
    screen->palette[static_cast<size_t>(index)] = static_cast<uint8_t>(color);
    screen->changed = true;
}

void setcolor(int color) {
    // Too large a number wraps and is no error: in two colours, 2 becomes 0.
    if (ActiveScreen* screen = ScreenOrFail()) screen->colour = screen->PixelValue(color);
}
