/*
 * Lists the roster by the prototype's railroad reporting marks, ten records to a page, with the
 * category and road number beside them. PROROADTABLE() passes the definition to
 * run_roster_table(), and the first call builds it together with its window. Rows come from the
 * same file as the model tables; only the key and the two PRO fields make this the prototype view.
 */
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "roster/roster_tables.h"
#include "roster/roster_window.h"

namespace roster {

using namespace screen;

namespace {

// Left non-const because the table moves through its rows by this number, which the window's
// Repeat also uses as its index.
int proroad_row = 1;

// The six-character locator takes columns 53 to 58, just short of the bracket at 59. Cells start
// at 4, 15 and 48 to line up with the words of the single heading string on row 5, so moving a
// cell also means respacing that string.
const Window& proroad_window() {
    // clang-format off
    static const Window window{
        .height = 20, .width = 63, .colour = TEXT,
        .items = kit::items({
            table_frame(20, 63, {4, 16}),
            title(63, 19, "PROTOTYPE INFORMATION TABLE"),
            {
                Literal{.row = 3, .col = 4, .text = "Enter the railroad reporting marks to look for..[", .colour = TEXT},
                Display{.row = 3, .col = 53, .id = LOCATOR_TEXT, .format = string_of(6), .colour = LOCATOR},
                Literal{.row = 3, .col = 59, .text = "]", .colour = TEXT},
                Literal{.row = 5, .col = 4, .text = "Railroad   Equipment Category-Type          Road Number", .colour = HEADINGS},
                Paint{.row = 6, .col = 3, .height = 10, .width = 58, .colour = ROWS},
            },
            usage_line(17, 3),
            key_line({.row = 18, .esc_col = 24, .del_col = 45}),
            {
                Placeholder{.row = 3, .col = 60},
                Placeholder{.row = 3, .col = 60},
                Repeat{.down = 10, .index = &proroad_row, .items = {
                    Display{.row = 6, .col = 4, .id = COL_1, .format = string_of(6)},
                    Display{.row = 6, .col = 15, .id = COL_2, .format = string_of(30)},
                    Display{.row = 6, .col = 48, .id = COL_3, .format = SHAPE_ROAD},
                    Point{.row = 6, .col = 3, .height = 1, .width = 58},
                }},
            },
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

// The list takes rows 6 to 15, so page_size must stay equal to the 10 in Paint.height and
// Repeat.down. COL_3 is a number, drawn through SHAPE_ROAD in the window, unlike the two text
// columns.
const RosterTableDef& proroad_table() {
    using records::ROS;
    // clang-format off
    static const RosterTableDef def{
        .table = {
            .window = &proroad_window(),
            .row = &proroad_row,
            .file = &records::ROSTER,
            .key = records::ROS_PROROADNAME,
            .page_size = 10,
            .columns = {{.id = COL_1, .var = ROS.PROROAD},
                        {.id = COL_2, .var = ROS.CATEGORY},
                        {.id = COL_3, .var = ROS.PRONUMBER}},
            .form = &RECORDFORM,
        },
        .locator = LOCATOR_TEXT,
    };
    // clang-format on
    return def;
}

}  // namespace roster

void PROROADTABLE() { roster::run_roster_table(roster::proroad_table()); }
