// Key codes of the framework: the PC keyboard's scan code in the high byte,
// the character in the low byte (0 for Alt and function keys).
#pragma once

#include <cstdint>

constexpr uint16_t kbNoKey = 0x0000;

// Shift-state bits, as the BIOS keeps them.
constexpr uint8_t kbRightShift = 0x01;
constexpr uint8_t kbLeftShift = 0x02;
constexpr uint8_t kbCtrlShift = 0x04;
constexpr uint8_t kbAltShift = 0x08;

constexpr uint16_t kbEsc = 0x011B;
constexpr uint16_t kbAltSpace = 0x0200;
constexpr uint16_t kbCtrlIns = 0x0400;
constexpr uint16_t kbShiftIns = 0x0500;
constexpr uint16_t kbCtrlDel = 0x0600;
constexpr uint16_t kbShiftDel = 0x0700;
constexpr uint16_t kbBack = 0x0E08;
constexpr uint16_t kbCtrlBack = 0x0E7F;
constexpr uint16_t kbShiftTab = 0x0F00;
constexpr uint16_t kbTab = 0x0F09;
constexpr uint16_t kbEnter = 0x1C0D;
constexpr uint16_t kbCtrlEnter = 0x1C0A;

constexpr uint16_t kbAltQ = 0x1000, kbAltW = 0x1100, kbAltE = 0x1200, kbAltR = 0x1300;
constexpr uint16_t kbAltT = 0x1400, kbAltY = 0x1500, kbAltU = 0x1600, kbAltI = 0x1700;
constexpr uint16_t kbAltO = 0x1800, kbAltP = 0x1900, kbAltA = 0x1E00, kbAltS = 0x1F00;
constexpr uint16_t kbAltD = 0x2000, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300;
constexpr uint16_t kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600, kbAltZ = 0x2C00;
constexpr uint16_t kbAltX = 0x2D00, kbAltC = 0x2E00, kbAltV = 0x2F00, kbAltB = 0x3000;
constexpr uint16_t kbAltN = 0x3100, kbAltM = 0x3200;

constexpr uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00;
constexpr uint16_t kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400;
constexpr uint16_t kbF11 = 0x8500, kbF12 = 0x8600;
constexpr uint16_t kbShiftF1 = 0x5400;  // ... kbShiftF10 = 0x5D00
constexpr uint16_t kbCtrlF1 = 0x5E00;   // ... kbCtrlF10 = 0x6700
constexpr uint16_t kbCtrlF5 = 0x6200;
constexpr uint16_t kbAltF1 = 0x6800;  // ... kbAltF10 = 0x7100
constexpr uint16_t kbAltF3 = 0x6A00;

constexpr uint16_t kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900, kbLeft = 0x4B00;
constexpr uint16_t kbRight = 0x4D00, kbEnd = 0x4F00, kbDown = 0x5000, kbPgDn = 0x5100;
constexpr uint16_t kbIns = 0x5200, kbDel = 0x5300;
constexpr uint16_t kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400, kbCtrlEnd = 0x7500;
constexpr uint16_t kbCtrlPgDn = 0x7600, kbCtrlHome = 0x7700, kbCtrlPgUp = 0x8400;

constexpr uint16_t kbAlt1 = 0x7800;  // ... kbAlt9 = 0x8000
constexpr uint16_t kbAlt0 = 0x8100, kbAltMinus = 0x8200, kbAltEqual = 0x8300;

// The scan code of the key that types this ASCII character on a US keyboard,
// 0 for characters that have none.
uint8_t ScanCodeOf(char c);

// The key code that a plain key press of this character gives
// (scan code and character), e.g. 'a' -> 0x1E61, '\r' -> kbEnter.
uint16_t KeyCodeOfChar(uint8_t c);

// Alt plus a letter or digit: 'x' or 'X' -> kbAltX, '3' -> kbAlt1 + 2.
// 0 for other characters.
uint16_t GetAltCode(char c);

// The letter or digit of an Alt key code (upper case), 0 when it is none.
char GetAltChar(uint16_t keyCode);

// Ctrl plus a letter: 'c' -> 0x2E03.
uint16_t GetCtrlCode(char letter);
