// The title-screen switch: the first command-line argument, of which only
// the first two characters count, lower-case letters only.
#pragma once

#include <string_view>

enum class TitleSwitch {
    kDetected,  // no switch: the detected adapter decides
    kCga,       // +c
    kEga,       // +e
    kHercules,  // +h
    kOff,       // +n: no title screen
};

TitleSwitch ParseTitleSwitch(std::string_view argument);
