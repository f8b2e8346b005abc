// The procedures the menus offer whose code is not written yet. Each one
// returns at once, so choosing it brings the menu straight back with the
// item still highlighted.
//
// To connect one: delete it here, include the header that declares the real
// procedure in the menu that calls it, and drop the `not_yet::` prefix in
// that menu's list of choices.
#pragma once

namespace menus::not_yet {

inline void STANDARDNAME() {}  // STANDARD roster by model railroad name
inline void STANDARDCAT() {}   // STANDARD roster by category-type

inline void ASKMODTYPE() {}    // DELUXE roster by model category-type
inline void MODROADTABLE() {}  // DELUXE roster by model railroad and number
inline void MODELSCALE() {}    // DELUXE roster by scale
inline void MODMFGRTABLE() {}  // DELUXE roster by model manufacturer
inline void ASKPROTYPE() {}    // DELUXE roster by prototype category-type
inline void PROROADTABLE() {}  // DELUXE roster by prototype railroad and number

}  // namespace menus::not_yet
