// A program in the pane of a tmux server of its own: keys go in as a
// terminal sends them, the screen and everything written to the pane come
// back as text. The server, its socket and its files live in a folder of the
// session's own, removed with it; that folder is the home of the server and
// of every shell in its panes, and a shell keeps no history file
// (HISTFILE=/dev/null), so nothing outside the folder changes.
//
// Waiting: nothing here pauses for a fixed time. Keys are queued in the
// terminal and the program takes them in order, so a test sends what it
// needs and then waits for what they do to show. A lone Escape is told apart
// from the first byte of a longer key only by the quiet after it: wait for
// what an Escape does before sending the next key. To show that something
// did not happen, first wait for the effect of a later key.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "scratch_folder.h"

class TmuxSession {
  public:
    static constexpr int kDeadlineMs = 10000;
    // The server's socket, named from the session's folder, where every
    // tmux command of the session starts (the new pane too): its whole path
    // may be longer than a socket's address holds.
    static constexpr const char* kSocket = "socket";

    // Runs command (after the environment assignments, if any) in a width x
    // height pane, starting in the session's folder; after it ends, the pane
    // shows "EXIT=<code>".
    explicit TmuxSession(const std::string& command, int width = 80, int height = 25,
                         const std::string& environment = "")
        : folder_(std::make_unique<ScratchFolder>("tipstream-tmux")) {
        // The command waits until the recording of its output has begun.
        const std::string shell = "tmux -S " + std::string(kSocket) + " wait-for begin; " +
                                  environment + " " + command + "; echo EXIT=$?; sleep 60";
        Tmux("new-session -d -c " + Quote(folder_->Path()) + " -x " + std::to_string(width) +
             " -y " + std::to_string(height) + " " + Quote(shell));
        Tmux("pipe-pane -t 0 " + Quote("cat >> " + Quote(File("output"))));
        Tmux("wait-for -S begin");
    }
    ~TmuxSession() {
        if (!folder_) return;  // moved away
        Tmux("kill-server");
    }
    // One owner for the server: a session moves, it is never copied.
    TmuxSession(TmuxSession&& other) noexcept = default;
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys by their tmux names ("Enter", "Escape", "F1", "M-x", "PageDown",
    // "a"...); a word that names no key is sent as its characters.
    void Keys(const std::string& keys) { Tmux("send-keys -t 0 " + keys); }
    // Text as typed, character for character, never read as key names.
    void Type(const std::string& text) { Tmux("send-keys -t 0 -l " + Quote(text)); }

    std::string Screen() { return Tmux("capture-pane -p -t 0"); }
    // The screen with colour and attribute sequences.
    std::string StyledScreen() { return Tmux("capture-pane -p -e -t 0"); }
    // One line of the screen, counted from 0.
    std::string Line(int row) {
        std::istringstream screen(Screen());
        std::string line;
        for (int i = 0; i <= row; ++i)
            if (!std::getline(screen, line)) return {};
        return line;
    }
    // Every byte the pane's programs wrote so far. It may trail the screen a
    // little: wait for a late mark in it before looking for what is absent.
    std::string Output() const {
        std::ifstream in(File("output"), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // A tmux format of the pane, e.g. "#{alternate_on}" or "#{cursor_flag}".
    std::string Format(const std::string& format) {
        std::string value = Tmux("display -p -t 0 " + Quote(format));
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }

    // Waits until the condition holds, at most timeoutMs.
    bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kDeadlineMs) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (condition()) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Waits until text shows on the screen.
    bool WaitFor(const std::string& text, int timeoutMs = kDeadlineMs) {
        return WaitUntil([&] { return Screen().find(text) != std::string::npos; }, timeoutMs);
    }
    // Waits until text is no longer on the screen (a screen was read).
    bool WaitForGone(const std::string& text, int timeoutMs = kDeadlineMs) {
        return WaitUntil(
            [&] {
                const std::string screen = Screen();
                return !screen.empty() && screen.find(text) == std::string::npos;
            },
            timeoutMs);
    }

    // Any tmux command on this session's server; what it printed.
    std::string Tmux(const std::string& args) const {
        const std::string command =
            "cd " + Quote(folder_->Path()) + " && HOME=" + Quote(folder_->Path()) +
            " HISTFILE=/dev/null tmux -S " + kSocket + " -f /dev/null " + args + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t got;
            while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
            ::pclose(pipe);
        }
        return out;
    }
    // A path in the session's own folder, for files the command writes.
    std::string File(const std::string& name) const { return folder_->Path(name); }

    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

  private:
    std::unique_ptr<ScratchFolder> folder_;
};
