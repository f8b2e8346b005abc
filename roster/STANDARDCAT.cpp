/*
 * Browses the whole roster in the order of ROS_MODCATTYPE, eleven records to a page, with a line
 * for typing the category-type to look for. The window and the table definition are statics tied
 * together by display ids and a shared row index. run_roster_table() puts the type-ahead locator
 * and the record numbering on top, and SHORTFORM edits the records.
 */
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "roster/roster_tables.h"
#include "roster/roster_window.h"

namespace roster {

using namespace screen;

namespace {

// Both the window's Repeat and the table definition point to this one index, so the line being
// drawn and the line being filled are the same.
int standardcat_row = 1;

// Page rows 6 to 16 make eleven lines; the Paint height, the Repeat count and page_size must
// change together. The locator starts at column 46 and is 30 wide, so its closing bracket stands
// at 76.
const Window& standardcat_window() {
    // clang-format off
    static const Window window{
        .height = 21, .width = 79, .colour = on(YELLOW, RED),
        .items = kit::items({
            table_frame(21, 79, {4, 17}),
            title(79, 29, "MODEL INFORMATION TABLE"),
            {
                Literal{.row = 3, .col = 3, .text = "Enter Equipment CATEGORY-TYPE to look for.[", .colour = TEXT},
                Display{.row = 3, .col = 46, .id = LOCATOR_TEXT, .format = string_of(30), .colour = LOCATOR},
                Literal{.row = 3, .col = 76, .text = "]", .colour = TEXT},
                Literal{.row = 5, .col = 3, .text = "Equipment Category-Type         Equipment Model       Railroad & Number", .colour = HEADINGS},
                Paint{.row = 6, .col = 3, .height = 11, .width = 74, .colour = ROWS},
            },
            usage_line(18, 11),
            key_line({.row = 19, .esc_col = 32, .del_col = 61}),
            {
                Placeholder{.row = 3, .col = 77},
                Placeholder{.row = 3, .col = 77},
                Repeat{.down = 11, .index = &standardcat_row, .items = {
                    Display{.row = 6, .col = 3, .id = COL_1, .format = string_of(30)},
                    Display{.row = 6, .col = 35, .id = COL_2, .format = string_of(20)},
                    Display{.row = 6, .col = 57, .id = COL_3, .format = string_of(6)},
                    Display{.row = 6, .col = 65, .id = COL_4, .format = SHAPE_ROAD},
                    Point{.row = 6, .col = 3, .height = 1, .width = 74},
                }},
            },
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

// The first field of the key must be a text field and the window must show LOCATOR_TEXT, or
// locator_field() throws std::logic_error.
const RosterTableDef& standardcat_table() {
    using records::ROS;
    // clang-format off
    static const RosterTableDef def{
        .table = {
            .window = &standardcat_window(),
            .row = &standardcat_row,
            .file = &records::ROSTER,
            .key = records::ROS_MODCATTYPE,
            .page_size = 11,
            .columns = {{.id = COL_1, .var = ROS.CATEGORY},
                        {.id = COL_2, .var = ROS.MODMODEL},
                        {.id = COL_3, .var = ROS.MODROAD},
                        {.id = COL_4, .var = ROS.MODNUMBER}},
            .form = &SHORTFORM,
        },
        .locator = LOCATOR_TEXT,
    };
    // clang-format on
    return def;
}

}  // namespace roster

// Each call gets fresh locator and numbering objects, so typed text is not carried over to the
// next call.
void STANDARDCAT() { roster::run_roster_table(roster::standardcat_table()); }
