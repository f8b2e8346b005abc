// The terminal's description in the terminfo database (ncursesw), as the
// terminal session reads it, and what is known of terminal types beyond it.
//
// One description is loaded at a time; every lookup reads the loaded one.
// A string capability the terminal lacks is "".
#pragma once

#include <string>
#include <string_view>

#include "platform/frame_renderer.h"

namespace platform::terminfo {

// Loads the description of term_type for the terminal behind fd; false
// when the type is unknown, and then nothing is loaded.
bool load(const std::string& term_type, int fd);
// Lets the loaded description go; does nothing when none is loaded.
void unload();

// A string capability ("smcup"), "" when the terminal has none.
std::string capability(const char* name);
// A parameterised string with its two parameters filled in; "" on failure.
std::string format(const std::string& capability, int a, int b);
// What FrameRenderer draws with on a terminal of type term_type.
TerminalStrings renderer_strings(const std::string& term_type);

// The size of the terminal behind fd: the kernel's, else the description's
// lines and columns (0 where it has none).
void size(int fd, int& rows, int& cols);

// Whether a terminal of this type understands xterm's request for
// modified-key reports.
bool knows_modified_keys(std::string_view term_type);

// The ncurses library the process runs with, as it names itself.
std::string library_version();

}  // namespace platform::terminfo
