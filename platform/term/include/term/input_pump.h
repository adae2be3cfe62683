// The one reader of the terminal's input, for the title screen and the
// desktop alike: it waits for the input and the session's wake descriptor,
// stamps what it reads with the time it came, feeds the decoder, and keeps
// the decoder's deadline for a lone Esc. Keys decoded while the terminal's
// answers were awaited are kept, in order, for whoever reads keys next.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>

#include "term/input_decoder.h"

namespace term {

// Milliseconds of the monotonic clock, the only clock the input uses.
int64_t MonotonicMs();

class InputPump {
  public:
    // What ended a wait; none of them when its time ran out.
    struct Woken {
        bool input = false;  // bytes were read
        bool wake = false;   // the wake descriptor is readable: see TakeWake
    };

    // How characters are decoded from now on: by whoever reads the keys.
    void Configure(InputDecoder::TCharset charset, InputDecoder::TCharacterMap map);

    // Takes the oldest event that has come, letting time pass for a lone Esc.
    bool Next(TDriverEvent& event);

    // Waits at most timeoutMs (negative: without limit) for input or a wake,
    // less while a lone Esc waits to be told from a sequence. Once the input
    // has ended only the wake descriptor is waited for; without watchWake
    // not even that, so that a wake can be left for later.
    Woken Wait(int64_t timeoutMs, bool watchWake = true);

    // Decodes everything read so far, keeping the events for Next.
    void DecodeAll();

    // True once the input ended (end of file, hang-up, a read error).
    bool Ended() const { return ended_; }

    // True once after a read that took less than it had room for: all that
    // had come then. A look for more at once would find what came since,
    // which the next wait finds as well.
    bool TakeDrained() { return std::exchange(drained_, false); }
    const TerminalReplies& Replies() const { return decoder_.Replies(); }

    // Forgets what was read and not taken, keeping the answers; the input
    // may be read again (a new session).
    void Discard();

  private:
    bool ReadInput();
    // count bytes read into bytes_, now.
    void Took(size_t count);

    InputDecoder decoder_;
    std::deque<TDriverEvent> early_;  // decoded ahead, while answers were awaited
    uint8_t bytes_[256] = {};
    size_t begin_ = 0;
    size_t end_ = 0;
    int64_t readAtMs_ = 0;
    bool ended_ = false;
    bool drained_ = false;
};

// The pump of the session's input (term::InputFd()).
InputPump& Input();

}  // namespace term
