/*
 * Decides whether the character set is UTF-8 or ASCII and whether a glyph fills one cell.
 * LoadCharacterLocale asks the C library first and falls back on the locale name in the
 * environment; it also sets gLocaleLoaded, on which TakesOneCell depends.
 */
#include "term/locale_choice.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace term {
namespace {

bool gLocaleLoaded = false;

// The locale the environment asks for, as setlocale reads it.
std::string_view EnvironmentLocaleName() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, so the next one is tried.
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

bool NamesUtf8(std::string_view name) {
    std::string lower;
    // Dropping hyphens and case lets "de_DE.UTF-8" and "de_DE.utf8" both match.
    for (char c : name)
        if (c != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(".utf8") != std::string::npos;
}

}  // namespace

Charset CharsetOf(const char* codeset, std::string_view localeName) {
    if (codeset != nullptr)
        return std::string_view(codeset) == "UTF-8" ? Charset::kUtf8 : Charset::kAscii;
    return NamesUtf8(localeName) ? Charset::kUtf8 : Charset::kAscii;
}

Charset LoadCharacterLocale() {
    gLocaleLoaded = std::setlocale(LC_CTYPE, "") != nullptr;
    return CharsetOf(gLocaleLoaded ? nl_langinfo(CODESET) : nullptr, EnvironmentLocaleName());
}

bool TakesOneCell(char32_t glyph) {
    // Without a loaded locale wcwidth has no useful table to judge by.
    if (!gLocaleLoaded) return true;
    return wcwidth(static_cast<wchar_t>(glyph)) == 1;
}

}  // namespace term
