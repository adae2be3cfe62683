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
    if (capability.empty()) return {};
    const char* result = tparm(capability.c_str(), a, b, 0, 0, 0, 0, 0, 0, 0);
    return result != nullptr ? result : "";
}

}  // namespace terminfo
