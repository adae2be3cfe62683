/*
 * Reads bytes from the terminal, turns them into driver events and lets the caller sleep until
 * there is something to do. Wait fills bytes_ with one read, Took records its length and time, and
 * Next feeds those bytes to decoder_ and hands out one event per call. Bytes still undecoded when
 * a new read is due go through the decoder into early_ first, and Next empties early_ before
 * anything else, so events keep their order. Wait does not look at early_: call Next until it
 * returns false before waiting, or queued events sit there meanwhile.
 */
#include "term/input_pump.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

#include "term/terminal_session.h"

namespace term {

// Runs on the monotonic clock, so a change of the system time cannot stretch or cut a wait.
// Fractions are dropped: 2 s and 345678901 ns give 2345.
int64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void InputPump::Configure(InputDecoder::TCharset charset, InputDecoder::TCharacterMap map) {
    decoder_.Recode(charset, map);
}

bool InputPump::Next(TDriverEvent& event) {
    if (!early_.empty()) {
        event = early_.front();
        early_.pop_front();
        return true;
    }
    if (decoder_.Next(event)) return true;
    // Byte by byte, so that the decoder's queue never overflows.
    while (begin_ < end_) {
        // Stamped with the time of the read, not of the decoding, so a slow caller does not make
        // the gaps between bytes look longer.
        decoder_.Feed(bytes_[begin_++], readAtMs_);
        if (decoder_.Next(event)) return true;
    }
    // The clock matters only to a sequence begun and not ended.
    if (decoder_.Deadline()) decoder_.Tick(MonotonicMs());
    return decoder_.Next(event);
}

void InputPump::DecodeAll() {
    TDriverEvent event;
    while (decoder_.Next(event)) early_.push_back(event);
    while (begin_ < end_) {
        decoder_.Feed(bytes_[begin_++], readAtMs_);
        while (decoder_.Next(event)) early_.push_back(event);
    }
}

InputPump::Woken InputPump::Wait(int64_t timeoutMs, bool watchWake) {
    Woken woken;
    // The usual wait, for the next key: in read() itself.
    if (timeoutMs < 0 && watchWake && !ended_ && InputFd() >= 0 && !decoder_.Deadline()) {
        for (;;) {
            DecodeAll();
            begin_ = end_ = 0;
            const ReadResult got = ReadUntilWoken(bytes_, sizeof bytes_);
            if (got.woken) {
                woken.wake = true;
                return woken;
            }
            if (got.count > 0) {
                Took(static_cast<size_t>(got.count));
                woken.input = true;
                return woken;
            }
            if (got.count < 0 && got.error == EINTR) continue;
            if (got.count < 0 && got.error == EAGAIN) break;  // in poll() below
            // A count of 0 or another error is taken as the end of input; until Discard, Wait then
            // leaves the input descriptor out of poll.
            ended_ = true;
            return woken;
        }
    }
    // The clock is read only where a wait has an end later than now.
    const bool timed = timeoutMs > 0;
    const int64_t start = timed ? MonotonicMs() : 0;
    for (;;) {
        const std::optional<int64_t> due = decoder_.Deadline();
        const int64_t now = timed || due ? MonotonicMs() : 0;
        int64_t wait = timeoutMs == 0 ? 0
                       : timed        ? std::max<int64_t>(start + timeoutMs - now, 0)
                                      : -1;
        // An unfinished sequence cuts the wait short: with 500 ms asked for, 120 gone and 50 left
        // until the deadline, poll gets 50, not 380. Wait then returns with neither flag set, and
        // the next call of Next runs Tick.
        if (due) {
            const int64_t untilDue = std::max<int64_t>(*due - now, 0);
            wait = wait < 0 ? untilDue : std::min(wait, untilDue);
        }
        // poll skips a negative descriptor, so slot 0 keeps its place when the wake is not
        // watched.
        pollfd fds[2] = {{watchWake ? WakeFd() : -1, POLLIN, 0}, {InputFd(), POLLIN, 0}};
        const nfds_t count = ended_ || InputFd() < 0 ? 1 : 2;
        const int ready = poll(fds, count, static_cast<int>(std::min<int64_t>(wait, INT_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return woken;
        woken.wake = (fds[0].revents & POLLIN) != 0;
        // Any flag counts, not just POLLIN: after a hang-up the read has to run to find the end.
        if (count == 2 && fds[1].revents != 0) {
            if (fds[1].revents & POLLNVAL)
                ended_ = true;
            else if (!ReadInput())
                continue;  // interrupted: wait again
            woken.input = end_ > begin_;
        }
        return woken;
    }
}

// False when the read was interrupted and nothing came.
bool InputPump::ReadInput() {
    // Bytes still unread are decoded at the time they came, before new ones.
    DecodeAll();
    begin_ = end_ = 0;
    const ssize_t count = read(InputFd(), bytes_, sizeof bytes_);
    if (count > 0) {
        Took(static_cast<size_t>(count));
        return true;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    ended_ = true;
    return true;
}

void InputPump::Took(size_t count) {
    end_ = count;
    readAtMs_ = MonotonicMs();
    // A read that fills the buffer may have left more waiting, so only a shorter one counts as
    // drained.
    drained_ = end_ < sizeof bytes_;
}

// Clearing ended_ lets Wait watch the input again after an end was seen.
void InputPump::Discard() {
    early_.clear();
    decoder_.Forget();
    begin_ = end_ = 0;
    ended_ = false;
    drained_ = false;
}

InputPump& Input() {
    static InputPump pump;
    return pump;
}

}  // namespace term
