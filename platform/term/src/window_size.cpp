/*
 * Asks the terminal for its size, giving nothing if the request fails or either cell count is
 * zero.
 */
#include "term/window_size.h"

#include <sys/ioctl.h>

namespace term {

std::optional<WindowSize> WindowSizeOf(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return std::nullopt;
    return WindowSize{size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

}  // namespace term
