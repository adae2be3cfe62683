// The least a terminal program does for a key: it waits for the key, reads
// it and writes a frame of a given size, nothing else. What it costs is the
// floor under the CPU per key of the reader and of less on this machine.
//   key_and_frame [poll | read] [bytes]
// poll waits as the reader does, in poll() on the terminal and a pipe (the
// reader's wake-up pipe for its signals), then reads; read waits in read()
// itself. 76 bytes a frame where not said; q ends it.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const bool polls = argc < 2 || std::strcmp(argv[1], "read") != 0;
    const long bytes = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 76;
    if (bytes < 1 || bytes > 65536) return 2;
    termios raw{};
    if (tcgetattr(STDIN_FILENO, &raw) != 0) return 2;
    const termios before = raw;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    int wake[2];
    if (pipe(wake) != 0) return 2;
    const std::string frame(static_cast<size_t>(bytes), 'x');
    const char ready[] = "key_and_frame ready\r\n";
    if (write(STDOUT_FILENO, ready, sizeof ready - 1) < 0) return 2;
    char keys[256];
    for (;;) {
        if (polls) {
            pollfd fds[2] = {{wake[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) break;
        }
        const ssize_t got = read(STDIN_FILENO, keys, sizeof keys);
        if (got <= 0 || keys[0] == 'q') break;
        if (write(STDOUT_FILENO, frame.data(), frame.size()) < 0) break;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &before);
    return 0;
}
