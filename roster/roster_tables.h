// The definitions behind the eight roster tables: MODROADTABLE() is
// run_roster_table(modroad_table()), and so on. Built on first use, they live
// until the program ends.
#pragma once

#include "roster/roster_table.h"
#include "screen/window.h"

namespace roster {

// The display fields of the roster table windows.
inline constexpr screen::DisplayId LOCATOR_TEXT{1};
inline constexpr screen::DisplayId CATEGORY_LINE{1};
inline constexpr screen::DisplayId COL_1{11};  // the page row's columns, left to right
inline constexpr screen::DisplayId COL_2{12};
inline constexpr screen::DisplayId COL_3{13};
inline constexpr screen::DisplayId COL_4{14};

// By model railroad and number, by prototype railroad and number.
const RosterTableDef& modroad_table();
const RosterTableDef& proroad_table();
// The STANDARD tables: by model railroad, by category-type.
const RosterTableDef& standardname_table();
const RosterTableDef& standardcat_table();
// By scale, by model manufacturer.
const RosterTableDef& modelscale_table();
const RosterTableDef& modmfgr_table();
// One category-type, by model or by prototype manufacturer, railroad and number.
const RosterTableDef& modcat_table();
const RosterTableDef& procat_table();

}  // namespace roster
