// Names as a terminal may be shown them: a name can hold any byte but "/"
// and NUL, and control characters in it would move the cursor, clear the
// screen or start a line of their own. Those are written as escapes.
#pragma once

#include <string>
#include <string_view>

// The name with every C0 control and DEL as a C escape (\n, \t, ...) or
// three octal digits (\033), and every byte that is not part of a valid
// UTF-8 character, or that belongs to a C1 control (U+0080 to U+009F), as
// three octal digits. Everything else, other UTF-8 characters included,
// is kept as it is.
std::string VisibleName(std::string_view name);
