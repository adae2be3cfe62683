// What the terminal can show, asked once a run: the sixel geometry, the
// text area's size in pixels and a Primary Device Attributes request go out
// together, and the attributes' answer (which every terminal gives) ends the
// wait, which lasts half a second at most.
#pragma once

#include <optional>
#include <utility>

#include "term/input_decoder.h"

struct TerminalAbilities {
    bool sixel = false;
    bool inside_tmux = false;
    std::optional<std::pair<int, int>> sixel_geometry;
    std::optional<std::pair<int, int>> pixel_size;  // width and height, when answered
};

// From the answers: sixel when the attributes hold a 4, never inside tmux
// (TMUX set, or its Secondary Attributes answer 84), which draws cells.
TerminalAbilities AbilitiesFromReplies(const TTerminalReplies& replies, bool tmux_environment);

// Asks the terminal the first time; later calls give the same answer. The
// terminal session must be active for an answer to be read.
const TerminalAbilities& QueryTerminalAbilities();
