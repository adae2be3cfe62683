// The keys typed while the graphics screen runs, from the terminal layer's
// input pump, as the PC's BIOS gives them (a character, or 0 and a scan
// code). Reads only while the terminal session is active.
#pragma once

#include <cstdint>

namespace terminal_input {

// Reads what has come, waiting at most timeout_ms for a key or a reason
// to draw again. False once the terminal has hung up or cannot be read.
bool Poll(int timeout_ms);
bool HasKey();
// The oldest key byte; call only when HasKey().
uint8_t TakeKey();
// True once after the terminal was given back and taken again (a stop and
// a continue) or resized: what it shows must be drawn again.
bool TakeRedraw();
// Forgets the keys not taken, at the end of the session (the terminal
// layer forgets the partial input).
void Reset();

}  // namespace terminal_input
