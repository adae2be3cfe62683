// The terminal while the graphics screen runs: keys unechoed and unbuffered,
// the picture on the alternate screen. End() puts everything back as it was
// found, and so does SIGTERM, SIGHUP or SIGINT before the signal ends the
// program as it would have.
#pragma once

#include <string_view>

namespace terminal_session {

// Saves the modes of standard input and switches it to non-canonical,
// unechoed input; Ctrl-Z, Ctrl-\ and Ctrl-S become plain keys. False when
// standard input is not a terminal. Does nothing when already begun.
bool Begin();
bool Active();

// Switches standard output to the alternate screen with the cursor hidden,
// or back to the normal screen with the cursor shown.
void SetAlternateScreen(bool on);

// Leaves the alternate screen, discards every byte typed or answered that
// is still unread, and restores the saved modes and signal handlers.
void End();

// Writes all of the bytes to standard output.
void Write(std::string_view bytes);

}  // namespace terminal_session
