// Writing to a device or pipe that may stop taking bytes, without letting it
// hold up or kill the program.
#pragma once

#include <chrono>
#include <string_view>

// Writes all of bytes to fd, retrying short writes and interrupted calls.
// On a non-blocking fd it waits for room, but fails once no byte has gone
// through for stallLimit. A reader that has gone away is a failed write,
// never a SIGPIPE. True when every byte was written.
bool WriteAllWithin(int fd, std::string_view bytes, std::chrono::milliseconds stallLimit);
