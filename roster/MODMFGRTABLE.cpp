/*
 * Lists the roster in ROS_MODELINFO order, ten records to a page, under a locator for a
 * manufacturer name. modmfgr_table() builds the window and then the definition that points at it,
 * each once, and run_roster_table() gets only that definition to work from.
 */
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "roster/roster_tables.h"
#include "roster/roster_window.h"

namespace roster {

using namespace screen;

namespace {

// Needs static storage, since the window and the definition keep its address after the functions
// that build them return.
int modmfgr_row = 1;

// The locator takes columns 51 to 70, right up to the bracket at 71, and is as wide as the
// 20-character COL_1 it searches. The last cell runs from 57 to 76, which is also the last painted
// column, so widening it means moving its neighbours or widening the paint and the Point as well.
const Window& modmfgr_window() {
    // clang-format off
    static const Window window{
        .height = 20, .width = 78, .colour = TEXT,
        .items = kit::items({
            table_frame(20, 78, {4, 16}),
            title(78, 23, "MODEL EQUIPMENT INFORMATION TABLE"),
            {
                Literal{.row = 3, .col = 7, .text = "Enter the model Manufacturer to look for...[", .colour = TEXT},
                Display{.row = 3, .col = 51, .id = LOCATOR_TEXT, .format = string_of(20), .colour = LOCATOR},
                Literal{.row = 3, .col = 71, .text = "]", .colour = TEXT},
                Literal{.row = 5, .col = 2, .text = "Model Manufacturer    Equipment Category - Type        Model", .colour = HEADINGS},
                Paint{.row = 6, .col = 2, .height = 10, .width = 75, .colour = ROWS},
            },
            usage_line(17, 11),
            key_line({.row = 18, .esc_col = 32, .del_col = 60}),
            {
                Placeholder{.row = 3, .col = 72},
                Placeholder{.row = 3, .col = 72},
                Repeat{.down = 10, .index = &modmfgr_row, .items = {
                    Display{.row = 6, .col = 2, .id = COL_1, .format = string_of(20)},
                    Display{.row = 6, .col = 24, .id = COL_2, .format = string_of(30)},
                    Display{.row = 6, .col = 57, .id = COL_3, .format = string_of(20)},
                    Point{.row = 6, .col = 2, .height = 1, .width = 75},
                }},
            },
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

// The page_size of 10 has to equal Repeat.down in the window, which draws rows 6 to 15. The ids in
// columns must each have a Display inside that Repeat, because those cells name no variable of
// their own.
const RosterTableDef& modmfgr_table() {
    using records::ROS;
    // clang-format off
    static const RosterTableDef def{
        .table = {
            .window = &modmfgr_window(),
            .row = &modmfgr_row,
            .file = &records::ROSTER,
            .key = records::ROS_MODELINFO,
            .page_size = 10,
            .columns = {{.id = COL_1, .var = ROS.MODMFGR},
                        {.id = COL_2, .var = ROS.CATEGORY},
                        {.id = COL_3, .var = ROS.MODMODEL}},
            .form = &RECORDFORM,
        },
        .locator = LOCATOR_TEXT,
    };
    // clang-format on
    return def;
}

}  // namespace roster

void MODMFGRTABLE() { roster::run_roster_table(roster::modmfgr_table()); }
