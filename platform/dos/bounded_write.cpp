/*
 * Writes a buffer in a loop, waiting in poll when the descriptor is full. Each accepted piece
 * moves the deadline forward, so stallLimit bounds the silence between pieces and not the whole
 * transfer.
 */
#include "bounded_write.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "write_signal_guard.h"

namespace {
using Clock = std::chrono::steady_clock;

// With 4000 ms left and a cap of 100 this gives 100; with 7 left, 7. Past the deadline it gives 0,
// because poll takes a negative timeout as no limit.
int MillisecondsUntil(Clock::time_point deadline, std::chrono::milliseconds cap) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), cap).count());
}
}  // namespace

bool WriteAllWithin(int fd, std::string_view bytes, std::chrono::milliseconds stallLimit) {
    TWriteSignalGuard noWriteSignals;
    const char* data = bytes.data();
    size_t left = bytes.size();
    auto deadline = Clock::now() + stallLimit;
    bool pollSaidReady = false;
    while (left > 0) {
        const ssize_t count = write(fd, data, left);
        if (count > 0) {
            data += count;
            left -= static_cast<size_t>(count);
            deadline = Clock::now() + stallLimit;
            pollSaidReady = false;
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        // A zero count is tested first, since write sets errno only when it returns -1.
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;

        if (Clock::now() >= deadline) return false;
        // Some devices (the parallel port among them) report room to poll
        // while refusing the write; pace the retries instead of spinning.
        if (pollSaidReady) {
            std::this_thread::sleep_for(std::chrono::milliseconds(
                MillisecondsUntil(deadline, std::chrono::milliseconds(10))));
        }
        pollfd wait{fd, POLLOUT, 0};
        const int ready =
            poll(&wait, 1, MillisecondsUntil(deadline, std::chrono::milliseconds(100)));
        // An error or hang-up also counts as ready; the next write then tells which failure it is.
        pollSaidReady = ready > 0;
    }
    return true;
}
