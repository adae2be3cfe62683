// The process's hold on its terminal, shared by the title screen and the
// desktop: raw mode and its exact undo, the modes switched on as a stack
// that is undone in reverse, and the signals that must give the terminal
// back.
//
// Every signal whose default action ends the process puts the terminal back
// first (the saved modes, every mode's undo string) and then ends the
// process as it would have: the requests with the default action, the
// crashes with the handler that was there before (the default, or a
// sanitizer's). The handlers run with every signal blocked and on a stack
// of their own, so that neither a second signal nor a stack overflow cuts
// the restoring short. SIGTSTP gives the terminal back and stops; on
// SIGCONT the terminal is taken again (the modes found then become the ones
// to restore) and the wake descriptor says so, for a redraw of everything.
// SIGWINCH wakes it too. exit() without End() puts the terminal back.
// A signal ignored when the session began stays ignored.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string_view>

namespace term {

// The modes of a session: no echo, no line editing, no keyboard signals
// (Ctrl-C, Ctrl-Z and Ctrl-\ are keys), no flow control, every input byte
// as it came (8 bits, CR not turned into LF); output processing kept.
termios RawModes(const termios& saved);

// Takes the terminal of outputFd over: saves its modes, switches them to
// raw and installs the handlers; keys are read from inputFd. False when
// outputFd is not a terminal. Does nothing when a session is active.
bool Begin(int inputFd, int outputFd);
bool Active();
int InputFd();
int OutputFd();

// Writes `on` and keeps `off` for the end; the modes are undone in reverse
// order. Each string is at most kModeCapacity bytes, at most kMaxModes
// modes are kept. A mode that cannot be kept (a longer string, one mode too
// many) is not switched on and false is returned; it still counts for the
// pops, so that each pop undoes the mode of its own push.
constexpr size_t kModeCapacity = 160;
constexpr size_t kMaxModes = 6;
bool PushMode(std::string_view on, std::string_view off);
// Undoes the mode pushed last.
void PopMode();

// Undoes every mode, discards what was typed and not read (in the input
// pump too, keeping the terminal's answers), puts the saved
// modes back and the handlers that were there before. Safe to call twice.
void End();

// Writes every byte to the terminal.
void Write(std::string_view bytes);

// Readable when a resize or a continue came; TakeWake empties it.
struct Wake {
    bool resized = false;
    bool continued = false;  // the terminal was given back and taken again
};
int WakeFd();
Wake TakeWake();

// A wait without end for the input: reads it into buffer in read() itself
// (cheaper than poll() and a read), until bytes come or a wake does. count
// > 0: the bytes; woken: a wake came first, nothing read (TakeWake tells
// which); count 0 otherwise: the input ended; count -1: errno's error,
// EAGAIN where the input does not block or there is no session, for a
// wait in poll() instead.
struct ReadResult {
    ssize_t count = 0;
    int error = 0;
    bool woken = false;
};
ReadResult ReadUntilWoken(void* buffer, size_t size);

}  // namespace term
