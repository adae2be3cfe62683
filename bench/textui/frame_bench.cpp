// CPU cost of the terminal driver's frames as a Down in a big tip sends
// them: the desktop at 200 x 60, a tip window 66 columns wide on it, the
// window's text one line further each frame. The driver runs on a
// pseudo-terminal whose other end a thread reads, counting the bytes; with
// FRAME_BENCH_MARGINS=1 that thread answers the driver's questions as xterm
// does about left and right margins (the answer is asked once a process,
// so each setting is a run of its own):
//     build/bench/frame_bench
//     FRAME_BENCH_MARGINS=1 build/bench/frame_bench
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "textui/terminal_driver.h"

namespace {

constexpr int kColumns = 200;
constexpr int kRows = 60;
constexpr int kFrames = 1000;

// What xterm answers about left and right margins (reset: it has them), and
// the Primary Device Attributes that end the questions.
constexpr char kMarginsAnswer[] = "\x1b[?69;2$y\x1b[?64;1;2;6;9;15;18;21;22c";

// Reads everything the driver writes, answering its questions once.
class TTerminalEnd {
  public:
    TTerminalEnd() {
        winsize size{};
        size.ws_col = kColumns;
        size.ws_row = kRows;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
        const char* margins = std::getenv("FRAME_BENCH_MARGINS");
        answer_ = margins != nullptr && *margins == '1';
        reader_ = std::thread([this] { Read(); });
    }
    ~TTerminalEnd() {
        done_ = true;
        reader_.join();
        close(master_);
        close(slave_);
    }
    int Slave() const { return slave_; }
    long Bytes() const { return bytes_; }

  private:
    void Read() {
        std::string tail;
        char buffer[65536];
        while (!done_) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 20) <= 0) continue;
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) continue;
            bytes_ += n;
            if (!answer_) continue;
            tail.append(buffer, static_cast<size_t>(n));
            if (tail.find("\x1b[c") != std::string::npos) {
                [[maybe_unused]] ssize_t written =
                    write(master_, kMarginsAnswer, sizeof kMarginsAnswer - 1);
                answer_ = false;
            }
        }
    }

    int master_ = -1;
    int slave_ = -1;
    bool answer_ = false;
    std::atomic<bool> done_{false};
    std::atomic<long> bytes_{0};
    std::thread reader_;
};

// The collection's own text, cut at 61 columns, over and over: real prose,
// so that rows differ as they do in a tip.
std::vector<std::string> TipText() {
    std::vector<std::string> lines;
    for (const char* code : {"DOS", "SPR", "UTL", "WIN", "WPR", "MSC"}) {
        for (int i = 0; i < 13; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/TS%s%03d.TIP", code, i);
            std::ifstream in(std::string(TIPSTREAM_TIP_DIR) + name, std::ios::binary);
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line.substr(0, 61));
            }
        }
    }
    return lines;
}

// The screen with the window's text from line `first` on.
std::vector<TScreenCell> Frame(const std::vector<std::string>& text, int first) {
    std::vector<TScreenCell> cells(kColumns * kRows, TScreenCell{0xB0, 0x17});
    const auto put = [&](int x, int y, uint8_t ch, uint8_t attr) {
        cells[static_cast<size_t>(y * kColumns + x)] = {ch, attr};
    };
    for (int x = 0; x < kColumns; ++x) {
        put(x, 0, ' ', 0x70);
        put(x, kRows - 1, ' ', 0x70);
    }
    constexpr int kWidth = 66, kTop = 1, kBottom = kRows - 2;
    for (int y = kTop; y <= kBottom; ++y) {
        put(0, y, y == kTop ? 0xC9 : y == kBottom ? 0xC8 : 0xBA, 0x1F);
        put(kWidth - 1, y, y == kTop ? 0xBB : y == kBottom ? 0xBC : 0xB1, 0x31);
        for (int x = 1; x < kWidth - 1; ++x)
            put(x, y, y == kTop || y == kBottom ? 0xCD : ' ', 0x1E);
        if (y > kTop) {
            put(kWidth, y, 0xB0, 0x08);
            put(kWidth + 1, y, 0xB0, 0x08);
        }
    }
    for (int x = 2; x < kWidth + 2; ++x) put(x, kBottom + 1, 0xB0, 0x08);
    // The text, and the scroll bar's thumb where the line is in 16,380.
    for (int y = kTop + 1; y < kBottom; ++y) {
        const std::string& line = text[static_cast<size_t>(first + y - kTop - 1) % text.size()];
        for (size_t i = 0; i < line.size(); ++i)
            put(1 + static_cast<int>(i), y, static_cast<uint8_t>(line[i]), 0x1E);
    }
    put(kWidth - 1, kTop + 1 + first * (kBottom - kTop - 3) / 16380, 0xFE, 0x31);
    return cells;
}

void BM_DownFrame(benchmark::State& state) {
    TTerminalEnd terminal;
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("TMUX");
    unsetenv("STY");
    const std::vector<std::string> text = TipText();
    std::vector<std::vector<TScreenCell>> frames;
    for (int i = 0; i < kFrames; ++i) frames.push_back(Frame(text, i));
    TTerminalDriver driver(terminal.Slave(), terminal.Slave());
    driver.Show(frames[0].data(), kColumns, kRows);
    int next = 1;
    const long before = terminal.Bytes();
    long shown = 0;
    for (auto _ : state) {
        driver.Show(frames[static_cast<size_t>(next)].data(), kColumns, kRows);
        next = next + 1 == kFrames ? 0 : next + 1;
        ++shown;
    }
    // What is still on its way: until nothing more comes for 50 ms.
    for (long seen = -1; seen != terminal.Bytes();) {
        seen = terminal.Bytes();
        usleep(50000);
    }
    state.counters["bytes a frame"] =
        static_cast<double>(terminal.Bytes() - before) / static_cast<double>(shown);
}
BENCHMARK(BM_DownFrame)->Iterations(kFrames - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
