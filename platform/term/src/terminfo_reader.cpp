#include "terminfo_reader.h"

#include <curses.h>
#include <term.h>

#include <cerrno>
#include <cstring>

namespace terminfo {
namespace {

TERMINAL* gPrevious = nullptr;
TERMINAL* gLoaded = nullptr;

// Without the delays ("$<5>") that only tputs understands.
std::string WithoutDelays(const char* value) {
    std::string result;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        result += *p;
    }
    return result;
}

// Whether the capability takes a parameter as a string (%s, %l, with any
// flags and width): the parameters given here are numbers, and tiparm
// would read a pointer where a number was passed.
bool UsesStringParameter(const std::string& capability) {
    for (size_t i = 0; i + 1 < capability.size(); ++i) {
        if (capability[i] != '%') continue;
        size_t at = i + 1;
        if (capability[at] == '%') {
            i = at;
            continue;
        }
        if (capability[at] == ':') ++at;
        while (at < capability.size() && std::strchr("-+# .0123456789", capability[at]) != nullptr)
            ++at;
        if (at < capability.size() && (capability[at] == 's' || capability[at] == 'l')) return true;
        i = at - 1;
    }
    return false;
}

}  // namespace

Result Load(const char* name, int& errnoAfter) {
    Unload();
    gPrevious = cur_term;
    int error = 0;
    errno = 0;
    // Read without a terminal to write to: nothing is sent.
    if (setupterm(name, -1, &error) != OK) {
        errnoAfter = errno;
        set_curterm(gPrevious);
        return error == 1 ? Result::kHardCopy : Result::kNotFound;
    }
    gLoaded = cur_term;
    return Result::kLoaded;
}

void Unload() {
    if (gLoaded == nullptr) return;
    set_curterm(gPrevious);
    del_curterm(gLoaded);
    gLoaded = nullptr;
}

std::string String(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return WithoutDelays(value);
}

bool Flag(const char* name) {
    return tigetflag(name) > 0;
}

int Number(const char* name) {
    return tigetnum(name);
}

std::string WithParameters(const std::string& capability, int a, int b) {
    if (capability.empty() || UsesStringParameter(capability)) return {};
    // tiparm reads its numbers as int; tparm's fixed parameters are long.
    // Nine are given, as many as a capability can refer to.
    const char* result = tiparm(capability.c_str(), a, b, 0, 0, 0, 0, 0, 0, 0);
    return result != nullptr ? result : "";
}

}  // namespace terminfo
