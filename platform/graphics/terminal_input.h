// What the terminal sends while the graphics screen runs: keys for the
// keyboard, answers for the capability question. Reads standard input only
// while the terminal session is active.
#pragma once

#include <cstdint>

#include "reply_splitter.h"

namespace terminal_input {

// Reads what has come, waiting at most timeout_ms for the first byte.
// False once the terminal has hung up or cannot be read.
bool Poll(int timeout_ms);
bool HasKey();
// The oldest key byte; call only when HasKey().
uint8_t TakeKey();
// A lone Escape (or other start of an answer) seen by the previous check
// and still not completed is a key after all.
void SettleStalePrefix();
const TerminalReplies& Replies();
// Forgets keys and partial input, at the end of the session.
void Reset();

}  // namespace terminal_input
