// The size of the terminal's window, as the kernel has it.
#pragma once

#include <optional>

namespace term {

struct WindowSize {
    int columns = 0;
    int rows = 0;
    int pixelWidth = 0;  // 0 when the terminal does not tell the kernel
    int pixelHeight = 0;
};

// Of the terminal on fd; none when it is not one or has no size.
std::optional<WindowSize> WindowSizeOf(int fd);

}  // namespace term
