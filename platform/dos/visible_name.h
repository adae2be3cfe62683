// Names and arguments as a terminal may be shown them: a name can hold any
// byte but "/" and NUL, an argument any byte but NUL, and control
// characters in them would move the cursor, clear the screen, set the
// window's title, start a line of their own or turn the text around. Those
// are written as escapes.
#pragma once

#include <string>
#include <string_view>

// The name with every C0 control and DEL as a C escape (\n, \t, ...) or
// three octal digits (\033), and every byte that is not part of a valid
// UTF-8 character, or that belongs to a C1 control (U+0080 to U+009F) or
// a bidirectional control (U+061C, U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069), as three octal digits. Everything else, other UTF-8
// characters included, is kept as it is.
std::string VisibleName(std::string_view name);
