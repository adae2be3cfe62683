/*
 * Runs a program as a child on a pseudo-terminal and plays the terminal from the master end.
 * Output comes in through ReadFor, on which Settle, WaitFor and WaitCpuMs are built; it counts the
 * bytes and answers the program's question, so nothing is answered while nobody reads. The figures
 * from /proc need a living child and must be taken before WaitCpuMs or KillCpuMs, which reap it
 * and set pid_ to -1.
 */
#include "pty_program.h"

#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::string& directory,
                       int columns, int rows, const std::vector<std::string>& environment) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
        // Where asked, every program measured on one processor, so that
        // none is measured where another is not.
        if (const char* cpu = std::getenv("PIN_CPU")) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(std::atoi(cpu), &one);
            // The affinity outlives exec, so the measured program inherits it.
            sched_setaffinity(0, sizeof one, &one);
        }
        if (chdir(directory.c_str()) != 0) _exit(126);
        // putenv keeps the pointer, not a copy; the strings stay in the child's memory until exec.
        // Variables not named here are inherited.
        for (const auto& e : environment) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // _exit leaves the parent's exit handlers and copied stdio buffers alone.
        _exit(127);
    }
}

PtyProgram::~PtyProgram() {
    // A reaped child has pid_ -1, and kill(-1) would signal every process it may.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

void PtyProgram::Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// At most one read. Empty means silence for ms, a hang-up with nothing left, or a failed read.
std::string PtyProgram::ReadFor(int ms) {
    std::string out;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
        char buf[65536];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
            out.assign(buf, static_cast<size_t>(n));
            total_ += static_cast<size_t>(n);
            if (!answers_.empty()) {
                tail_ += out;
                if (tail_.find("\x1b[c") != std::string::npos) {
                    Send(answers_);
                    // Answered once; empty answers also end the scanning.
                    answers_.clear();
                }
                // The question has three bytes, so two are enough to carry over: ESC [ may end one
                // read and c begin the next.
                tail_.erase(0, tail_.size() > 2 ? tail_.size() - 2 : 0);
            }
        }
    }
    return out;
}

// The quiet time starts anew with each chunk. The limit is checked between reads, so the last wait
// can overrun it by quietMs.
std::string PtyProgram::Settle(int quietMs, int limitMs) {
    std::string out;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        std::string chunk = ReadFor(quietMs);
        if (chunk.empty()) break;
        out += chunk;
    }
    return out;
}

bool PtyProgram::WaitFor(const std::string& text, int limitMs) {
    std::string seen;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        // Gathered across reads, so a text cut in two is still found. What follows it in the same
        // chunk is consumed too.
        seen += ReadFor(20);
        if (seen.find(text) != std::string::npos) return true;
    }
    return false;
}

double PtyProgram::WaitCpuMs() {
    int status = 0;
    rusage usage{};
    // Keep draining, so that the program never blocks on a full terminal.
    for (;;) {
        pid_t r = wait4(pid_, &status, WNOHANG, &usage);
        if (r == pid_) break;
        // Also paces the loop, as WNOHANG returns at once while the program runs.
        ReadFor(10);
    }
    pid_ = -1;
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double PtyProgram::KillCpuMs() {
    kill(pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long PtyProgram::PeakRssKib() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    long value = -1;
    while (in >> key) {
        if (key == "VmHWM:") {
            in >> value;
            break;
        }
    }
    return value;
}

void PtyProgram::Resize(int columns, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
}

namespace {
// The number after key in a /proc file of the program, or -1.
long ProcField(pid_t pid, const char* file, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string word;
    long total = -1;
    while (in >> word) {
        if (word == key) {
            long value = 0;
            in >> value;
            // Repeated keys are summed. Whole words are compared, so voluntary_ctxt_switches: does
            // not match the nonvoluntary line.
            total = total < 0 ? value : total + value;
        }
    }
    return total;
}
}  // namespace

double PtyProgram::CpuMs() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
    double ns = 0;
    in >> ns;
    // The first number is nanoseconds on the CPU: 2500000 gives 2.5 ms.
    return ns / 1e6;
}

long PtyProgram::WriteCalls() const {
    return ProcField(pid_, "io", "syscw:");
}

long PtyProgram::ContextSwitches() const {
    return ProcField(pid_, "status", "voluntary_ctxt_switches:") +
           ProcField(pid_, "status", "nonvoluntary_ctxt_switches:");
}
