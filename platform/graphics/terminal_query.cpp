/*
 * Sends one string of queries and turns the answers into a set of abilities. AskTerminal writes
 * the queries, then polls the input until the primary attributes arrive or the deadline passes.
 * AbilitiesFromReplies judges whatever came by then, so a silent terminal yields no sixel and no
 * sizes. QueryTerminalAbilities keeps the first result in a static.
 */
#include "terminal_query.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "term/terminal_session.h"
#include "terminal_input.h"

namespace {

// Sixel geometry (XTSMGRAPHICS), the text area in pixels, Secondary then
// Primary Device Attributes: terminals answer in order, so the primary
// answer comes last.
constexpr char kQuestion[] = "\x1b[?2;1;0S\x1b[14t\x1b[>c\x1b[c";
constexpr auto kLongestWait = std::chrono::milliseconds(500);
constexpr int kSixelAttribute = 4;
constexpr int kTmuxTerminalType = 84;

bool TmuxEnvironment() {
    const char* tmux = std::getenv("TMUX");
    return tmux && *tmux;
}

TerminalAbilities AskTerminal() {
    if (!term::Active()) return AbilitiesFromReplies({}, TmuxEnvironment());
    term::Write(kQuestion);
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (!terminal_input::Replies().primaryAttributes) {
        // Worked out anew on each pass, as Poll can return before its time is up.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        terminal_input::Poll(static_cast<int>(left.count()));
    }
    return AbilitiesFromReplies(terminal_input::Replies(), TmuxEnvironment());
}

}  // namespace

TerminalAbilities AbilitiesFromReplies(const TTerminalReplies& replies, bool tmux_environment) {
    TerminalAbilities abilities;
    // Either sign is enough: the terminal may answer 84 where TMUX is not in the environment.
    abilities.inside_tmux =
        tmux_environment || (replies.secondaryAttributes && !replies.secondaryAttributes->empty() &&
                             replies.secondaryAttributes->front() == kTmuxTerminalType);
    if (replies.primaryAttributes) {
        // Attributes of 62, 4, 22 give sixel; 4, 6 do not, since there the 4 is the class.
        const auto& attributes = *replies.primaryAttributes;
        // The first value is the terminal's class, the rest its features.
        abilities.sixel = !abilities.inside_tmux && attributes.size() > 1 &&
                          std::find(attributes.begin() + 1, attributes.end(), kSixelAttribute) !=
                              attributes.end();
    }
    abilities.sixel_geometry = replies.sixelGeometry;
    abilities.pixel_size = replies.pixelSize;
    return abilities;
}

const TerminalAbilities& QueryTerminalAbilities() {
    // A first call made before the session is active fixes the result without answers for the rest
    // of the run.
    static const TerminalAbilities abilities = AskTerminal();
    return abilities;
}
