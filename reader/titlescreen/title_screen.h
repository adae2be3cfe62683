// The graphics title screen shown once before the desktop starts.
#pragma once

#include <array>

#include "graphics/point_type.h"

// Shows the title screen for the display family of the first command-line
// argument's switch (+c, +e, +h; +n leaves it out) or of the detected
// adapter, for up to four seconds or until a key; discards every key typed
// meanwhile, Ctrl-C among them. Leaves the terminal as it found it, also
// when a signal ends the program during the wait, and gives it back while
// the program is stopped. Reports nothing: whatever fails, the title screen
// is left out. SetCommandLine must have run.
void ShowTitleScreen();

// Fills the whole screen with colour 15 through ScreenPolygon.
void FillScreen();

// The screen's corners (0, 0), (maxx, 0), (maxx, maxy), (0, maxy); maxx and
// maxy are filled in from getmaxx and getmaxy by FillScreen.
extern std::array<PointType, 4> ScreenPolygon;
