// The category windows ASKMODTYPE and ASKPROTYPE: a small see-through
// window that stays on the screen while the user alternates between the
// category-type lookup table (CATTABLE as a pick list, opened at the
// category-type chosen last) and the category table of the chosen
// category-type. Esc in the category table brings the lookup table back;
// Esc or Ctrl+Esc in the lookup table leaves the window. The category-type
// chosen last stays in ROS:CATEGORY.
#pragma once

#include "kit/pick.h"
#include "screen/window.h"

namespace roster {

// The window at screen row 11 and column col.
screen::Window category_window(int col);

void run_category_window(const screen::Window& window, kit::Procedure table);

}  // namespace roster
