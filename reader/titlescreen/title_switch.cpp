/*
 * Reads the title-screen switch from its first two characters, so "+nx" counts as "+n", while a
 * lone "+" or an unknown letter leaves the choice to detection.
 */
#include "title_switch.h"

TitleSwitch ParseTitleSwitch(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '+') return TitleSwitch::kDetected;
    switch (argument[1]) {
        case 'c':
            return TitleSwitch::kCga;
        case 'e':
            return TitleSwitch::kEga;
        case 'h':
            return TitleSwitch::kHercules;
        case 'n':
            return TitleSwitch::kOff;
        default:
            return TitleSwitch::kDetected;
    }
}
