// Whether the terminal takes UTF-8 or only ASCII, decided once from the
// locale for the desktop and the title screen alike.
#pragma once

#include <string_view>

namespace term {

enum class Charset {
    kUtf8,
    kAscii,  // any other locale: ASCII look-alikes out, 8-bit meta in
};

// Sets the program's LC_CTYPE from the environment and gives its character
// set. When the locale cannot be loaded (a tight memory limit) its name
// decides, so that the look never depends on the memory left.
Charset LoadCharacterLocale();

// The decision for a locale that could be loaded (its codeset) or not
// (codeset null) and the name the environment gives it.
Charset CharsetOf(const char* codeset, std::string_view localeName);

// Whether the glyph takes exactly one cell; true when the locale could not
// say.
bool TakesOneCell(char32_t glyph);

}  // namespace term
