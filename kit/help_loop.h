// The key loop of every help window: a leading placeholder, the pause and a
// closing placeholder.
//
// run_help() opens the window, hides the cursor, shows its fields and waits
// at the pause. Esc, Enter, F10 and Ctrl+Esc close the window (Enter and F10
// set REQUEST to DONE first); Up waits again; every other key beeps and waits
// again. When on_f1 is given, F1 pressed at the pause calls it, keeping
// REQUEST around the call, and waits at the pause again; the F1 that opened
// the window does not.
#pragma once

#include <vector>

#include "kit/key_loop.h"
#include "kit/window_parts.h"
#include "screen/window.h"

namespace kit {

// The colours every help window shares: white on black inside, the border
// in white on red, the pause band and its prompt in yellow on red.
inline constexpr screen::Attr HELP_BODY = screen::on(screen::WHITE, screen::BLACK);
inline constexpr screen::Attr HELP_BORDER = screen::on(screen::WHITE, screen::RED);
inline constexpr screen::Attr HELP_PAUSE = screen::on(screen::YELLOW, screen::RED);

// The fields of a help window, in this order: field 1 a placeholder, field 2
// the pause showing prompt at (row, col) on a band over `band` of its row,
// field 3 a placeholder.
std::vector<screen::Item> help_pause(int row, Cols band, int col, screen::Chars prompt);

void run_help(const screen::Window& window, Procedure on_f1 = nullptr);

}  // namespace kit
