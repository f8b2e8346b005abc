/*
 * Supplies the default answers at a table's two leading placeholders, leaving on Esc or an
 * unusable table and otherwise moving on to the rows.
 */
#include "tables/engine/key_filter.h"

#include "screen/keys.h"
#include "screen/screen.h"
#include "tables/engine/scroll_table.h"

namespace tables {

namespace keys = screen::keys;

bool KeyFilter::field_one(TableView& t, int key) { return key == keys::ESC || !t.usable(); }

void KeyFilter::field_two(TableView&, int key) { screen::select_field(key == keys::ESC ? 1 : POINT_FIELD); }

}  // namespace tables
