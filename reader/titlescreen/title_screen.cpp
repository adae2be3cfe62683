#include "title_screen.h"

#include "dos/command_line.h"
#include "graphics/builtin_drivers.h"
#include "graphics/builtin_fonts.h"
#include "graphics/console_keys.h"
#include "graphics/graph.h"
#include "title_drawing.h"
#include "title_family.h"
#include "title_switch.h"

std::array<PointType, 4> ScreenPolygon{};

namespace {

constexpr int kLongestWait = 40;  // pauses of 100 ms
constexpr unsigned kPauseMs = 100;

// Drivers, then the font; the first refusal stops the rest.
bool RegisterGraphics() {
    return registerdriver(HercDriver()) >= 0 && registerdriver(EgaVgaDriver()) >= 0 &&
           registerdriver(CgaDriver()) >= 0 && registerfont(TriplexFontBlock()) >= 0;
}

void WaitForKeyOrTimeout() {
    for (int count = 1;; ++count) {
        if (KeyPressed()) break;
        Delay(kPauseMs);
        if (count == kLongestWait) break;
    }
}

void DiscardWaitingKeys() {
    while (KeyPressed()) ReadKey();
}

void RunTitleScreen() {
    // Without the title screen nothing of the graphics is wanted, not even
    // its drivers and font: the desktop comes sooner.
    const TitleSwitch choice = ParseTitleSwitch(ParamStr(1));
    if (choice == TitleSwitch::kOff) return;
    if (!RegisterGraphics()) return;
    int driver = 0;
    int mode = 0;
    detectgraph(driver, mode);
    if (graphresult() < 0) return;

    switch (choice) {
        case TitleSwitch::kCga:
            driver = CGA;
            break;
        case TitleSwitch::kEga:
            driver = EGA;
            break;
        case TitleSwitch::kHercules:
            driver = HercMono;
            break;
        case TitleSwitch::kOff:
            return;
        case TitleSwitch::kDetected:
            break;
    }
    const auto family = FamilyForDriver(driver);
    if (!family) return;
    driver = family->driver;
    mode = family->mode;
    initgraph(driver, mode, "");
    if (graphresult() < 0) return;

    DrawTitleScreen(family->kind);
    WaitForKeyOrTimeout();
    closegraph();
    DiscardWaitingKeys();
}

}  // namespace

void FillScreen() {
    ScreenPolygon[1].x = static_cast<int16_t>(getmaxx());
    ScreenPolygon[2].x = static_cast<int16_t>(getmaxx());
    ScreenPolygon[2].y = static_cast<int16_t>(getmaxy());
    ScreenPolygon[3].y = static_cast<int16_t>(getmaxy());
    setfillstyle(SolidFill, 15);
    fillpoly(ScreenPolygon);
}

void ShowTitleScreen() {
    ConsoleScope console;  // the terminal back as it was, whatever happens below
    try {
        RunTitleScreen();
    } catch (...) {
        // The title screen never reports anything; the desktop still starts.
        closegraph();
    }
}
