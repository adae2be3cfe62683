// Dynamic strings: a heap copy of a text exactly as long as the text; the
// empty text is no copy at all (nullptr).
#pragma once

#include <string>
#include <string_view>

using PString = std::string*;

PString NewStr(std::string_view text);
void DisposeStr(PString s);
// The text of a dynamic string; the empty text for nullptr.
inline std::string_view StrOf(const std::string* s) {
    return s ? std::string_view(*s) : std::string_view();
}
