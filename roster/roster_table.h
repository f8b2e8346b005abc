// The roster tables: scrolling tables over ROSTER.DAT (tables/engine/scroll_table.h)
// with what every roster table adds to a lookup table, each through one of
// the table's policies: the numbering an AddPolicy, F3 and the locator a
// KeyFilter, the whole roster or one category-type a Range.
//
// - Record numbering: Ins (or an empty table) gives the new record the
//   highest ROS:RECORDNUMBER in ROS:AUTONUMBER order plus 1, 1 in an empty
//   file, before the form is called with REQUEST 1. When the highest number
//   is already 99999 the table beeps and the form is not opened.
// - F3 on a row adds a copy: the add form opens as after Ins, with every
//   field and the notes of the highlighted record in the buffer under the
//   new number (a category table's category-type included), so the user
//   changes what differs and saves a new record; the original is untouched.
// - A table over the whole roster has a locator: the user types the start of
//   the browse key's first field (a text) and the table jumps to the first
//   record at or after it. Characters build the locator text up to the
//   field's length, Backspace
//   takes the last one off, any other key blanks it before it acts. After
//   every key the table waits until another key is waiting or half a second
//   has passed (screen::idle between looks). After a character or
//   Backspace, a waiting character or Backspace is taken first, so a burst
//   of typing positions the file once. Any other key (Ins, Enter, Del, the
//   moves) acts once, when the pause ends or as soon as another key is
//   waiting, and always before that key is read: the key typed after Ins
//   goes to the add form.
//   Before positioning, the key's other fields are set to their lowest
//   values, so the search starts at the typed text whatever row was
//   highlighted; typed past the last record it shows the last page with the
//   last record highlighted. The locator never filters: the table still
//   shows the whole roster in key order.
// - A category table (category_range): it lists only the records whose
//   ROS:CATEGORY has the key value of the category-type in ROS:CATEGORY when
//   it is called; the first and last records of the category-type act as the
//   ends of the file, a fill reads at most one record beyond them, and a new
//   record gets that category-type. Before every key ROS:CATEGORY holds the
//   category-type again and the category line shows it. An empty
//   category-type waits for one key: Esc (or Ctrl+Esc) leaves, any other key
//   opens the add form, and the table is left when the form adds nothing.
#pragma once

#include <cstdint>

#include "screen/window.h"
#include "tables/engine/scroll_table.h"

namespace roster {

struct RosterTableDef {
    tables::TableDef table{};
    screen::DisplayId locator{};  // the display field that shows what was typed (tables over the whole roster)
    bool category_range = false;
    screen::DisplayId category{};  // category tables: the category-type line
};

// The field the locator of a table over the whole roster types into: the
// browse key's first field in the roster buffer. Throws std::logic_error
// when that is not a text or the window lacks the locator line.
screen::Var locator_field(const RosterTableDef& def);

// One call of a roster table.
void run_roster_table(const RosterTableDef& def);

// The highest ROS:RECORDNUMBER in `file` plus 1 (1 when the file has no
// records); 0 when the highest record cannot be read. Leaves the file's
// current order on ROS:AUTONUMBER and the buffer holding what it read.
std::int64_t next_record_number(records::RecordFile& file);

// The largest record number the 5-digit field holds.
inline constexpr std::int64_t LAST_RECORD_NUMBER = 99999;

}  // namespace roster
