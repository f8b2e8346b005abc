/*
 * Lists the roster by the model's railroad reporting marks, eleven records to a page, with the
 * category and road number beside them. MODROADTABLE() passes the definition to
 * run_roster_table(); the definition supplies the key that orders the rows, the fields that fill
 * them and RECORDFORM as the form for a record.
 */
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "roster/roster_tables.h"
#include "roster/roster_window.h"

namespace roster {

using namespace screen;

namespace {

// One variable serves as both the Repeat's index and the table's row; giving either its own would
// let the highlighted line and the current record drift apart.
int modroad_row = 1;

// Paint and Point both start at column 4 and span 56 columns, 4 to 59, so the selection bar covers
// exactly the painted width. An added row would have to extend the paint, the Repeat and
// page_size, and would run past row 16 towards the key line on row 19.
const Window& modroad_window() {
    // clang-format off
    static const Window window{
        .height = 21, .width = 63, .colour = TEXT,
        .items = kit::items({
            table_frame(21, 63, {4, 17}),
            title(63, 16, "MODEL EQUIPMENT INFORMATION TABLE"),
            {
                Literal{.row = 3, .col = 3, .text = "Enter model railroad Reporting marks to look for..[", .colour = TEXT},
                Display{.row = 3, .col = 54, .id = LOCATOR_TEXT, .format = string_of(6), .colour = LOCATOR},
                Literal{.row = 3, .col = 60, .text = "]", .colour = TEXT},
                Literal{.row = 5, .col = 4, .text = "Railroad  Equipment Category-Type          Road Number", .colour = HEADINGS},
                Paint{.row = 6, .col = 4, .height = 11, .width = 56, .colour = ROWS},
            },
            usage_line(18, 3),
            key_line({.row = 19, .ins = "INS key = add", .esc_col = 23, .del_col = 45}),
            {
                Placeholder{.row = 3, .col = 61},
                Placeholder{.row = 3, .col = 61},
                Repeat{.down = 11, .index = &modroad_row, .items = {
                    Display{.row = 6, .col = 5, .id = COL_1, .format = string_of(6)},
                    Display{.row = 6, .col = 14, .id = COL_2, .format = string_of(30)},
                    Display{.row = 6, .col = 47, .id = COL_3, .format = SHAPE_ROAD},
                    Point{.row = 6, .col = 4, .height = 1, .width = 56},
                }},
            },
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

// The key, the first column and the locator prompt all concern MODROAD; change them together, or
// the user would search for one thing in a list ordered by another.
const RosterTableDef& modroad_table() {
    using records::ROS;
    // clang-format off
    static const RosterTableDef def{
        .table = {
            .window = &modroad_window(),
            .row = &modroad_row,
            .file = &records::ROSTER,
            .key = records::ROS_MODROADNAME,
            .page_size = 11,
            .columns = {{.id = COL_1, .var = ROS.MODROAD},
                        {.id = COL_2, .var = ROS.CATEGORY},
                        {.id = COL_3, .var = ROS.MODNUMBER}},
            .form = &RECORDFORM,
        },
        .locator = LOCATOR_TEXT,
    };
    // clang-format on
    return def;
}

}  // namespace roster

void MODROADTABLE() { roster::run_roster_table(roster::modroad_table()); }
