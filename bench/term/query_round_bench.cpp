// What the round of questions costs the reader's CPU where the terminal
// answers, apart from the system calls (one write, a poll and a read or
// two): the questions made, xterm's answers decoded, the decisions taken.
// tsview_measure --round compares whole start-ups answered and not.
#include <benchmark/benchmark.h>

#include <string>

#include "term/current_terminal.h"
#include "term/input_decoder.h"
#include "term/terminal_decisions.h"

namespace {

const std::string kXtermAnswers =
    "\x1b[2;4R\x1b[3;4R\x1b[?2;0;1000;1000S\x1bP>|XTerm(379)\x1b\\\x1b[?69;2$y"
    "\x1b[>41;379;0c\x1b[?64;1;2;6;9;15;18;21;22c";

void BM_QueryRoundAnswered(benchmark::State& state) {
    term::TerminalFacts environment;
    environment.term = "xterm";
    environment.terminfoColours = 8;
    environment.terminfoRepeat = true;
    for (auto _ : state) {
        std::string questions = term::QueryRound({true, true, true});
        benchmark::DoNotOptimize(questions);
        term::InputDecoder decoder;
        for (char c : kXtermAnswers) decoder.Feed(static_cast<uint8_t>(c), 1000);
        term::TerminalFacts facts = environment;
        term::AddAnswers(decoder.Replies(), facts);
        term::TerminalDecisions decisions = term::DecideTerminal(facts);
        benchmark::DoNotOptimize(decisions);
    }
}
BENCHMARK(BM_QueryRoundAnswered)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
