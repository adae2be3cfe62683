// What the terminal sends while the graphics screen runs, through the
// terminal layer's decoder: keys for the keyboard, as the PC's BIOS gives
// them (a character, or 0 and a scan code); answers for the capability
// question. Reads only while the terminal session is active.
#pragma once

#include <cstdint>

#include "term/input_decoder.h"

namespace terminal_input {

// Reads what has come, waiting at most timeout_ms for it (less while a
// lone Escape waits to be told from the start of a sequence). False once
// the terminal has hung up or cannot be read.
bool Poll(int timeout_ms);
bool HasKey();
// The oldest key byte; call only when HasKey().
uint8_t TakeKey();
// True once after the terminal was given back and taken again (a stop and
// a continue) or resized: what it shows must be drawn again.
bool TakeRedraw();
const TTerminalReplies& Replies();
// Forgets keys and partial input, at the end of the session.
void Reset();

}  // namespace terminal_input
