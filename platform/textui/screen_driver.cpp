/*
 * Reads the monotonic clock, which setting the date leaves alone.
 */
#include "screen_driver.h"

#include <time.h>

// Part milliseconds are dropped: 2 s and 5999999 ns give 2005.
int64_t TScreenDriver::ClockMs() const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
