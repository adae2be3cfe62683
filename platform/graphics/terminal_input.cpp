#include "terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <optional>
#include <utility>

#include "term/locale_choice.h"
#include "term/terminal_session.h"

namespace terminal_input {
namespace {

struct InputState {
    TInputDecoder decoder{TInputDecoder::TCharset::Utf8, nullptr};
    std::deque<uint8_t> keys;
    bool redraw = false;
    bool started = false;
};

InputState& State() {
    static InputState state;
    return state;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TakeEvents(InputState& state) {
    TDriverEvent event;
    while (state.decoder.Next(event)) {
        if (event.kind != TDriverEventKind::Key) continue;
        const auto character = static_cast<uint8_t>(event.keyCode & 0xFF);
        if (character != 0) {
            state.keys.push_back(character);
        } else {
            state.keys.push_back(0);
            state.keys.push_back(static_cast<uint8_t>(event.keyCode >> 8));
        }
    }
}

}  // namespace

bool Poll(int timeout_ms) {
    if (!term::Active()) return false;
    auto& state = State();
    if (!state.started) {
        const bool utf8 = term::TerminalCharset() == term::Charset::kUtf8;
        state.decoder = TInputDecoder(
            utf8 ? TInputDecoder::TCharset::Utf8 : TInputDecoder::TCharset::EightBitMeta, nullptr);
        state.started = true;
    }
    const int64_t deadline = NowMs() + std::max(timeout_ms, 0);
    bool read_something = false;
    for (;;) {
        const int64_t now = NowMs();
        state.decoder.Tick(now);
        TakeEvents(state);
        int64_t wait = state.keys.empty() && !read_something ? deadline - now : 0;
        if (std::optional<int64_t> due = state.decoder.Deadline())
            wait = std::min(wait, *due - now);
        pollfd fds[2] = {{term::InputFd(), POLLIN, 0}, {term::WakeFd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(std::max<int64_t>(wait, 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        if (ready == 0) {
            // A lone Escape has waited its time, and there is time left.
            if (state.decoder.Deadline() && !read_something && NowMs() < deadline) continue;
            break;
        }
        if (fds[1].revents & POLLIN) {
            const term::Wake wake = term::TakeWake();
            if (wake.continued || wake.resized) state.redraw = true;
        }
        if (fds[0].revents & POLLIN) {
            uint8_t buffer[256];
            const ssize_t got = ::read(term::InputFd(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            for (ssize_t i = 0; i < got; ++i) state.decoder.Feed(buffer[i], NowMs());
            read_something = true;
        } else if (fds[0].revents != 0) {
            return false;  // hung up or failed
        }
    }
    state.decoder.Tick(NowMs());
    TakeEvents(state);
    return true;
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

const TTerminalReplies& Replies() {
    return State().decoder.Replies();
}

void Reset() {
    State() = InputState{};
}

}  // namespace terminal_input
