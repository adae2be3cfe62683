// The terminal this process runs on, described once for the desktop and
// the title screen: terminfo's entry for TERM, the locale's character set
// and the environment, and then, the first time a session holds the
// terminal, its answers to one round of queries. The decisions follow the
// answers first and terminfo and the environment second.
//
// The round goes out in one write and ends at the first answer to its last
// query, Primary Device Attributes, which every terminal gives; a terminal
// that answers nothing ends it after kLongestQueryWaitMs. Keys typed
// meanwhile stay in the input pump for whoever reads keys; answers that
// come later are swallowed by the decoder and change nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "term/input_decoder.h"
#include "term/locale_choice.h"
#include "term/terminal_decisions.h"
#include "term/terminal_description.h"

namespace term {

constexpr int64_t kLongestQueryWaitMs = 200;

struct Terminal {
    Refusal refusal = Refusal::kNoType;
    Description description;
    Charset charset = Charset::kAscii;
    TerminalFacts facts;
    TerminalDecisions decisions;
    TerminalReplies answers;
    bool asked = false;     // the round went out
    bool answered = false;  // ... and its last query was answered
    int64_t waitedMs = 0;   // how long the round waited for its answers
};

// Described, not asked: terminfo, the locale and the environment.
const Terminal& DescribedTerminal();

// Asked too, the first time a session is active; described only before.
const Terminal& CurrentTerminal();

// What the round asks besides the terminal's type and name.
struct QueryPlan {
    bool probeRepeats = false;    // a glyph and CSI 2 b on rows 2 and 3, then their cursor reports
    bool multiByteProbe = false;  // ... the second with a glyph of three bytes
    bool askPixels = false;       // the text area in pixels, where the kernel gives none
};

// The round's bytes, the Primary Device Attributes request last.
std::string QueryRound(const QueryPlan& plan);

// The facts the answers give, added to those of terminfo and the environment.
void AddAnswers(const TerminalReplies& answers, TerminalFacts& facts);

// The facts of terminfo's description and this process's environment.
TerminalFacts EnvironmentFacts(const Description& description);

}  // namespace term
