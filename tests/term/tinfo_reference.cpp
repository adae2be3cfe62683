/*
 * Expands a capability with two parameters through tinfo's tparm, giving an empty string for an
 * empty capability or a null result.
 */
#include "tinfo_reference.h"

#include <curses.h>
#include <term.h>

std::string FilledInByTinfo(const std::string& capability, int first, int second) {
    if (capability.empty()) return {};
    const char* result = tparm(capability.c_str(), first, second, 0, 0, 0, 0, 0, 0, 0);
    return result != nullptr ? result : "";
}
