// Putting the terminal back from wherever the program ends: at the end of
// the session, at exit() and from a signal handler.
//
// What is put back is kept in static storage that a signal handler reaches
// without allocating: the terminal's modes as they were before the session
// and the bytes that undo the session's own modes (alternate screen,
// keypad, cursor). Once armed, put_back() writes the bytes and sets the
// modes back, once. The handlers take every signal whose default action
// ends the process and that nobody else has taken (one started ignored, as
// under nohup, stays ignored): they put the terminal back, give the signal
// back to its former action and raise it again, so that it takes its
// course. One terminal is put back at a time.
#pragma once

#include <string_view>
#include <termios.h>

namespace platform::terminal_restore {

// Remembers the terminal behind tty_fd with its modes as they are now, and
// out_fd for the bytes; true when the terminal has modes to put back.
bool save(int tty_fd, int out_fd);
// The modes save() found; only after it returned true.
const termios& saved_modes();
// The bytes that undo the session's modes (the first 512 are kept); may be
// changed while armed.
void set_bytes(std::string_view bytes);
void arm();
// Writes the bytes and sets the modes back, when armed; disarms.
// Async-signal-safe.
void put_back();
// Disarms without writing, sets the saved modes back and forgets them.
void forget();

void install_handlers();
// Gives each signal the handlers took back to its former action.
void remove_handlers();

}  // namespace platform::terminal_restore
