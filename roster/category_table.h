// The one design of the two category tables, MODCATTABLE and PROCATTABLE:
// the same window (21 x 74, the category-type line on row 4, manufacturer,
// model, railroad marks and road number on rows 7-16) and the same range
// table over ROSTER.DAT, differing only in their title, their browse key and
// the four fields the page rows show (the model's or the prototype's).
#pragma once

#include "records/files.h"
#include "roster/roster_table.h"
#include "screen/window.h"

namespace roster {

struct CategoryTable {
    screen::Chars title;
    int title_col = 1;
    records::Key key{};
    // The fields shown: manufacturer, model, railroad marks, road number.
    screen::Var manufacturer, model, road, number;
    int* row = nullptr;  // the page rows' repeat index
};

// The window and definition of one category table, made once and kept
// where they are until the program ends.
struct CategoryTableDef {
    explicit CategoryTableDef(const CategoryTable& t);
    CategoryTableDef(const CategoryTableDef&) = delete;
    CategoryTableDef& operator=(const CategoryTableDef&) = delete;

    screen::Window window;
    RosterTableDef def;
};

}  // namespace roster
