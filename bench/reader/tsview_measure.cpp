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
//   round     start-up CPU with the terminal answering its questions as
//             xterm does, against a terminal that answers nothing
// Usage: tsview_measure [--memory | --round | --startup | --down | --down-instructions |
// --down-key-by-key | --down-footprint | --table [--no-killtree]] [directory of the tip files,
// default the built ones]; --memory measures the big tips alone, --startup
// and --down those rows of the table alone (DOWNS=N Downs a session, 60
// where not said); --down-key-by-key the Downs of the reader, less and the
// floor programs taking turns key by key, in rounds of fresh processes
// (ROUNDS=N rounds of KEYS=N Downs to each, 9 of 200 where not said);
// --down-instructions the instructions per Down of the reader and less,
// counted by valgrind's callgrind; --down-footprint the lines of code
// and of data a Down of each touches, from valgrind's lackey;
// --table measures side by side with less, mcview and mc: start-up CPU and
// system calls, CPU per PgDn (per key and per line), write() calls per
// frame, CPU and bytes per Down (on a terminal that answers as xterm, with
// its left and right margins, and on one that answers nothing; the CPU
// session by session and key by key, beside the floor programs), bytes
// after a resize, wake-ups of an idle reader; then the big tips and
// killtree against rm. TSVIEW=path measures another build of the reader;
// the scratch files go under $TMPDIR (default /tmp).
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pty_program.h"

namespace {
std::string TsviewPath() {
    const char* other = std::getenv("TSVIEW");
    return other != nullptr && *other != '\0' ? other : std::string(TIPSTREAM_BIN_DIR) + "/tsview";
}
const std::string tsview = TsviewPath();
const std::vector<std::string> terminalEnv = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                              "LC_ALL=C.UTF-8"};
const std::string kEnter = "\r", kPgDn = "\x1b[6~", kDown = "\x1b[B", kAltX = "\x1bx",
                  kAltO = "\x1bo";

const std::vector<std::string> lessEnv = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                                          "LESS=", "LESSHISTFILE=-"};

// Closes the welcome dialog and waits for the first menu.
void PastWelcome(PtyProgram& p) {
    p.WaitFor("Welcome");
    p.Send(kEnter);
    p.WaitFor("Reduce Your Waste");
}

// What xterm answers to the questions of the round, in order.
const std::string kXtermAnswers =
    "\x1b[2;4R\x1b[3;4R\x1b[?2;0;1000;1000S\x1bP>|XTerm(379)\x1b\\\x1b[?69;2$y"
    "\x1b[>41;379;0c\x1b[?64;1;2;6;9;15;18;21;22c";

// The measurement's own folder, under $TMPDIR.
std::string ScratchDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tipstream-measure";
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs a program under strace, which counts its system calls into a file.
std::vector<std::string> Traced(const std::string& counts, std::vector<std::string> command) {
    std::vector<std::string> traced = {"strace", "-f", "-qq", "-c", "-o", counts};
    traced.insert(traced.end(), command.begin(), command.end());
    return traced;
}

// The calls of strace's summary: its "total" line.
long CountedCalls(const std::string& counts) {
    std::ifstream in(counts);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.size() >= 5 && words.back() == "total") return std::stol(words[3]);
    }
    throw std::runtime_error("strace counted nothing: is strace installed?");
}

// Start-up to the first menu (past the welcome) and out again: its CPU, or
// its system calls when traced.
double StartupCpuMs(bool answered = false, const std::string& counts = {}) {
    std::vector<std::string> command = {tsview, "+n"};
    if (!counts.empty()) command = Traced(counts, command);
    PtyProgram p(command, ScratchDirectory(), 80, 25, terminalEnv);
    if (answered) p.AnswerWhenAsked(kXtermAnswers);
    PastWelcome(p);
    p.Settle();
    p.Send(kAltX);
    return p.WaitCpuMs();
}

// less to its first page of the big text and out again.
double LessStartupCpuMs(const std::string& dir, const std::string& counts = {}) {
    std::vector<std::string> command = {"less", "plain.txt"};
    if (!counts.empty()) command = Traced(counts, command);
    PtyProgram p(command, dir, 80, 25, lessEnv);
    p.WaitFor("plain.txt");
    p.Settle();
    p.Send("q");
    return p.WaitCpuMs();
}

// The collection's own text, over and over, up to 16,380 lines: real prose,
// so that pages differ as they do in a tip.
std::string BigTipDirectory(const std::string& tips) {
    const std::string dir = ScratchDirectory();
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
    PtyProgram p({tsview, "+n"}, ScratchDirectory(), 80, 25, terminalEnv);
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
    PtyProgram p({tsview, "+n"}, ScratchDirectory(), 80, 25, terminalEnv);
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The big tip open in its window, drawn and quiet.
void OpenBigTip(PtyProgram& p) {
    PastWelcome(p);
    p.Settle();
    p.Send(kEnter);
    p.WaitFor("1\u2550[");
    p.Settle(100);
}

void OpenLess(PtyProgram& p) {
    p.WaitFor("plain.txt");
    p.Settle(100);
}

// What one program costs for `count` presses of a key, each waited out.
struct TKeyCost {
    double cpuUs = 0;   // CPU per press
    double writes = 0;  // write() calls per press
    double bytes = 0;   // bytes to the terminal per press
};

// A program that beeps did not take the key: its figures would be those of
// a refusal.
TKeyCost Presses(PtyProgram& p, const std::string& key, int count) {
    double cpu = p.CpuMs();
    long writes = p.WriteCalls();
    size_t bytes = p.BytesRead();
    for (int i = 0; i < count; ++i) {
        p.Send(key);
        if (p.Settle(5).find('\a') != std::string::npos)
            throw std::runtime_error("the program refused a key it was sent");
    }
    TKeyCost cost;
    cost.cpuUs = (p.CpuMs() - cpu) * 1000.0 / count;
    cost.writes = static_cast<double>(p.WriteCalls() - writes) / count;
    cost.bytes = static_cast<double>(p.BytesRead() - bytes) / count;
    return cost;
}

// answered: the terminal answers the reader's questions as xterm does, left
// and right margins among them; else it answers nothing.
TKeyCost TsviewPresses(const std::string& dir, int columns, int rows, const std::string& key,
                       int count, bool answered) {
    PtyProgram p({tsview, "+n"}, dir, columns, rows, terminalEnv);
    if (answered) p.AnswerWhenAsked(kXtermAnswers);
    OpenBigTip(p);
    TKeyCost cost = Presses(p, key, count);
    p.Send(kAltX);
    p.WaitCpuMs();
    return cost;
}

// less puts the keypad in application mode (smkx), where xterm sends the
// cursor keys as ESC O and a letter; the reader leaves it as it is.
std::string InApplicationMode(const std::string& key) {
    if (key.size() == 3 && key[0] == '\x1b' && key[1] == '[' && key[2] >= 'A' && key[2] <= 'D')
        return std::string("\x1bO") + key[2];
    return key;
}

TKeyCost LessPresses(const std::string& dir, int columns, int rows, const std::string& key,
                     int count) {
    PtyProgram p({"less", "plain.txt"}, dir, columns, rows, lessEnv);
    OpenLess(p);
    TKeyCost cost = Presses(p, InApplicationMode(key), count);
    p.Send("q");
    p.WaitCpuMs();
    return cost;
}

// Medians over the rounds, the two programs taking turns.
struct TSideBySide {
    std::vector<double> tsviewCpu, lessCpu, tsviewWrites, lessWrites, tsviewBytes, lessBytes;
};

TSideBySide KeyRounds(const std::string& dir, int columns, int rows, const std::string& key,
                      int count, int rounds, bool answered = false) {
    TSideBySide s;
    for (int round = 0; round < rounds; ++round) {
        TKeyCost t, l;
        if (round % 2 == 0) {
            t = TsviewPresses(dir, columns, rows, key, count, answered);
            l = LessPresses(dir, columns, rows, key, count);
        } else {
            l = LessPresses(dir, columns, rows, key, count);
            t = TsviewPresses(dir, columns, rows, key, count, answered);
        }
        s.tsviewCpu.push_back(t.cpuUs);
        s.lessCpu.push_back(l.cpuUs);
        s.tsviewWrites.push_back(t.writes);
        s.lessWrites.push_back(l.writes);
        s.tsviewBytes.push_back(t.bytes);
        s.lessBytes.push_back(l.bytes);
    }
    return s;
}

// Bytes to the terminal from a resize of 80 x 25 to 200 x 60 until the
// program is quiet again.
size_t ResizeBytes(PtyProgram& p) {
    size_t before = p.BytesRead();
    p.Resize(200, 60);
    p.Settle(200);
    return p.BytesRead() - before;
}

size_t TsviewResizeBytes(const std::string& dir) {
    PtyProgram p({tsview, "+n"}, dir, 80, 25, terminalEnv);
    OpenBigTip(p);
    size_t bytes = ResizeBytes(p);
    p.Send(kAltX);
    p.WaitCpuMs();
    return bytes;
}

// mc with its two panels, its settings in a folder of the measurement's.
size_t McResizeBytes(const std::string& dir, const std::vector<std::string>& command) {
    std::string home = dir + "/mc-home";
    std::filesystem::create_directories(home);
    std::vector<std::string> env = terminalEnv;
    for (const char* var : {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME="})
        env.push_back(var + home);
    PtyProgram p(command, dir, 80, 25, env);
    p.WaitFor("plain.txt");
    p.Settle(300);
    return ResizeBytes(p);
}

size_t LessResizeBytes(const std::string& dir) {
    PtyProgram p({"less", "plain.txt"}, dir, 80, 25, lessEnv);
    OpenLess(p);
    size_t bytes = ResizeBytes(p);
    p.Send("q");
    p.WaitCpuMs();
    return bytes;
}

// Nine windows open (the big tip nine times), then left alone for 5 s:
// the times the reader went to sleep and woke, per second.
double TsviewIdleWakeups(const std::string& dir) {
    PtyProgram p({tsview, "+n"}, dir, 80, 25, terminalEnv);
    PastWelcome(p);
    p.Settle(100);
    for (int window = 1; window <= 9; ++window) {
        p.Send(window == 1 ? kEnter : kAltO + kEnter);
        if (!p.WaitFor(std::to_string(window) + "\u2550["))
            throw std::runtime_error("tip window " + std::to_string(window) + " did not open");
        p.Settle(100);
    }
    p.Settle(300);
    long before = p.ContextSwitches();
    sleep(5);
    long after = p.ContextSwitches();
    p.Send(kAltX);
    p.WaitCpuMs();
    return static_cast<double>(after - before) / 5.0;
}

double LessIdleWakeups(const std::string& dir) {
    PtyProgram p({"less", "plain.txt"}, dir, 80, 25, lessEnv);
    OpenLess(p);
    long before = p.ContextSwitches();
    sleep(5);
    long after = p.ContextSwitches();
    p.Send("q");
    p.WaitCpuMs();
    return static_cast<double>(after - before) / 5.0;
}

bool Installed(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

void Row(const char* figure, double tsview, double other, const char* otherName, const char* goal) {
    std::printf("| %s | %.1f | %s %.1f | %.2f | %s |\n", figure, tsview, otherName, other,
                other > 0 ? tsview / other : 0.0, goal);
}

// Start-up of the reader and of less, taking turns: CPU, and system calls
// counted by strace in runs of their own.
void PrintStartupRows(const std::string& dir, int rounds) {
    std::vector<double> tsviewCpu, lessCpu, tsviewCalls, lessCalls;
    const std::string counts = dir + "/strace-counts";
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            tsviewCpu.push_back(StartupCpuMs());
            lessCpu.push_back(LessStartupCpuMs(dir));
        } else {
            lessCpu.push_back(LessStartupCpuMs(dir));
            tsviewCpu.push_back(StartupCpuMs());
        }
    }
    const std::string figure = "start-up CPU to the first screen and out, 80 x 25 (ms; median of " +
                               std::to_string(rounds) + ")";
    Row(figure.c_str(), Median(tsviewCpu), Median(lessCpu), "less", "<= 1.2");
    if (!Installed("strace")) {
        std::printf("| start-up system calls | (strace not installed) | | | <= 1.3 |\n");
        return;
    }
    for (int round = 0; round < 3; ++round) {
        StartupCpuMs(false, counts);
        tsviewCalls.push_back(static_cast<double>(CountedCalls(counts)));
        LessStartupCpuMs(dir, counts);
        lessCalls.push_back(static_cast<double>(CountedCalls(counts)));
    }
    Row("start-up system calls (median of 3)", Median(tsviewCalls), Median(lessCalls), "less",
        "<= 1.3");
}

// A Down in the big tip at 200 x 60, on a terminal that answers as xterm
// (left and right margins among the answers) and on one that answers
// nothing.
void PrintDownRows(const std::string& dir, int rounds) {
    const char* downs = std::getenv("DOWNS");
    const int kDowns = downs != nullptr ? std::max(1, std::atoi(downs)) : 60;
    TSideBySide down = KeyRounds(dir, 200, 60, kDown, kDowns, rounds);
    TSideBySide margins = KeyRounds(dir, 200, 60, kDown, kDowns, rounds, true);
    Row("CPU per Down, 200 x 60, answers as xterm (us)", Median(margins.tsviewCpu),
        Median(margins.lessCpu), "less", "<= 1.0");
    Row("CPU per Down, 200 x 60, no answers (us)", Median(down.tsviewCpu), Median(down.lessCpu),
        "less", "<= 1.0");
    Row("bytes per Down, 200 x 60, answers as xterm (left/right margins)",
        Median(margins.tsviewBytes), Median(margins.lessBytes), "less", "<= 1.5");
    Row("bytes per Down, 200 x 60, no answers (no margins)", Median(down.tsviewBytes),
        Median(down.lessBytes), "less", "<= 3");
    Row("write() calls per Down frame, 200 x 60", Median(down.tsviewWrites),
        Median(down.lessWrites), "less", "tsview 1");
}

// Both programs at once, a Down to each in turn: the CPU of each key, the
// median of them. Taking turns key by key, the two meet the machine as it
// is at the same moment, where sessions of their own meet it apart. Beside
// them, taking turns too, the floor: a program that does nothing but wait
// for a key, read it and write a frame as long as the reader's with
// margins, waiting in read() as the reader and less do, and in poll().
// One round: the four of them, fresh processes, and each one's median.
struct TKeyByKeyRound {
    double reader = 0, less = 0, pollFloor = 0, readFloor = 0;
};

TKeyByKeyRound DownKeyByKeyRound(const std::string& dir, bool answered, int keys) {
    const std::string floorProgram = std::string(TIPSTREAM_BENCH_DIR) + "/key_and_frame";
    struct TTaker {
        PtyProgram* program;
        std::string key;
        std::vector<double> costs;
    };
    PtyProgram reader({tsview, "+n"}, dir, 200, 60, terminalEnv);
    if (answered) reader.AnswerWhenAsked(kXtermAnswers);
    OpenBigTip(reader);
    PtyProgram less({"less", "plain.txt"}, dir, 200, 60, lessEnv);
    OpenLess(less);
    PtyProgram pollFloor({floorProgram, "poll", "76"}, dir, 200, 60, terminalEnv);
    PtyProgram readFloor({floorProgram, "read", "76"}, dir, 200, 60, terminalEnv);
    for (PtyProgram* floor : {&pollFloor, &readFloor}) {
        if (!floor->WaitFor("key_and_frame ready"))
            throw std::runtime_error("key_and_frame did not start");
    }
    std::vector<TTaker> takers = {{&reader, kDown, {}},
                                  {&less, InApplicationMode(kDown), {}},
                                  {&pollFloor, kDown, {}},
                                  {&readFloor, kDown, {}}};
    const auto press = [](TTaker& t) {
        const double before = t.program->CpuMs();
        t.program->Send(t.key);
        t.program->Settle(5);
        t.costs.push_back((t.program->CpuMs() - before) * 1000.0);
    };
    for (int i = 0; i < keys; ++i) {
        if (i % 2 == 0)
            for (TTaker& t : takers) press(t);
        else
            for (auto t = takers.rbegin(); t != takers.rend(); ++t) press(*t);
    }
    reader.Send(kAltX);
    reader.WaitCpuMs();
    less.Send("q");
    less.WaitCpuMs();
    for (PtyProgram* floor : {&pollFloor, &readFloor}) {
        floor->Send("q");
        floor->WaitCpuMs();
    }
    return {Median(takers[0].costs), Median(takers[1].costs), Median(takers[2].costs),
            Median(takers[3].costs)};
}

// The Downs key by key, in rounds of fresh processes: a process keeps
// what it costs a key from its first key to its last, a tenth more or
// less than another of the same program, so one pair of processes is one
// sample. The rows give the medians of the rounds' medians.
void PrintDownSideBySideRows(const std::string& dir, int rounds, int keys) {
    for (const bool answered : {true, false}) {
        std::vector<double> reader, less, pollFloor, readFloor;
        for (int round = 0; round < rounds; ++round) {
            const TKeyByKeyRound r = DownKeyByKeyRound(dir, answered, keys);
            reader.push_back(r.reader);
            less.push_back(r.less);
            pollFloor.push_back(r.pollFloor);
            readFloor.push_back(r.readFloor);
        }
        const double readerUs = Median(reader), lessUs = Median(less);
        const double pollUs = Median(pollFloor), readUs = Median(readFloor);
        Row(answered ? "CPU per Down, 200 x 60, answers as xterm, key by key (us)"
                     : "CPU per Down, 200 x 60, no answers, key by key (us)",
            readerUs, lessUs, "less", "<= 1.0");
        Row("  the floor: a key read and 76 bytes written, waiting in read / in poll (us)", readUs,
            pollUs, "in poll", "");
        Row("  above the floor (waiting in read) (us)", readerUs - readUs, lessUs - readUs, "less",
            "");
        // How far one round is from another: the ratio of each round.
        std::vector<double> ratios;
        for (size_t i = 0; i < reader.size(); ++i) ratios.push_back(reader[i] / less[i]);
        std::sort(ratios.begin(), ratios.end());
        std::printf("|   the rounds' ratios, %d rounds of %d keys | %.2f to %.2f | | | |\n", rounds,
                    keys, ratios.front(), ratios.back());
    }
}

// Runs a program under valgrind's callgrind, which counts the
// instructions it runs in user space into a file: the same count for the
// same build, input and terminal, whatever else the machine is doing.
std::vector<std::string> Counted(const std::string& out, std::vector<std::string> command) {
    std::vector<std::string> counted = {"valgrind", "--tool=callgrind", "-q",
                                        "--callgrind-out-file=" + out};
    counted.insert(counted.end(), command.begin(), command.end());
    return counted;
}

// The instructions of callgrind's file: its "summary:" line.
double CountedInstructions(const std::string& out) {
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("summary: ", 0) == 0) return std::stod(line.substr(9));
    throw std::runtime_error("callgrind counted nothing in " + out);
}

// Under valgrind a program runs some fifty times slower: the reader or
// less brought to the big text, count Downs each waited out (so that none
// is taken with the next: quiet for settleMs), then quit.
void DownsUnderValgrind(PtyProgram& p, bool reader, int count, int settleMs) {
    if (reader) {
        if (!p.WaitFor("Welcome", 60000)) throw std::runtime_error("tsview did not start");
        p.Send(kEnter);
        p.WaitFor("Reduce Your Waste", 60000);
        p.Settle(300);
        p.Send(kEnter);
        p.WaitFor("1\u2550[", 60000);
    } else {
        p.WaitFor("plain.txt", 60000);
    }
    p.Settle(300);
    const std::string key = reader ? kDown : InApplicationMode(kDown);
    for (int i = 0; i < count; ++i) {
        p.Send(key);
        p.Settle(settleMs);
    }
    p.Send(reader ? kAltX : "q");
    p.WaitCpuMs();
}

std::vector<std::string> DownCommand(bool reader) {
    return reader ? std::vector<std::string>{tsview, "+n"}
                  : std::vector<std::string>{"less", "plain.txt"};
}

// The instructions a Down costs the reader, or less: a run with 200 Downs
// more than another, the difference shared among them (start-up, the big
// text and the way out are the same in both).
double DownInstructions(const std::string& dir, bool reader, bool answered) {
    constexpr int kFewer = 20, kMore = 220;
    double counts[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        const std::string out = dir + "/callgrind-down";
        std::filesystem::remove(out);
        PtyProgram p(Counted(out, DownCommand(reader)), dir, 200, 60,
                     reader ? terminalEnv : lessEnv);
        if (reader && answered) p.AnswerWhenAsked(kXtermAnswers);
        DownsUnderValgrind(p, reader, run == 0 ? kFewer : kMore, 50);
        counts[run] = CountedInstructions(out);
    }
    return (counts[1] - counts[0]) / (kMore - kFewer);
}

// What a Down touches of memory: the 64-byte lines of code it runs and of
// data it reads or writes, each counted once. A process woken for a key
// finds little of its memory in the caches, so each line costs a miss.
struct TDownFootprint {
    double codeLines = 0;
    double dataLines = 0;
};

// From valgrind's lackey trace of every access, with the system calls in
// among them: a Down runs from the first read after a write to the next
// such read. The median of the Downs but the first four (the last segment
// is the way out). Downs that ran together leave fewer segments than
// Downs sent, which is refused.
TDownFootprint FootprintOfTrace(const std::string& trace, int downs) {
    std::ifstream in(trace);
    std::vector<TDownFootprint> segments;
    std::vector<uint64_t> code, data;
    bool started = false, wrote = true;
    const auto close = [&] {
        for (std::vector<uint64_t>* lines : {&code, &data}) {
            std::sort(lines->begin(), lines->end());
            lines->erase(std::unique(lines->begin(), lines->end()), lines->end());
        }
        segments.push_back({static_cast<double>(code.size()), static_cast<double>(data.size())});
        code.clear();
        data.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("SYSCALL", 0) == 0) {
            // Not readlink: the reader looks up where it lies.
            if (line.find(" sys_write") != std::string::npos) wrote = true;
            if (line.find(" sys_read (") != std::string::npos && wrote) {
                wrote = false;
                if (started) close();
                started = true;
            }
            continue;
        }
        // "I  addr,size" for code, " L", " S" or " M addr,size" for data.
        if (!started || line.size() < 4) continue;
        const bool isCode = line[0] == 'I' && line[1] == ' ';
        const bool isData = line[0] == ' ' && (line[1] == 'L' || line[1] == 'S' || line[1] == 'M');
        if (!isCode && !isData) continue;
        char* end = nullptr;
        const uint64_t at = std::strtoull(line.c_str() + 3, &end, 16);
        if (end == nullptr || *end != ',') continue;
        const uint64_t size = std::strtoull(end + 1, nullptr, 10);
        std::vector<uint64_t>& lines = isCode ? code : data;
        lines.push_back(at >> 6);
        if (size > 0) lines.push_back((at + size - 1) >> 6);
    }
    // The Downs are the last segments before the way out.
    const int from = static_cast<int>(segments.size()) - 1 - downs + 4;
    if (static_cast<int>(segments.size()) < downs + 1)
        throw std::runtime_error("lackey's trace has fewer Downs than sent: " + trace + " (" +
                                 std::to_string(segments.size()) + " segments)");
    std::vector<double> codeLines, dataLines;
    for (size_t i = static_cast<size_t>(from); i + 1 < segments.size(); ++i) {
        codeLines.push_back(segments[i].codeLines);
        dataLines.push_back(segments[i].dataLines);
    }
    return {Median(codeLines), Median(dataLines)};
}

TDownFootprint DownFootprint(const std::string& dir, bool reader, bool answered) {
    constexpr int kDowns = 24;
    const std::string trace = dir + "/lackey-down";
    std::filesystem::remove(trace);
    std::vector<std::string> command = {"valgrind", "--tool=lackey", "--trace-mem=yes",
                                        "--trace-syscalls=yes", "--log-file=" + trace};
    const std::vector<std::string> program = DownCommand(reader);
    command.insert(command.end(), program.begin(), program.end());
    {
        PtyProgram p(command, dir, 200, 60, reader ? terminalEnv : lessEnv);
        if (reader && answered) p.AnswerWhenAsked(kXtermAnswers);
        // Tracing every access, lackey is slower still.
        DownsUnderValgrind(p, reader, kDowns, 400);
    }
    const TDownFootprint footprint = FootprintOfTrace(trace, kDowns);
    std::filesystem::remove(trace);
    return footprint;
}

void PrintDownFootprintRows(const std::string& dir) {
    if (!Installed("valgrind")) {
        std::printf("| memory a Down touches: valgrind is not installed | | | | |\n");
        return;
    }
    const TDownFootprint less = DownFootprint(dir, false, false);
    for (const bool answered : {true, false}) {
        const TDownFootprint reader = DownFootprint(dir, true, answered);
        const char* terminal = answered ? "answers as xterm" : "no answers";
        Row(("64-byte lines of code a Down runs, 200 x 60, " + std::string(terminal) + " (lackey)")
                .c_str(),
            reader.codeLines, less.codeLines, "less", "-");
        Row(("64-byte lines of data a Down reads or writes, 200 x 60, " + std::string(terminal) +
             " (lackey)")
                .c_str(),
            reader.dataLines, less.dataLines, "less", "-");
    }
}

// Instructions per Down, where valgrind is installed.
void PrintDownInstructionRows(const std::string& dir) {
    if (!Installed("valgrind")) {
        std::printf("| instructions per Down: valgrind is not installed | | | | |\n");
        return;
    }
    const double less = DownInstructions(dir, false, false);
    Row("instructions per Down, 200 x 60, answers as xterm (callgrind, user space)",
        DownInstructions(dir, true, true), less, "less", "-");
    Row("instructions per Down, 200 x 60, no answers (callgrind, user space)",
        DownInstructions(dir, true, false), less, "less", "-");
}

void PrintScreenTable(const std::string& dir, int rounds) {
    constexpr int kPages = 100;
    std::printf("medians of %d rounds, tsview and less taking turns; %ld cores\n", rounds,
                sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("| figure | tsview | other | ratio | goal |\n|---|---|---|---|---|\n");
    // A start-up is a process of its own each round, and a process costs a
    // tenth more or less than another of the same program: 21 rounds at
    // the least, where 9 do not tell a tenth apart.
    PrintStartupRows(dir, std::max(rounds, 21));
    // A page of the reader is its viewer, the screen less the menu bar,
    // the status line and the window's frame; a page of less is the screen
    // less its prompt.
    const auto perLine = [](double perPage, int lines) { return perPage / lines; };
    TSideBySide small = KeyRounds(dir, 80, 25, "\x1b[6~", kPages, rounds);
    Row("CPU per PgDn, 80 x 25 (us)", Median(small.tsviewCpu), Median(small.lessCpu), "less",
        "<= 1.3");
    Row("CPU per line paged with PgDn, 80 x 25 (us; 21 and 24 lines a page)",
        perLine(Median(small.tsviewCpu), 21), perLine(Median(small.lessCpu), 24), "less", "-");
    TSideBySide large = KeyRounds(dir, 300, 100, "\x1b[6~", kPages, rounds);
    Row("CPU per PgDn, 300 x 100 (us)", Median(large.tsviewCpu), Median(large.lessCpu), "less",
        "<= 1.3");
    Row("CPU per line paged with PgDn, 300 x 100 (us; 96 and 99 lines a page)",
        perLine(Median(large.tsviewCpu), 96), perLine(Median(large.lessCpu), 99), "less", "-");
    Row("write() calls per PgDn frame, 300 x 100", Median(large.tsviewWrites),
        Median(large.lessWrites), "less", "tsview 1");
    PrintDownRows(dir, rounds);
    // The same Downs key by key, the programs side by side (KEYS=N a round).
    const char* keys = std::getenv("KEYS");
    PrintDownSideBySideRows(dir, rounds, keys != nullptr ? std::max(1, std::atoi(keys)) : 200);
    PrintDownInstructionRows(dir);
    PrintDownFootprintRows(dir);
    std::vector<double> tsviewResize, mcviewResize, panelsResize;
    const bool mc = Installed("mc") && Installed("mcview");
    for (int round = 0; round < rounds; ++round) {
        tsviewResize.push_back(static_cast<double>(TsviewResizeBytes(dir)));
        if (!mc) {
            mcviewResize.push_back(static_cast<double>(LessResizeBytes(dir)));
            continue;
        }
        // mcview on the big text, and mc with its two panels.
        mcviewResize.push_back(
            static_cast<double>(McResizeBytes(dir, {"mcview", "-X", "plain.txt"})));
        panelsResize.push_back(static_cast<double>(McResizeBytes(dir, {"mc", "-u", "-X"})));
    }
    Row("bytes to repaint after a resize 80 x 25 -> 200 x 60", Median(tsviewResize),
        Median(mcviewResize), mc ? "mcview" : "less (mc not installed)", "<= 1.0");
    if (mc)
        Row("bytes to repaint after a resize 80 x 25 -> 200 x 60, against mc's panels",
            Median(tsviewResize), Median(panelsResize), "mc", "<= 1.0");
    Row("wake-ups per second, idle, nine windows open", TsviewIdleWakeups(dir),
        LessIdleWakeups(dir), "less", "tsview 0");
}
// The CPU the round of questions costs where the terminal answers: start-up
// answered and unanswered, taking turns. Unanswered, the reader sleeps
// through its wait, which costs no CPU; answered, it also reads and decodes
// the answers, and decides from them.
void PrintRoundCost(int rounds) {
    std::vector<double> answered, silent;
    for (int i = 0; i < rounds; ++i) {
        answered.push_back(StartupCpuMs(true));
        silent.push_back(StartupCpuMs(false));
    }
    std::printf(
        "start-up CPU, median of %d (ms): answered %.2f, answering nothing %.2f, "
        "the answers add %.2f\n",
        rounds, Median(answered), Median(silent), Median(answered) - Median(silent));
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // PIN_CPU=n: the programs measured on processor n, this one on the next.
    if (const char* cpu = std::getenv("PIN_CPU")) {
        cpu_set_t next;
        CPU_ZERO(&next);
        CPU_SET(std::atoi(cpu) + 1, &next);
        sched_setaffinity(0, sizeof next, &next);
    }
    const bool memoryOnly = !args.empty() && args[0] == "--memory";
    const bool table = !args.empty() && args[0] == "--table";
    if (!args.empty() && args[0] == "--round") {
        const char* rounds = std::getenv("ROUNDS");
        PrintRoundCost(rounds != nullptr ? std::max(1, std::atoi(rounds)) : 21);
        return 0;
    }
    if (!args.empty() && args[0] == "--down-key-by-key") {
        // ROUNDS=N rounds of KEYS=N Downs to each; 9 of 200 where not said.
        const char* keys = std::getenv("KEYS");
        const char* rounds = std::getenv("ROUNDS");
        std::printf("| figure | tsview | other | ratio | goal |\n|---|---|---|---|---|\n");
        PrintDownSideBySideRows(BigTipDirectory(TIPSTREAM_BIN_DIR),
                                rounds != nullptr ? std::max(1, std::atoi(rounds)) : 9,
                                keys != nullptr ? std::max(1, std::atoi(keys)) : 200);
        return 0;
    }
    if (!args.empty() && args[0] == "--down-instructions") {
        std::printf("| figure | tsview | other | ratio | goal |\n|---|---|---|---|---|\n");
        PrintDownInstructionRows(BigTipDirectory(TIPSTREAM_BIN_DIR));
        return 0;
    }
    if (!args.empty() && args[0] == "--down-footprint") {
        std::printf("| figure | tsview | other | ratio | goal |\n|---|---|---|---|---|\n");
        PrintDownFootprintRows(BigTipDirectory(TIPSTREAM_BIN_DIR));
        return 0;
    }
    if (!args.empty() && (args[0] == "--startup" || args[0] == "--down")) {
        const char* rounds = std::getenv("ROUNDS");
        std::printf("| figure | tsview | other | ratio | goal |\n|---|---|---|---|---|\n");
        const std::string dir = BigTipDirectory(TIPSTREAM_BIN_DIR);
        if (args[0] == "--startup")
            PrintStartupRows(dir, rounds != nullptr ? std::max(1, std::atoi(rounds)) : 21);
        else
            PrintDownRows(dir, rounds != nullptr ? std::max(1, std::atoi(rounds)) : 21);
        return 0;
    }
    if (memoryOnly || table) args.erase(args.begin());
    const bool killtree = !(table && !args.empty() && args[0] == "--no-killtree");
    if (!killtree) args.erase(args.begin());
    std::string tips = args.empty() ? std::string(TIPSTREAM_BIN_DIR) : args[0];
    std::string dir = BigTipDirectory(tips);
    if (memoryOnly) {
        PrintBigTipsMemory(dir);
        return 0;
    }
    if (table) {
        // ROUNDS=N for a quicker look; the figures are medians of 9.
        const char* rounds = std::getenv("ROUNDS");
        PrintScreenTable(dir, rounds != nullptr ? std::max(1, std::atoi(rounds)) : 9);
        PrintBigTipsMemory(dir);
        if (killtree) {
            std::fflush(stdout);
            return std::system("\"" TIPSTREAM_SOURCE_DIR
                               "/bench/tools/killtree_vs_rm.sh\" \"" TIPSTREAM_BIN_DIR
                               "/killtree\" 9") == 0
                       ? 0
                       : 1;
        }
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
