// The terminal of the program: a real terminal, spoken to through its
// description in the terminfo database of ncursesw.
//
// present() draws the display at the top left of the terminal, sending only
// the cells that changed since the last call (FrameRenderer), areas that
// moved() moved by the terminal's own scrolling, then places and shapes the
// cursor (the terminal's cursor-style sequence where it has one: a blinking
// underline, a blinking bar for the half-height block, a blinking block for
// the tall one). The bytes of one present() leave in one write. Keys are
// read as raw bytes and decoded by KeyDecoder; a typed character that code
// page 437 lacks rings the bell. key_waiting() does not wait, but for
// telling a lone Esc from a sequence. NumLock is a flag only.
//
// A terminal smaller than 80 x 25 shows a one-line request to enlarge it;
// until it is enlarged nothing else is drawn and keys typed are dropped,
// but Esc, F12 and Ctrl+C, which make the terminal report keys::QUIT. A
// terminal that is gone (its input ends or fails) reports
// keys::TERMINAL_LOST. Either report stays: every later read_key() and
// key_waiting() gives it again; what ends the program is the caller's. A
// resize redraws the whole display.
//
// The terminal is put back as it was (screen, modes, the user's own cursor
// shape) by end(), by the destructor, by restore_terminal(), at exit(), and
// on every signal whose default action ends the process and that nobody
// else has taken (the signal then takes its course: terminal_restore.h).
// One NcursesTerminal may be open at a time.
#pragma once

#include "platform/terminal.h"

#include <memory>
#include <string>

namespace platform {

class NcursesTerminal : public Terminal {
public:
    // On the process's own terminal (standard input and output, $TERM).
    NcursesTerminal();
    // On the terminal behind in_fd and out_fd, of type term_type ($TERM when
    // null). The descriptors stay the caller's.
    NcursesTerminal(int in_fd, int out_fd, const char* term_type);
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    // False when the terminal could not be set up (the descriptors are not a
    // terminal, its type is unknown); error() says why. Such a terminal
    // draws nothing and read_key() returns Ctrl+Esc.
    bool ok() const;
    const std::string& error() const;

    void present(const Cells& cells, const Cursor& cursor) override;
    void moved(const AreaMove& move) override;
    int read_key() override;
    int key_waiting() override;
    void idle(int hundredths) override;

    // Puts the terminal back now; later calls do nothing.
    void end();

    // The writes and bytes sent to the terminal so far.
    struct OutputCounts {
        long writes = 0;
        long bytes = 0;
    };
    OutputCounts output_counts() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Puts back the terminal of the open NcursesTerminal, if any; for ways out
// of the program that do not pass the terminal's destructor.
void restore_terminal();

// The ncurses library the process runs with, as it names itself
// ("ncurses 6.4.20221231"); needs no terminal.
std::string curses_library_version();

}  // namespace platform
