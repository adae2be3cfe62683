#include "term/current_terminal.h"

#include <cstdlib>
#include <string_view>

#include "term/input_pump.h"
#include "term/terminal_session.h"
#include "term/window_size.h"

namespace term {
namespace {

// Where the probes stand (1-based rows) and the column the cursor reaches
// when the glyph was repeated twice after it, or not at all.
constexpr int kOneByteProbeRow = 2;
constexpr int kMultiByteProbeRow = 3;
constexpr int kColumnRepeated = 4;
constexpr int kColumnDropped = 2;

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

RepeatProbe ProbeOnRow(const TerminalReplies& answers, int row) {
    for (const auto& [reportRow, column] : answers.cursorReports) {
        if (reportRow != row) continue;
        if (column == kColumnRepeated) return RepeatProbe::kRepeated;
        if (column == kColumnDropped) return RepeatProbe::kDropped;
    }
    return RepeatProbe::kNotAnswered;
}

Terminal Describe() {
    Terminal terminal;
    terminal.refusal = DescribeEnvironment(terminal.description);
    terminal.charset = LoadCharacterLocale();
    terminal.facts = EnvironmentFacts(terminal.description);
    terminal.decisions = DecideTerminal(terminal.facts);
    return terminal;
}

Terminal& Described() {
    static Terminal terminal = Describe();
    return terminal;
}

void Ask(Terminal& terminal) {
    terminal.asked = true;
    const std::optional<WindowSize> window = WindowSizeOf(OutputFd());
    QueryPlan plan;
    // The probe needs rows 2 and 3 and room for the repeats, and is of use
    // only where terminfo offers rep at all.
    plan.probeRepeats = terminal.facts.terminfoRepeat && window && window->rows >= 3 &&
                        window->columns >= kColumnRepeated;
    plan.multiByteProbe = plan.probeRepeats && terminal.charset == Charset::kUtf8;
    plan.askPixels = !window || window->pixelWidth <= 0 || window->pixelHeight <= 0;
    InputPump& input = Input();
    const int64_t start = MonotonicMs();
    Write(QueryRound(plan));
    for (;;) {
        input.DecodeAll();
        if (input.Replies().primaryAttributes || input.Ended()) break;
        const int64_t left = start + kLongestQueryWaitMs - MonotonicMs();
        if (left <= 0) break;
        // A resize meanwhile is left on the wake descriptor for the layer.
        input.Wait(left, false);
    }
    terminal.waitedMs = MonotonicMs() - start;
    terminal.answers = input.Replies();
    terminal.answered = terminal.answers.primaryAttributes.has_value();
    AddAnswers(terminal.answers, terminal.facts);
    terminal.decisions = DecideTerminal(terminal.facts);
}

}  // namespace

std::string QueryRound(const QueryPlan& plan) {
    std::string round;
    if (plan.probeRepeats) {
        round += "\x1b[2;1HX\x1b[2b\x1b[6n";
        if (plan.multiByteProbe) round += "\x1b[3;1H\xE2\x96\x91\x1b[2b\x1b[6n";
        // The probes leave nothing behind.
        round += "\x1b[2;1H\x1b[K\x1b[3;1H\x1b[K\x1b[H";
    }
    // Sixel geometry, the text area in pixels, the name and version, left
    // and right margins, Secondary then Primary Device Attributes:
    // terminals answer in order, so the primary answer comes last.
    round += "\x1b[?2;1;0S";
    if (plan.askPixels) round += "\x1b[14t";
    round += "\x1b[>0q\x1b[?69$p\x1b[>c\x1b[c";
    return round;
}

void AddAnswers(const TerminalReplies& answers, TerminalFacts& facts) {
    if (answers.secondaryAttributes && !answers.secondaryAttributes->empty())
        facts.deviceType = answers.secondaryAttributes->front();
    if (answers.version) facts.version = *answers.version;
    if (answers.primaryAttributes) {
        const std::vector<int>& attributes = *answers.primaryAttributes;
        // The first value is the terminal's class, the rest its features.
        constexpr int kSixelAttribute = 4;
        for (size_t i = 1; i < attributes.size(); ++i)
            if (attributes[i] == kSixelAttribute) facts.sixelAttribute = true;
    }
    facts.oneByteRepeat = ProbeOnRow(answers, kOneByteProbeRow);
    facts.multiByteRepeat = ProbeOnRow(answers, kMultiByteProbeRow);
    facts.leftRightMargins = answers.leftRightMargins;
}

TerminalFacts EnvironmentFacts(const Description& description) {
    TerminalFacts facts;
    facts.term = Environment("TERM");
    facts.tmuxVariable = Set("TMUX");
    facts.styVariable = Set("STY");
    facts.colorTerm = Environment("COLORTERM");
    facts.noColor = Set("NO_COLOR");
    facts.termProgram = Environment("TERM_PROGRAM");
    facts.kittyWindow = Set("KITTY_WINDOW_ID");
    facts.terminfoColours = description.colours;
    facts.terminfoRgb = description.rgb;
    facts.terminfoRepeat = !description.repeatAfterGlyph.empty();
    return facts;
}

const Terminal& DescribedTerminal() {
    return Described();
}

const Terminal& CurrentTerminal() {
    Terminal& terminal = Described();
    if (!terminal.asked && Active() && terminal.refusal == Refusal::kNone) Ask(terminal);
    return terminal;
}

}  // namespace term
