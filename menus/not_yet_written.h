// The procedures the menus offer whose code is not written yet. Each one
// returns at once, so choosing it brings the menu straight back with the
// item still highlighted.
//
// To connect one: delete it here, include the header that declares the real
// procedure in the menu that calls it, and drop the `not_yet::` prefix in
// that menu's list of choices.
#pragma once

namespace menus::not_yet {

inline void ROSTERLISTS() {}   // the DELUXE print menu (main menu, choice 5)

}  // namespace menus::not_yet
