// Runs the title screen on the real terminal, for the tmux tests: then
// tells how long it took and how many typed bytes it left unread.
//   title_screen_probe [switch]     (PROBE_PID_FILE: where to write the pid)
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "dos/command_line.h"
#include "titlescreen/title_screen.h"

namespace {

// Bytes that reach standard input within a short while, read without
// waiting for a line.
int UnreadInputBytes() {
    termios saved;
    if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &saved) != 0) return -1;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 3;  // tenths of a second
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    int count = 0;
    char byte;
    while (read(STDIN_FILENO, &byte, 1) == 1) ++count;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* pid_file = std::getenv("PROBE_PID_FILE")) {
        std::ofstream(pid_file) << getpid() << '\n';
    }
    SetCommandLine(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    ShowTitleScreen();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("title-probe: elapsed_ms=%lld leftover=%d\n",
                static_cast<long long>(elapsed.count()), UnreadInputBytes());
    return 0;
}
