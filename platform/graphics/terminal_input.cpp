/*
 * Turns the input pump's key events into a queue of single bytes, and the session's resize and
 * continue wakes into a redraw flag, both held in one static state. Poll fills them; HasKey,
 * TakeKey and TakeRedraw look only at that state, so a caller polls first. Reset clears both.
 */
#include "terminal_input.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "term/input_pump.h"
#include "term/terminal_session.h"

namespace terminal_input {
namespace {

struct InputState {
    std::deque<uint8_t> keys;
    bool redraw = false;
};

InputState& State() {
    static InputState state;
    return state;
}

void TakeEvents(InputState& state) {
    TDriverEvent event;
    while (term::Input().Next(event)) {
        if (event.kind != TDriverEventKind::Key) continue;
        const auto character = static_cast<uint8_t>(event.keyCode & 0xFF);
        if (character != 0) {
            state.keys.push_back(character);
        } else {
            // A key code of 0x4800 becomes 0 and then 0x48, so a caller that takes a 0 must take
            // one more byte.
            state.keys.push_back(0);
            state.keys.push_back(static_cast<uint8_t>(event.keyCode >> 8));
        }
    }
}

}  // namespace

bool Poll(int timeout_ms) {
    if (!term::Active()) return false;
    auto& state = State();
    term::InputPump& input = term::Input();
    const int64_t start = term::MonotonicMs();
    for (bool waited = false;; waited = true) {
        TakeEvents(state);
        if (!state.keys.empty() || state.redraw) return true;
        if (input.Ended()) return false;
        const int64_t left = std::max<int64_t>(start + timeout_ms - term::MonotonicMs(), 0);
        // With a timeout of 0, waited still allows one Wait(0) and a second look at the events.
        // Running out of time returns true with nothing queued.
        if (left == 0 && waited) return true;
        if (input.Wait(left).wake) {
            const term::Wake wake = term::TakeWake();
            if (wake.continued || wake.resized) state.redraw = true;
        }
    }
}

bool HasKey() {
    return !State().keys.empty();
}

uint8_t TakeKey() {
    auto& keys = State().keys;
    const uint8_t key = keys.front();
    keys.pop_front();
    return key;
}

bool TakeRedraw() {
    return std::exchange(State().redraw, false);
}

void Reset() {
    State() = InputState{};
}

}  // namespace terminal_input
