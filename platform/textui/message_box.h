// Modal message boxes with a title by their kind and a row of buttons.
#pragma once

#include <cstdint>
#include <string_view>

constexpr uint16_t mfWarning = 0x0000;
constexpr uint16_t mfError = 0x0001;
constexpr uint16_t mfInformation = 0x0002;
constexpr uint16_t mfConfirmation = 0x0003;
constexpr uint16_t mfYesButton = 0x0100;
constexpr uint16_t mfNoButton = 0x0200;
constexpr uint16_t mfOKButton = 0x0400;
constexpr uint16_t mfCancelButton = 0x0800;
constexpr uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// Shows the text in a box centred on the desktop and returns the command of
// the button that ended it (cmCancel for Esc).
uint16_t MessageBox(std::string_view text, uint16_t options);
