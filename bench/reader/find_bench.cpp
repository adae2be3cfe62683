// CPU cost of searching the whole collection for a text, as Ctrl-F and
// --find do: every tip and the help text read and searched. Goal: at most
// 20 ms of CPU. Then the same over the collection 100 times over (each tip
// file its own text 100 times, 14.9 MB), in this process and as whole
// programs: `tsview --find` against `grep -rn -i` in turns, goal at most
// 1.5 × grep's CPU.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "find/collection_search.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int copies = 100;

// The bundled tips, each repeated, in a scratch folder under $TMPDIR that
// goes when the benchmark ends. No tip reaches the 16,380-line cap this way
// (the help text, the longest, has 14,200 lines), so grep and tsview see the
// same lines.
class TRepeatedCollection {
  public:
    TRepeatedCollection() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tipstream-find-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        path_ = pattern;
        for (const auto& entry : fs::directory_iterator(TIPSTREAM_TIP_DIR)) {
            if (entry.path().extension() != ".TIP") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::ofstream out(path_ / entry.path().filename(), std::ios::binary);
            for (int i = 0; i < copies; ++i) out << text.str();
        }
    }
    ~TRepeatedCollection() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TRepeatedCollection(const TRepeatedCollection&) = delete;
    TRepeatedCollection& operator=(const TRepeatedCollection&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

const TRepeatedCollection& Repeated() {
    static const TRepeatedCollection collection;
    return collection;
}

// The tips are found in the current directory, as the reader finds them.
bool Enter(benchmark::State& state, const fs::path& dir) {
    if (::chdir(dir.c_str()) == 0) return true;
    state.SkipWithError("cannot enter the tip directory");
    return false;
}

void SearchWholeCollection(benchmark::State& state, const fs::path& dir, const char* text) {
    if (!Enter(state, dir)) return;
    size_t found = 0;
    for (auto _ : state) {
        auto tips = FindInCollection(text);
        found = tips.size();
        benchmark::DoNotOptimize(tips.data());
    }
    state.counters["tips_found"] = static_cast<double>(found);
}

void BM_FindInWholeCollection(benchmark::State& state) {
    SearchWholeCollection(state, TIPSTREAM_TIP_DIR, "smartdrv");
}
BENCHMARK(BM_FindInWholeCollection)->Unit(benchmark::kMillisecond);

// A text found nowhere: every line is searched to its end.
void BM_FindNothingInWholeCollection(benchmark::State& state) {
    SearchWholeCollection(state, TIPSTREAM_TIP_DIR, "no such words at all");
}
BENCHMARK(BM_FindNothingInWholeCollection)->Unit(benchmark::kMillisecond);

void BM_FindInRepeatedCollection(benchmark::State& state) {
    SearchWholeCollection(state, Repeated().Path(), "drvready");
}
BENCHMARK(BM_FindInRepeatedCollection)->Unit(benchmark::kMillisecond);

// The CPU seconds, user and system, of one run of command, its output
// thrown away; negative when it could not be run.
double CpuSecondsOf(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration is a round: tsview and grep each search the repeated
// collection once, taking turns at going first. The counters are the
// medians of the rounds: each program's CPU and the ratio of the two.
void FindAgainstGrep(benchmark::State& state, const char* text) {
    if (!Enter(state, Repeated().Path())) return;
    const std::vector<std::string> tsview = {TIPSTREAM_BIN_DIR "/tsview", "--find", text};
    const std::vector<std::string> grep = {"grep", "-rn", "-i", text, "."};
    std::vector<double> tsviewCpu, grepCpu, ratios;
    for (auto _ : state) {
        const bool tsviewFirst = tsviewCpu.size() % 2 == 0;
        const double first = CpuSecondsOf(tsviewFirst ? tsview : grep);
        const double second = CpuSecondsOf(tsviewFirst ? grep : tsview);
        if (first < 0 || second < 0) {
            state.SkipWithError("tsview or grep could not be run");
            return;
        }
        const double t = tsviewFirst ? first : second;
        const double g = tsviewFirst ? second : first;
        tsviewCpu.push_back(t);
        grepCpu.push_back(g);
        if (g > 0) ratios.push_back(t / g);
        state.SetIterationTime(t + g);
    }
    state.counters["tsview_cpu_ms"] = Median(tsviewCpu) * 1e3;
    state.counters["grep_cpu_ms"] = Median(grepCpu) * 1e3;
    state.counters["ratio"] = Median(ratios);
}

void BM_FindAgainstGrep(benchmark::State& state) {
    FindAgainstGrep(state, "drvready");
}
BENCHMARK(BM_FindAgainstGrep)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
