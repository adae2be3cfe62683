// The numbers of the graphics library: results, drivers, modes, styles.
// Free of function names, so that it can be included beside curses.
#pragma once

// Results of graphresult.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;
constexpr int grNoLoadMem = -5;
constexpr int grFontNotFound = -8;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;
constexpr int grInvalidFont = -13;
constexpr int grInvalidFontNum = -14;

// Drivers, as detectgraph reports them.
constexpr int Detect = 0;
constexpr int CGA = 1;
constexpr int MCGA = 2;
constexpr int EGA = 3;
constexpr int EGA64 = 4;
constexpr int EGAMono = 5;
constexpr int IBM8514 = 6;
constexpr int HercMono = 7;
constexpr int ATT400 = 8;
constexpr int VGA = 9;
constexpr int PC3270 = 10;

// Modes.
constexpr int CGAHi = 4;       // 640 x 200, two colours
constexpr int EGALo = 0;       // 640 x 200, sixteen colours
constexpr int EGAHi = 1;       // 640 x 350, sixteen colours
constexpr int VGALo = 0;       // 640 x 200
constexpr int VGAMed = 1;      // 640 x 350
constexpr int VGAHi = 2;       // 640 x 480
constexpr int HercMonoHi = 0;  // 720 x 348

// Fill patterns.
constexpr int EmptyFill = 0;
constexpr int SolidFill = 1;

// putimage operations.
constexpr int NormalPut = 0;
constexpr int XORPut = 1;
constexpr int OrPut = 2;
constexpr int AndPut = 3;
constexpr int NotPut = 4;

// Fonts, by the name in their block's header.
constexpr int DefaultFont = 0;    // the built-in bitmap font; not available here
constexpr int TriplexFont = 1;    // TRIP
constexpr int SmallFont = 2;      // LITT
constexpr int SansSerifFont = 3;  // SANS
constexpr int GothicFont = 4;     // GOTH

// Text direction and justification.
constexpr int HorizDir = 0;
constexpr int VertDir = 1;
constexpr int LeftText = 0;
constexpr int CenterText = 1;
constexpr int RightText = 2;
constexpr int BottomText = 0;
constexpr int TopText = 2;
