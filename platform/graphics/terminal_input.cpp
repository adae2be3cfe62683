#include "terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "terminal_session.h"

namespace terminal_input {
namespace {

struct InputState {
    ReplySplitter splitter;
    std::deque<uint8_t> keys;
    bool prefix_seen_before = false;
};

InputState& State() {
    static InputState state;
    return state;
}

}  // namespace

bool Poll(int timeout_ms) {
    if (!terminal_session::Active()) return false;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = ::poll(&input, 1, timeout_ms);
    while (ready > 0) {
        if (!(input.revents & POLLIN)) return false;  // hung up or failed
        uint8_t buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        State().splitter.Feed({buffer, static_cast<size_t>(got)}, State().keys);
        ready = ::poll(&input, 1, 0);
    }
    return ready == 0 || errno == EINTR;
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

void SettleStalePrefix() {
    auto& state = State();
    if (!state.splitter.HasPending()) {
        state.prefix_seen_before = false;
        return;
    }
    if (state.prefix_seen_before) {
        state.splitter.ReleasePending(state.keys);
        state.prefix_seen_before = false;
    } else {
        state.prefix_seen_before = true;
    }
}

const TerminalReplies& Replies() {
    return State().splitter.Replies();
}

void Reset() {
    auto& state = State();
    state.keys.clear();
    state.splitter.ReleasePending(state.keys);
    state.keys.clear();
    state.prefix_seen_before = false;
}

}  // namespace terminal_input
