// A program in a tmux pane of its own server: keys are sent as a terminal
// sends them and the screen is read back as text.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

class TmuxSession {
  public:
    // Runs command in a width x height pane; after it ends, the pane shows
    // "EXIT=<code>".
    TmuxSession(const std::string& command, int width = 80, int height = 25,
                const std::string& environment = "")
        : socket_("tipstream-e2e-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter_++)) {
        std::string shell = environment + " " + command + "; echo EXIT=$?; sleep 60";
        Tmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " " +
             Quote(shell));
    }
    ~TmuxSession() { Tmux("kill-server"); }

    // tmux key names: "Enter", "Escape", "F1", "M-x", "PageDown", "a"...
    void Keys(const std::string& keys) {
        Tmux("send-keys -t 0 " + keys);
        // Give a lone Esc its time to be taken as Esc.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
    std::string Screen() { return Capture("capture-pane -p -t 0"); }
    // The screen with colour and attribute sequences.
    std::string StyledScreen() { return Capture("capture-pane -p -e -t 0"); }
    // Waits until text shows, at most timeoutMs.
    bool WaitFor(const std::string& text, int timeoutMs = 5000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (Screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string Line(int row) {
        std::string s = Screen();
        size_t start = 0;
        for (int i = 0; i < row && start != std::string::npos; ++i) {
            start = s.find('\n', start);
            if (start != std::string::npos) ++start;
        }
        if (start == std::string::npos) return {};
        return s.substr(start, s.find('\n', start) - start);
    }
    std::string Tmux(const std::string& args) { return Capture(args); }
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

  private:
    std::string Capture(const std::string& args) {
        std::string cmd = "tmux -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null";
        std::string out;
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            ::pclose(p);
        }
        return out;
    }
    static inline int counter_ = 0;
    std::string socket_;
};

inline std::string TsviewPath() {
    return std::string(TIPSTREAM_BIN_DIR) + "/tsview";
}

// A temporary directory for one test, removed with everything in it.
struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/tipstream-e2e-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::system(("chmod -R u+rwx '" + path + "'; rm -rf '" + path + "'").c_str()); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path + "/" + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path;
};

// The environment of a UTF-8 terminal with colours, for the command line.
inline const std::string utf8Terminal = "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color";
