// Runs the title screen on the real terminal, for the tmux tests: then
// tells how long it took and how many typed bytes it left unread.
//   title_screen_probe [switch]     (PROBE_PID_FILE: where to write the pid)
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "dos/command_line.h"
#include "titlescreen/title_screen.h"

namespace {

// Bytes that reach standard input before the terminal answers a status
// question asked now (ESC [ 5 n, which the title screen never asks):
// terminals answer in order, so every key typed and every answer sent before
// is in by then. Where nothing answers, the bytes that come within a short
// while.
int UnreadInputBytes() {
    termios saved;
    if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &saved) != 0) return -1;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 3;  // tenths of a second
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    constexpr std::string_view kQuestion = "\x1b[5n", kAnswer = "\x1b[0n";
    const bool asked =
        isatty(STDOUT_FILENO) == 1 && write(STDOUT_FILENO, kQuestion.data(), kQuestion.size()) ==
                                          static_cast<ssize_t>(kQuestion.size());
    std::string unread;
    char byte;
    while (read(STDIN_FILENO, &byte, 1) == 1) {
        unread += byte;
        if (asked && unread.ends_with(kAnswer)) {
            unread.resize(unread.size() - kAnswer.size());
            break;
        }
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return static_cast<int>(unread.size());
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
