// The framework's standard command numbers and help contexts.
#pragma once

#include <cstdint>

constexpr uint16_t cmValid = 0;
constexpr uint16_t cmQuit = 1;
constexpr uint16_t cmError = 2;
constexpr uint16_t cmMenu = 3;
constexpr uint16_t cmClose = 4;
constexpr uint16_t cmZoom = 5;
constexpr uint16_t cmResize = 6;
constexpr uint16_t cmNext = 7;
constexpr uint16_t cmPrev = 8;
constexpr uint16_t cmHelp = 9;
// TDialog ends its modal run with any of the four commands from here to cmNo, and the command
// becomes the answer.
constexpr uint16_t cmOK = 10;
// TDialog::Valid accepts this one without asking further, and ExecModal also returns it when there
// is no group to run the view in.
constexpr uint16_t cmCancel = 11;
constexpr uint16_t cmYes = 12;
constexpr uint16_t cmNo = 13;
// TDialog broadcasts this when Enter is left over after the window's own handling.
constexpr uint16_t cmDefault = 14;
constexpr uint16_t cmTile = 25;
constexpr uint16_t cmCascade = 26;

// Broadcasts.
constexpr uint16_t cmReceivedFocus = 50;
// The desktop also passes this to Valid, to ask whether the current window may be left.
constexpr uint16_t cmReleasedFocus = 51;
constexpr uint16_t cmCommandSetChanged = 52;
constexpr uint16_t cmScrollBarChanged = 53;
constexpr uint16_t cmScrollBarClicked = 54;
constexpr uint16_t cmSelectWindowNum = 55;
constexpr uint16_t cmListItemSelected = 56;
constexpr uint16_t cmRecordHistory = 60;

// The file dialog's commands (above 255: always enabled).
constexpr uint16_t cmFileOpen = 1001;
constexpr uint16_t cmFileReplace = 1002;
constexpr uint16_t cmFileClear = 1003;
constexpr uint16_t cmFileInit = 1004;
constexpr uint16_t cmChangeDir = 1005;
constexpr uint16_t cmFileFocused = 1006;
constexpr uint16_t cmFileDoubleClicked = 1007;

constexpr uint16_t hcNoContext = 0;
