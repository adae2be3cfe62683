// The graphics library: one screen in a graphics mode of a registered
// driver, drawn into a framebuffer and shown on the terminal (see
// graphics_device.h). Errors are kept for graphresult, as the library's
// callers expect; nothing here throws on a bad argument.
//
// This header clashes with curses, which defines getmaxx and getmaxy as
// macros: include it only where curses is not.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graph_constants.h"
#include "point_type.h"

// The setting-up calls (registration, detection, initgraph) each leave their
// own result for graphresult, grOk when they succeed, so an error left
// unread by an earlier user of the library never shows up as theirs.

// Registers a driver block (builtin_drivers.h); its number, or negative for
// a damaged block. initgraph reads no driver files: only registered ones.
int registerdriver(std::span<const uint8_t> driver);
// Registers a font block (builtin_fonts.h); its font number, or negative.
int registerfont(std::span<const uint8_t> font);

// The adapter of the terminal and its best mode; driver grNotDetected (and
// graphresult grNotDetected) when there is none.
void detectgraph(int& driver, int& mode);
// Enters the mode: a cleared screen, palette, colour getmaxcolor, solid
// fill, current position (0, 0). driver Detect detects first. The path is
// not used: drivers come from registration. On failure driver holds the error.
void initgraph(int& driver, int& mode, std::string_view path);
// The result of the last failed call (or setting-up call), then grOk again.
int graphresult();
// Leaves the graphics mode; the terminal shows text again. Nothing of the
// mode is kept, not even an unread error: only the registrations stay.
void closegraph();

int getmaxx();
int getmaxy();
int getmaxcolor();

// The background colour: palette entry 0 shows colour c (in sixteen colours
// the colour of entry c at the time of the call; in two colours the
// standard colour c). Monochrome modes ignore it.
void setbkcolor(int color);
// Palette entry index shows EGA colour 0..63 (in two colours: entries 0, 1).
void setpalette(int index, int color);
void setcolor(int color);
void setfillstyle(int pattern, int color);
// Fills the polygon with the fill style, then outlines it with the colour.
void fillpoly(std::span<const PointType> points);

// The size of the image block of the rectangle in the current mode.
unsigned imagesize(int x1, int y1, int x2, int y2);
void putimage(int x, int y, std::span<const uint8_t> image, int op);

void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
int textheight(std::string_view text);
int textwidth(std::string_view text);
void moveto(int x, int y);
int getx();
int gety();
// Draws at the current position; only left-justified horizontal text moves it.
void outtext(std::string_view text);
