// CPU cost of searching the whole bundled collection for a text, as Ctrl-F
// and --find do: every tip and the help text read and searched. Goal: at
// most 20 ms of CPU.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "find/collection_search.h"

namespace {

void SearchWholeCollection(benchmark::State& state, const char* text) {
    // The tips are found in the current directory, as the reader finds them.
    if (::chdir(TIPSTREAM_TIP_DIR) != 0) {
        state.SkipWithError("cannot enter the tip directory");
        return;
    }
    size_t found = 0;
    for (auto _ : state) {
        auto tips = FindInCollection(text);
        found = tips.size();
        benchmark::DoNotOptimize(tips.data());
    }
    state.counters["tips_found"] = static_cast<double>(found);
}

void BM_FindInWholeCollection(benchmark::State& state) {
    SearchWholeCollection(state, "smartdrv");
}
BENCHMARK(BM_FindInWholeCollection)->Unit(benchmark::kMillisecond);

// A text found nowhere: every line is searched to its end.
void BM_FindNothingInWholeCollection(benchmark::State& state) {
    SearchWholeCollection(state, "no such words at all");
}
BENCHMARK(BM_FindNothingInWholeCollection)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
