#include "term/terminal_decisions.h"

#include <string_view>

namespace term {
namespace {

// A multiplexer answers for itself; a variable or TERM can be stale (an
// xterm started from a tmux pane inherits TMUX) or missing (TMUX removed
// by sudo or env), so they only count where the terminal did not say.
Multiplexer DecideMultiplexer(const TerminalFacts& facts) {
    if (facts.deviceType) {
        if (*facts.deviceType == kTmuxDeviceType) return Multiplexer::kTmux;
        if (*facts.deviceType == kScreenDeviceType) return Multiplexer::kScreen;
        return Multiplexer::kNone;
    }
    if (facts.tmuxVariable) return Multiplexer::kTmux;
    if (facts.styVariable) return Multiplexer::kScreen;
    const std::string_view term = facts.term;
    if (term.starts_with("tmux")) return Multiplexer::kTmux;
    if (term.starts_with("screen")) return Multiplexer::kScreen;
    return Multiplexer::kNone;
}

RepeatPolicy DecideRepeat(const TerminalFacts& facts, Multiplexer multiplexer) {
    if (!facts.terminfoRepeat) return RepeatPolicy::kNever;
    // What the terminal did with the probe is the best evidence there is.
    if (facts.oneByteRepeat != RepeatProbe::kNotAnswered) {
        if (facts.oneByteRepeat == RepeatProbe::kDropped) return RepeatPolicy::kNever;
        return facts.multiByteRepeat == RepeatProbe::kRepeated ? RepeatPolicy::kAnyGlyph
                                                               : RepeatPolicy::kOneByteGlyphs;
    }
    switch (multiplexer) {
        case Multiplexer::kScreen:
            return RepeatPolicy::kNever;
        case Multiplexer::kTmux:
            return RepeatPolicy::kOneByteGlyphs;
        case Multiplexer::kNone:
            break;
    }
    return RepeatPolicy::kAnyGlyph;
}

ColourDepth DecideColours(const TerminalFacts& facts, Multiplexer multiplexer) {
    ColourFacts colours;
    colours.terminfoColours = facts.terminfoColours;
    colours.terminfoRgb = facts.terminfoRgb;
    colours.colorTerm = facts.colorTerm;
    colours.noColor = facts.noColor;
    // GNU screen shows no 24-bit colour, whatever the terminal outside
    // exported in COLORTERM.
    if (multiplexer == Multiplexer::kScreen) {
        colours.colorTerm.clear();
        colours.terminfoRgb = false;
    }
    ColourDepth depth = ChooseColourDepth(colours);
    const bool fewer = depth == ColourDepth::kAnsi8 || depth == ColourDepth::kAnsi16;
    if (fewer && multiplexer == Multiplexer::kNone && DrawsIndexedColours(facts.version))
        depth = ColourDepth::kIndexed;
    return depth;
}

ImageProtocol DecideImages(const TerminalFacts& facts, Multiplexer multiplexer) {
    // Multiplexers pass images on badly or not at all.
    if (multiplexer != Multiplexer::kNone) return ImageProtocol::kNone;
    const std::string_view version = facts.version;
    if (facts.term == "xterm-kitty" || facts.term == "xterm-ghostty" || facts.kittyWindow ||
        facts.termProgram == "WezTerm" || facts.termProgram == "ghostty" ||
        version.starts_with("kitty(") || version.starts_with("WezTerm "))
        return ImageProtocol::kKitty;
    if (facts.termProgram == "iTerm.app" || version.starts_with("iTerm2 "))
        return ImageProtocol::kIterm2;
    if (facts.sixelAttribute) return ImageProtocol::kSixel;
    return ImageProtocol::kNone;
}

// Only the terminal's own word counts: DECRQM's set (1), reset (2) or
// permanently set (3). Permanently reset (4) is a mode that can never be
// switched on, unknown (0) or no answer none at all.
bool DecideMargins(const TerminalFacts& facts) {
    if (!facts.leftRightMargins) return false;
    const int state = *facts.leftRightMargins;
    return state == 1 || state == 2 || state == 3;
}

}  // namespace

bool DrawsIndexedColours(const std::string& version) {
    // xterm names itself "XTerm(patch)"; every build of it in use draws 256.
    return std::string_view(version).starts_with("XTerm(");
}

TerminalDecisions DecideTerminal(const TerminalFacts& facts) {
    TerminalDecisions decisions;
    decisions.multiplexer = DecideMultiplexer(facts);
    decisions.repeat = DecideRepeat(facts, decisions.multiplexer);
    decisions.colours = DecideColours(facts, decisions.multiplexer);
    decisions.images = DecideImages(facts, decisions.multiplexer);
    decisions.leftRightMargins = DecideMargins(facts);
    return decisions;
}

}  // namespace term
