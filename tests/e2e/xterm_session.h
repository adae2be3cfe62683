// A stock xterm (Debian's, with its default resources) on a virtual X
// server of the test's own, running the reader: what xterm received is read
// from its log, its screen from that log played into tmux, its pixels from
// the server's framebuffer; keys and clicks come through the X server's
// test extension, as from a real keyboard and mouse.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"

extern char** environ;

namespace xterm_session {

inline bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Runs a command through the shell and returns what it printed.
inline std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

template <typename Condition>
inline bool Eventually(Condition condition, int seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

inline pid_t Spawn(const std::vector<std::string>& arguments, int displayFd = -1,
                   const std::string& errors = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (displayFd >= 0) posix_spawn_file_actions_adddup2(&actions, displayFd, 3);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The bytes with every repeat (CSI n b) written out as the characters it
// stands for, as xterm draws them: tmux, which replays them, repeats only a
// character of one byte.
inline std::string WithRepeatsSpelledOut(const std::string& bytes) {
    std::string out, last;
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t end = i + 2;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
            if (end == bytes.size()) break;
            const std::string parameters = bytes.substr(i + 2, end - i - 2);
            if (bytes[end] == 'b' &&
                parameters.find_first_not_of("0123456789") == std::string::npos) {
                const int count = parameters.empty() ? 1 : std::stoi(parameters);
                for (int k = 0; k < count; ++k) out += last;
            } else {
                out.append(bytes, i, end + 1 - i);
            }
            i = end + 1;
        } else if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == ']') {
            const size_t end = bytes.find('\a', i);
            const size_t next = end == std::string::npos ? bytes.size() : end + 1;
            out.append(bytes, i, next - i);
            i = next;
        } else if (c == 0x1b) {
            // ESC, its intermediates, its final byte.
            size_t end = i + 1;
            while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2f) ++end;
            const size_t next = std::min(end + 1, bytes.size());
            out.append(bytes, i, next - i);
            i = next;
        } else if (c < 0x20 || c == 0x7f) {
            out += bytes[i++];
        } else {
            const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            last = bytes.substr(i, length);
            out += last;
            i += length;
        }
    }
    return out;
}

// The lines without the blanks at their ends, as tmux shows a screen.
inline std::string WithoutTrailingBlanks(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
        start = end + 1;
    }
    while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n')
        out.pop_back();
    return out;
}

inline void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// A virtual X server on a display number it picks itself, and one xterm
// on it running the reader; everything in a scratch folder.
class TXtermSession {
  public:
    explicit TXtermSession(const std::string& locale = "C.UTF-8") {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        // -noreset: a server that resets when its last client goes would
        // write its number again, to a pipe no longer read. No lock file
        // and no socket in /tmp: the server listens on an abstract socket
        // alone, and a number taken there makes it try the next. -fbdir:
        // the screen's pixels in a file, for the colours xterm drew.
        server_ =
            Spawn({"Xvfb", "-displayfd", "3", "-noreset", "-nolock", "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", "-nolisten", "unix", "-fbdir", dir_.Path()},
                  fds[1], dir_.Path() + "/server");
        close(fds[1]);
        // The number and a newline, written apart; the pipe stays open, as
        // the server may write to it again.
        numberPipe_ = fds[0];
        std::string number;
        char c = 0;
        while (server_ > 0 && number.size() < 16 && read(numberPipe_, &c, 1) == 1 && c != '\n')
            number += c;
        if (c != '\n' || number.empty()) return;
        display_ = ":" + number;
        // xterm takes TERM=xterm and its resources from the app-defaults
        // alone: no resource file of the user's, none on the new server.
        const std::string script = "cd " + dir_.Path() + " && echo $TERM > term && LANG=" + locale +
                                   " LC_ALL=" + locale + " " + TsviewPath() +
                                   " +n; echo EXIT=$? > " + dir_.Path() + "/exit";
        // The server takes connections once it answers.
        if (!Eventually([&] { return !Output(Xdotool("getdisplaygeometry")).empty(); })) return;
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("HOME", dir_.Path().c_str(), 1);
        unsetenv("XENVIRONMENT");
        setenv("LANG", locale.c_str(), 1);  // xterm's own locale too
        setenv("LC_ALL", locale.c_str(), 1);
        unsetenv("COLORTERM");
        // A stock xterm, even when the tests themselves run inside tmux.
        unsetenv("TMUX");
        unsetenv("STY");
        // Its defaults but for one key, Ctrl-Shift-F12, which prints the
        // screen's text into the scratch folder.
        terminal_ = Spawn({"xterm", "-geometry", "80x25", "-l", "-lf", dir_.Path() + "/log", "-xrm",
                           "XTerm*printAttributes: 0", "-xrm",
                           "XTerm*printFileImmediate: " + dir_.Path() + "/printed", "-xrm",
                           "XTerm*VT100.translations: #override Ctrl Shift <Key>F12: "
                           "print-immediate()",
                           "-e", "sh", "-c", script},
                          -1, dir_.Path() + "/errors");
        if (terminal_ <= 0) return;
        Eventually([&] {
            window_ = Output(Xdotool("search --pid " + std::to_string(terminal_)));
            return !window_.empty();
        });
        if (window_.find('\n') != std::string::npos)
            window_ = window_.substr(0, window_.find('\n'));
    }
    ~TXtermSession() {
        Stop(terminal_);
        Stop(server_);
        if (numberPipe_ >= 0) close(numberPipe_);
    }

    bool Started() const { return !window_.empty(); }
    std::string Errors() const {
        return "display " + display_ + " server " + std::to_string(server_) + ": " +
               dir_.Read("server") + dir_.Read("errors");
    }
    std::string Log() const { return dir_.Read("log"); }
    std::string Exit() const { return dir_.Read("exit"); }
    std::string Term() const { return dir_.Read("term"); }  // as xterm set it
    // The screen as xterm shows it now: what it received so far, played
    // into a terminal of the same size whose screen can be read.
    std::string Screen() const {
        dir_.File("replay", WithRepeatsSpelledOut(Log()));
        // The server's socket in the scratch folder, its home there too. The
        // socket is named from the folder, where every command here starts
        // (the pane too): its whole path may be longer than a socket's
        // address holds.
        const std::string here = "cd " + TmuxSession::Quote(dir_.Path()) + " && ";
        const std::string tmux = "env HOME=" + TmuxSession::Quote(dir_.Path()) +
                                 " HISTFILE=/dev/null tmux -u -S replay.socket -f /dev/null ";
        const std::string play = "cat replay; " + tmux + "wait-for -S replayed; sleep 30";
        Output(here + "LANG=C.UTF-8 " + tmux + "new-session -d -x 80 -y 25 " +
               TmuxSession::Quote(play));
        Output(here + "timeout 10 " + tmux + "wait-for replayed");
        std::string screen = Output(here + tmux + "capture-pane -p -t 0");
        Output(here + tmux + "kill-server");
        return screen;
    }
    bool Shows(const std::string& text) const {
        return Eventually([&] { return Screen().find(text) != std::string::npos; });
    }

    // The screen's text as xterm itself has it, line by line, without the
    // blanks at the ends of the lines: printed by xterm into a file.
    // (Screen() is what tmux makes of the same bytes, which knows no left
    // and right margins and answers the reader's questions into its
    // screen.)
    std::string Printed() const {
        // xterm writes the file whole and closes it: it is read once closed.
        const int watch = inotify_init1(IN_CLOEXEC);
        if (watch < 0 || inotify_add_watch(watch, dir_.Path().c_str(), IN_CLOSE_WRITE) < 0) {
            ADD_FAILURE() << "cannot watch " << dir_.Path();
            if (watch >= 0) close(watch);
            return {};
        }
        Key("ctrl+shift+F12");
        std::string name;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (name.empty() && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{watch, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            alignas(inotify_event) char events[4096];
            const ssize_t got = read(watch, events, sizeof events);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && std::string(event->name).starts_with("printed"))
                    name = event->name;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        close(watch);
        if (name.empty()) return {};
        const std::string printed = dir_.Read(name);
        unlink((dir_.Path() + "/" + name).c_str());
        return WithoutTrailingBlanks(printed);
    }
    // Gives xterm's window room for columns x rows cells.
    void Resize(int columns, int rows) const {
        Output(Xdotool("windowsize --sync --usehints " + window_ + " " + std::to_string(columns) +
                       " " + std::to_string(rows)));
    }
    // Waits until xterm has been sent nothing for a while.
    void Settle() const {
        size_t size = Log().size();
        for (int quiet = 0; quiet < 6;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const size_t now = Log().size();
            quiet = now == size ? quiet + 1 : 0;
            size = now;
        }
    }
    // The reader itself: the child of xterm's shell.
    pid_t ReaderPid() const {
        const auto child = [&](pid_t parent) {
            std::ifstream children("/proc/" + std::to_string(parent) + "/task/" +
                                   std::to_string(parent) + "/children");
            pid_t pid = -1;
            children >> pid;
            return pid;
        };
        const pid_t shell = child(terminal_);
        return shell > 0 ? child(shell) : -1;
    }

    // The screen's pixels as the server holds them now: its framebuffer,
    // read once for every pixel looked at in it.
    std::string Framebuffer() const { return dir_.Read("Xvfb_screen0"); }
    // The colour xterm drew at a pixel of a framebuffer, as 0xRRGGBB: an
    // XWD image of 32 bits a pixel.
    static uint32_t Pixel(const std::string& image, int x, int y) {
        const auto field = [&](size_t index) {
            uint32_t value = 0;
            for (size_t i = 0; i < 4 && index * 4 + i < image.size(); ++i)
                value = value << 8 | static_cast<unsigned char>(image[index * 4 + i]);
            return value;
        };
        constexpr size_t kHeaderSize = 0, kWidth = 4, kHeight = 5, kByteOrder = 7,
                         kBitsPerPixel = 11, kBytesPerLine = 12, kColours = 19;
        if (image.size() < 100 || field(kBitsPerPixel) != 32) return 0;
        if (x < 0 || y < 0 || x >= static_cast<int>(field(kWidth)) ||
            y >= static_cast<int>(field(kHeight)))
            return 0;
        const size_t at = field(kHeaderSize) + field(kColours) * 12 +
                          static_cast<size_t>(y) * field(kBytesPerLine) +
                          static_cast<size_t>(x) * 4;
        if (at + 4 > image.size()) return 0;
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) {
            const auto byte =
                static_cast<unsigned char>(image[at + (field(kByteOrder) == 0 ? 3 - i : i)]);
            value = value << 8 | byte;
        }
        return value & 0xFFFFFF;
    }
    // The pixels of a cell of the text area: left, top, width, height.
    std::array<int, 4> Cell(int column, int row) const {
        const std::string geometry = Output(Xdotool("getwindowgeometry " + window_));
        int left = 0, top = 0, width = 0, height = 0;
        const size_t position = geometry.find("Position: ");
        const size_t size = geometry.find("Geometry: ");
        if (position == std::string::npos || size == std::string::npos ||
            std::sscanf(geometry.c_str() + position, "Position: %d,%d", &left, &top) != 2 ||
            std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &width, &height) != 2)
            return {0, 0, 0, 0};
        constexpr int kBorder = 2;  // xterm's internal border
        const int cellWidth = (width - 2 * kBorder) / 80;
        const int cellHeight = (height - 2 * kBorder) / 25;
        return {left + kBorder + column * cellWidth, top + kBorder + row * cellHeight, cellWidth,
                cellHeight};
    }

    // A key as from the keyboard, to the xterm's window.
    void Key(const std::string& key) const {
        Output(Xdotool("windowfocus --sync " + window_ + " key " + key));
    }
    // A click of the first button on a cell of the screen.
    void Click(int column, int row) const {
        std::string geometry = Output(Xdotool("getwindowgeometry " + window_));
        int width = 0, height = 0;
        size_t at = geometry.find("Geometry: ");
        if (at == std::string::npos ||
            std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height) != 2)
            return;
        constexpr int kBorder = 2;  // xterm's internal border
        const int cellWidth = (width - 2 * kBorder) / 80;
        const int cellHeight = (height - 2 * kBorder) / 25;
        const int x = kBorder + column * cellWidth + cellWidth / 2;
        const int y = kBorder + row * cellHeight + cellHeight / 2;
        Output(Xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " +
                       std::to_string(y) + " click 1"));
    }

  private:
    std::string Xdotool(const std::string& arguments) const {
        return "DISPLAY=" + display_ + " xdotool " + arguments + " 2>/dev/null";
    }

    ScratchFolder dir_;
    pid_t server_ = -1;
    int numberPipe_ = -1;
    pid_t terminal_ = -1;
    std::string display_;
    std::string window_;
};

inline bool HaveX() {
    return OnPath("Xvfb") && OnPath("xterm") && OnPath("xdotool");
}

}  // namespace xterm_session

using xterm_session::HaveX;
using xterm_session::TXtermSession;
