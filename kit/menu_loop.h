// The key loop of every menu window: two leading placeholders, then the menu.
//
// run_menu() opens the window, hides the cursor and blanks the menu variable
// (so the first item is highlighted), then accepts until the user leaves:
// Esc in the menu or Ctrl+Esc returns; Enter chooses an item and F10 chooses
// the highlighted one; a choice calls calls[choice - 1] and the menu comes
// back with the highlight on the item just chosen. The window must have
// fields 1 and 2 placeholders and field 3 the menu bound to `choice`, as
// menu_fields() gives them. before_accept, when given, runs before every
// accept (the main menu shows today's date there). help, when given, is
// called for F1: the current field is stored first, REQUEST is kept around
// the call and the same field is selected again, so the highlight stays
// where F1 was pressed.
#pragma once

#include <span>
#include <vector>

#include "kit/key_loop.h"
#include "screen/window.h"
#include "values/text.h"

namespace kit {

// The fields of a menu window, all at (row, col): the two placeholders and
// the menu bound to choice. Its MenuItems follow.
std::vector<screen::Item> menu_fields(int row, int col, values::Text<32>& choice);

void run_menu(const screen::Window& window, values::Text<32>& choice, std::span<const Procedure> calls,
              Procedure before_accept = nullptr, Procedure help = nullptr);

}  // namespace kit
