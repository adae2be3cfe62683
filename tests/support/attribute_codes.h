// The attribute codes (SGR, ESC [ ... m) a program sent: which colours and
// styles it asked the terminal for.
#pragma once

#include <string>
#include <vector>

// Every parameter of the attribute codes in the bytes, an empty one as 0.
inline std::vector<int> AttributeParameters(const std::string& bytes) {
    std::vector<int> values;
    for (size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        const size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || bytes[end] != 'm') continue;
        std::string field;
        for (size_t i = at + 2; i <= end; ++i) {
            if (i == end || bytes[i] == ';') {
                values.push_back(field.empty() ? 0 : std::stoi(field));
                field.clear();
            } else {
                field += bytes[i];
            }
        }
    }
    return values;
}
