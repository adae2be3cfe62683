// Measures tsview as a user meets it, side by side with less where the
// figure is a comparison:
//   startup   CPU from exec to the first menu on screen (and out again)
//   paging    bytes written paging a 16,380-line tip from top to end with
//             PgDn in 80 x 25, against less paging the same file
//   scroll    bytes written for one line of scrolling
//   idle      CPU of an idle reader in 10 seconds
//   memory    peak resident memory with nine windows open
//   big tips  peak resident memory with the 16,380-line tip open nine
//             times, above that of the empty reader, against its file bytes
// Usage: tsview_measure [--memory] [directory of the tip files, default the
// built ones]; --memory measures the big tips alone.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pty_program.h"

namespace {
const std::string tsview = std::string(TIPSTREAM_BIN_DIR) + "/tsview";
const std::vector<std::string> terminalEnv = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                              "LC_ALL=C.UTF-8"};
const std::string kEnter = "\r", kPgDn = "\x1b[6~", kDown = "\x1b[B", kAltX = "\x1bx",
                  kAltO = "\x1bo";

// Closes the welcome dialog and waits for the first menu.
void PastWelcome(PtyProgram& p) {
    p.WaitFor("Welcome");
    p.Send(kEnter);
    p.WaitFor("Reduce Your Waste");
}

double StartupCpuMs() {
    PtyProgram p({tsview, "+n"}, "/tmp", 80, 25, terminalEnv);
    PastWelcome(p);
    p.Settle();
    p.Send(kAltX);
    return p.WaitCpuMs();
}

// The collection's own text, over and over, up to 16,380 lines: real prose,
// so that pages differ as they do in a tip.
std::string BigTipDirectory(const std::string& tips) {
    std::string dir = "/tmp/tipstream-measure";
    std::system(("mkdir -p " + dir).c_str());
    std::vector<std::string> text;
    for (const char* code : {"DOS", "SPR", "UTL", "WIN", "WPR", "MSC"}) {
        for (int i = 0; i < 13; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/TS%s%03d.TIP", code, i);
            std::ifstream in(tips + name, std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                text.push_back(line);
            }
        }
    }
    std::ofstream out(dir + "/TSDOS000.TIP", std::ios::binary);
    std::ofstream plain(dir + "/plain.txt", std::ios::binary);
    for (int i = 0; i < 16380; ++i) {
        // Cut at 61 so that both programs show whole lines.
        std::string line = text[static_cast<size_t>(i) % text.size()].substr(0, 61);
        out << line << "\r\n";
        plain << line << "\n";
    }
    return dir;
}

size_t TsviewPagingBytes(const std::string& dir, size_t& scrollBytes) {
    PtyProgram p({tsview, "+n"}, dir, 80, 25, terminalEnv);
    PastWelcome(p);
    p.Settle();
    p.Send(kEnter);
    p.WaitFor("Reduce Your Waste");
    p.Settle(100);
    size_t before = p.BytesRead();
    p.Send(kDown);
    p.Settle(50);
    scrollBytes = p.BytesRead() - before;
    p.Send("\x1b[5~");  // back to the top
    p.Settle(50);
    before = p.BytesRead();
    // A page is 21 lines: 780 pages reach the end.
    for (int i = 0; i < 782; ++i) {
        p.Send(kPgDn);
        p.Settle(5);
    }
    p.Settle(100);
    size_t bytes = p.BytesRead() - before;
    p.Send(kAltX);
    p.WaitCpuMs();
    return bytes;
}

size_t LessPagingBytes(const std::string& dir) {
    std::vector<std::string> env = terminalEnv;
    env.push_back("LESS=");
    env.push_back("LESSHISTFILE=-");
    PtyProgram p({"less", "plain.txt"}, dir, 80, 25, env);
    p.WaitFor("plain.txt");
    p.Settle(100);
    size_t before = p.BytesRead();
    // A page is 24 lines: 682 pages reach the end.
    for (int i = 0; i < 684; ++i) {
        p.Send(kPgDn);
        p.Settle(5);
    }
    p.Settle(100);
    size_t bytes = p.BytesRead() - before;
    p.Send("q");
    p.WaitCpuMs();
    return bytes;
}

double IdleCpuMs() {
    PtyProgram p({tsview, "+n"}, "/tmp", 80, 25, terminalEnv);
    PastWelcome(p);
    p.Send("\x1b");
    p.Settle(200);
    p.Send("\x1b");
    p.Settle(200);
    // The scheduler's own count of the time on the CPU, in nanoseconds.
    auto cpu = [&] {
        std::ifstream in("/proc/" + std::to_string(p.Pid()) + "/schedstat");
        double ns = 0;
        in >> ns;
        return ns / 1e6;
    };
    double start = cpu();
    for (int i = 0; i < 100; ++i) p.Settle(100, 100);
    double used = cpu() - start;
    p.Send(kAltX);
    p.WaitCpuMs();
    return used;
}

long NineWindowsPeakKib() {
    PtyProgram p({tsview, "+n"}, "/tmp", 80, 25, terminalEnv);
    PastWelcome(p);
    p.Send(kEnter);
    p.Settle(100);
    // Nine different tips: the first titles of the menus, then more DOS ones.
    const char* opens[] = {"\x1bs\r",
                           "\x1bu\r",
                           "\x1bw\r",
                           "\x1br\r",
                           "\x1bm\r",
                           "\x1bo\x1b[B\r",
                           "\x1bo\x1b[B\x1b[B\r",
                           "\x1bo\x1b[B\x1b[B\x1b[B\r"};
    for (const char* keys : opens) {
        p.Send(keys);
        p.Settle(100);
    }
    p.Send("\x1b[11~");  // F1, the help window as well
    p.Settle(200);
    long peak = p.PeakRssKib();
    p.Send(kAltX);
    p.WaitCpuMs();
    return peak;
}

struct TBigTipsMemory {
    long emptyKib;
    long peakKib;
};

// The empty reader is the one with the menu open and no window; then the
// big tip (the DOS menu's first title) is opened nine times.
TBigTipsMemory NineBigTipsKib(const std::string& dir) {
    PtyProgram p({tsview, "+n"}, dir, 80, 25, terminalEnv);
    PastWelcome(p);
    p.Settle(100);
    TBigTipsMemory m{p.PeakRssKib(), 0};
    for (int window = 1; window <= 9; ++window) {
        p.Send(window == 1 ? kEnter : kAltO + kEnter);
        // The new window's number in its frame, beside the zoom icon.
        if (!p.WaitFor(std::to_string(window) + "\u2550["))
            throw std::runtime_error("tip window " + std::to_string(window) + " did not open");
        p.Settle(100);
    }
    m.peakKib = p.PeakRssKib();
    p.Send(kAltX);
    p.WaitCpuMs();
    return m;
}

// Prints the big-tip memory figure: the median of five runs of the peak
// above the empty reader, and its ratio to the bytes of the nine files.
void PrintBigTipsMemory(const std::string& dir) {
    std::vector<long> above;
    TBigTipsMemory last{};
    for (int i = 0; i < 5; ++i) {
        last = NineBigTipsKib(dir);
        above.push_back(last.peakKib - last.emptyKib);
    }
    std::sort(above.begin(), above.end());
    const double filesKib =
        9.0 * static_cast<double>(std::filesystem::file_size(dir + "/TSDOS000.TIP")) / 1024.0;
    std::printf(
        "big tip open nine times (%.0f KiB of files): empty reader %ld KiB, peak %ld KiB; "
        "above the empty reader, median of 5 runs: %ld KiB, %.3f x the files\n",
        filesKib, last.emptyKib, last.peakKib, above[2], static_cast<double>(above[2]) / filesKib);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool memoryOnly = !args.empty() && args[0] == "--memory";
    if (memoryOnly) args.erase(args.begin());
    std::string tips = args.empty() ? std::string(TIPSTREAM_BIN_DIR) : args[0];
    std::string dir = BigTipDirectory(tips);
    if (memoryOnly) {
        PrintBigTipsMemory(dir);
        return 0;
    }
    std::vector<double> startup;
    for (int i = 0; i < 5; ++i) startup.push_back(StartupCpuMs());
    size_t scroll = 0;
    size_t tsviewBytes = TsviewPagingBytes(dir, scroll);
    size_t lessBytes = LessPagingBytes(dir);
    double idle = IdleCpuMs();
    long peak = NineWindowsPeakKib();

    std::printf("startup CPU to the first menu (ms), 5 runs:");
    for (double s : startup) std::printf(" %.1f", s);
    std::printf("\n");
    std::printf("paging 16380 lines, bytes: tsview %zu, less %zu, ratio %.3f\n", tsviewBytes,
                lessBytes, static_cast<double>(tsviewBytes) / static_cast<double>(lessBytes));
    std::printf("one line of scrolling, bytes: %zu\n", scroll);
    std::printf("idle CPU in 10 s (ms): %.2f\n", idle);
    std::printf("peak memory, nine windows and help open (KiB): %ld\n", peak);
    PrintBigTipsMemory(dir);
    return 0;
}
