/*
 * Shows the roster in scale order as an 11-row table with a locator for typing a scale.
 * MODELSCALE() hands run_roster_table() a definition, built on first use, that ties together the
 * window, the record file, the key and the record form. Window and definition meet through shared
 * ids and one row variable, so an edit to one often needs a matching edit in the other.
 */
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "roster/roster_tables.h"
#include "roster/roster_window.h"

namespace roster {

using namespace screen;

namespace {

// The window's Repeat and the table definition both hold this address, so they work with the same
// row number.
int modelscale_row = 1;

// The list fills rows 6 to 16: Paint.height, Repeat.down and the definition's page_size are all 11
// and must change together. Across, the cells take columns 3-6, 10-39, 43-62 and 66-71, inside the
// painted 2-72.
const Window& modelscale_window() {
    // clang-format off
    static const Window window{
        .height = 21, .width = 74, .colour = TEXT,
        .items = kit::items({
            table_frame(21, 74, {4, 17}),
            title(74, 21, "MODEL EQUIPMENT INFORMATION TABLE"),
            {
                Literal{.row = 3, .col = 17, .text = "Enter the model Scale to look for..[", .colour = TEXT},
                Display{.row = 3, .col = 53, .id = LOCATOR_TEXT, .format = string_of(4), .colour = LOCATOR},
                Literal{.row = 3, .col = 57, .text = "]", .colour = TEXT},
                Literal{.row = 5, .col = 3, .text = "Scale  Equipment Category - Type        Model                 Railroad", .colour = HEADINGS},
                Paint{.row = 6, .col = 2, .height = 11, .width = 71, .colour = ROWS},
            },
            usage_line(18, 9),
            key_line({.row = 19, .esc_col = 30, .del_col = 56}),
            {
                Placeholder{.row = 3, .col = 58},
                Placeholder{.row = 3, .col = 58},
                Repeat{.down = 11, .index = &modelscale_row, .items = {
                    Display{.row = 6, .col = 3, .id = COL_1, .format = string_of(4)},
                    Display{.row = 6, .col = 10, .id = COL_2, .format = string_of(30)},
                    Display{.row = 6, .col = 43, .id = COL_3, .format = string_of(20)},
                    Display{.row = 6, .col = 66, .id = COL_4, .format = string_of(6)},
                    Point{.row = 6, .col = 2, .height = 1, .width = 71},
                }},
            },
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

// A column finds its cell by id alone: COL_4 puts MODROAD into the six characters at column 66.
const RosterTableDef& modelscale_table() {
    using records::ROS;
    // clang-format off
    static const RosterTableDef def{
        .table = {
            .window = &modelscale_window(),
            .row = &modelscale_row,
            .file = &records::ROSTER,
            .key = records::ROS_SCALE,
            .page_size = 11,
            .columns = {{.id = COL_1, .var = ROS.MODSCALE},
                        {.id = COL_2, .var = ROS.CATEGORY},
                        {.id = COL_3, .var = ROS.MODMODEL},
                        {.id = COL_4, .var = ROS.MODROAD}},
            .form = &RECORDFORM,
        },
        .locator = LOCATOR_TEXT,
    };
    // clang-format on
    return def;
}

}  // namespace roster

void MODELSCALE() { roster::run_roster_table(roster::modelscale_table()); }
