/*
 * Browses the whole roster in the order of ROS_STANDARD, ten records to a page, with a line for
 * typing the reporting marks to look for. Keystrokes go to the type-ahead locator, which positions
 * the file by the key's first field and shows the page found. The window shows what the
 * definition's columns take from ROS, and SHORTFORM serves as the form for the records.
 */
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "roster/roster_tables.h"
#include "roster/roster_window.h"

namespace roster {

using namespace screen;

namespace {

// Has to outlive each call, since the static window and the static definition both keep its
// address.
int standardname_row = 1;

// Ten page rows, 6 to 15, agree with the Repeat count and with page_size. The marks are six wide:
// the locator covers columns 62 to 67 and the bracket follows at 68.
const Window& standardname_window() {
    // clang-format off
    static const Window window{
        .height = 20, .width = 78, .colour = TEXT,
        .items = kit::items({
            table_frame(20, 78, {4, 16}),
            title(78, 29, "MODEL INFORMATION TABLE"),
            {
                Literal{.row = 3, .col = 12, .text = "Enter the Railroad REPORTING MARKS to look for...[", .colour = TEXT},
                Display{.row = 3, .col = 62, .id = LOCATOR_TEXT, .format = string_of(6), .colour = LOCATOR},
                Literal{.row = 3, .col = 68, .text = "]", .colour = TEXT},
                Paint{.row = 5, .col = 2, .height = 1, .width = 75, .colour = HEADINGS},
                Literal{.row = 5, .col = 2, .text = "Railroad Equipment Category-Type         Equipment Model       Road Number", .colour = HEADINGS},
                Paint{.row = 6, .col = 2, .height = 10, .width = 75, .colour = ROWS},
            },
            usage_line(17, 10),
            key_line({.row = 18, .esc_col = 30, .del_col = 60}),
            {
                Placeholder{.row = 3, .col = 69},
                Placeholder{.row = 3, .col = 69},
                Repeat{.down = 10, .index = &standardname_row, .items = {
                    Display{.row = 6, .col = 2, .id = COL_1, .format = string_of(6)},
                    Display{.row = 6, .col = 11, .id = COL_2, .format = string_of(30)},
                    Display{.row = 6, .col = 43, .id = COL_3, .format = string_of(20)},
                    Display{.row = 6, .col = 65, .id = COL_4, .format = SHAPE_ROAD},
                    Point{.row = 6, .col = 2, .height = 1, .width = 75},
                }},
            },
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

// The display ids carry no meaning of their own: COL_1 is the railroad marks here, shown six wide.
// Reordering the columns therefore means changing the formats, positions and heading in the window
// as well.
const RosterTableDef& standardname_table() {
    using records::ROS;
    // clang-format off
    static const RosterTableDef def{
        .table = {
            .window = &standardname_window(),
            .row = &standardname_row,
            .file = &records::ROSTER,
            .key = records::ROS_STANDARD,
            .page_size = 10,
            .columns = {{.id = COL_1, .var = ROS.MODROAD},
                        {.id = COL_2, .var = ROS.CATEGORY},
                        {.id = COL_3, .var = ROS.MODMODEL},
                        {.id = COL_4, .var = ROS.MODNUMBER}},
            .form = &SHORTFORM,
        },
        .locator = LOCATOR_TEXT,
    };
    // clang-format on
    return def;
}

}  // namespace roster

// Opens at the first page whatever ROS holds, because WholeRoster::open() does not look at the
// buffer.
void STANDARDNAME() { roster::run_roster_table(roster::standardname_table()); }
