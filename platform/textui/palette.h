// Palettes: each view names its colours by index into its own palette; the
// indexes are mapped through the palettes of its owners up to the
// application's palette, whose entries are the attributes.
#pragma once

#include <cstdint>
#include <string>

using TPalette = std::string;

// The application palettes, chosen by the screen mode.
constexpr int apColor = 0;
constexpr int apBlackWhite = 1;
constexpr int apMonochrome = 2;

// Window palettes, chosen per window.
constexpr int wpBlueWindow = 0;
constexpr int wpCyanWindow = 1;
constexpr int wpGrayWindow = 2;

// The application palette of each kind; entry 1 is the desktop background.
TPalette& ApplicationPalette(int kind);
// Puts every application palette back to its original colours.
void ResetApplicationPalettes();

// Entries of a window's palette (8 entries, mapped into the application's).
constexpr uint8_t cwFramePassive = 1;
constexpr uint8_t cwFrameActive = 2;
constexpr uint8_t cwFrameIcon = 3;
constexpr uint8_t cwScrollBarPage = 4;
constexpr uint8_t cwScrollBarControls = 5;
constexpr uint8_t cwScrollerNormal = 6;
constexpr uint8_t cwScrollerSelected = 7;

// Entries of a dialog's palette beyond its 8 window entries.
constexpr uint8_t cdStaticText = 9;
constexpr uint8_t cdLabelNormal = 10;
constexpr uint8_t cdLabelSelected = 11;
constexpr uint8_t cdLabelShortcut = 12;
constexpr uint8_t cdButtonNormal = 13;
constexpr uint8_t cdButtonDefault = 14;
constexpr uint8_t cdButtonSelected = 15;
constexpr uint8_t cdButtonDisabled = 16;
constexpr uint8_t cdButtonShortcut = 17;
constexpr uint8_t cdButtonShadow = 18;
constexpr uint8_t cdInputNormal = 22;
constexpr uint8_t cdInputSelected = 23;
constexpr uint8_t cdInputArrows = 24;
constexpr uint8_t cdHistoryArrow = 25;
constexpr uint8_t cdHistorySides = 26;
constexpr uint8_t cdHistoryScrollPage = 27;
constexpr uint8_t cdHistoryScrollControls = 28;
constexpr uint8_t cdListNormal = 29;
constexpr uint8_t cdListFocused = 30;
constexpr uint8_t cdListSelected = 31;
constexpr uint8_t cdListDivider = 32;
constexpr uint8_t cdInfoPane = 33;
constexpr int dialogPaletteSize = 40;

// Where the window palettes start in the application palette.
constexpr uint8_t appBlueWindowBase = 8;
constexpr uint8_t appCyanWindowBase = 16;
constexpr uint8_t appGrayWindowBase = 24;
constexpr uint8_t appDialogControlsBase = 32;

// The attribute shown for a colour index that no palette can map.
constexpr uint8_t errorAttr = 0xCF;
// Shadows darken what lies under them to this attribute.
constexpr uint8_t shadowAttr = 0x08;
