/*
 * Describes the table of RRCAT records for run_table: its window, the record field shown in it and
 * the form it calls.
 */
#include "kit/procedures.h"
#include "records/record_file.h"
#include "tables/lookup_tables.h"
#include "tables/window_parts.h"

namespace tables {

using namespace kit;
using namespace screen;

namespace {

// Given both to page_rows in the window and to the TableDef, which must name the same variable.
int cat_row = 1;

// The box stops at row 24 and column 36, which leaves the window's last row and column outside it.
// The line in row 3 has empty ends and runs over columns 2 to 35, between the borders.
const Window& cattable_window() {
    // clang-format off
    static const Window window{
        .height = 25, .width = 37, .row = 1, .col = 1, .colour = on(BLACK, LIGHT_GREY),
        .items = items({
            box(Rows{1, 24}, Cols{1, 36}, SINGLE, TABLE_BORDER),
            {
                Literal{.row = 1, .col = 2, .text = "F-1 key = HELP", .colour = on(YELLOW, RED)},
                Literal{.row = 2, .col = 3, .text = "EQUIPMENT CATEGORY - TYPE TABLE", .colour = on(YELLOW, RED)},
                Literal{.row = 3, .col = 2, .text = frame_line(u8"", u8"─", u8"", 34), .colour = TABLE_BORDER},
                Literal{.row = 7, .col = 1, .text = u8"├", .colour = TABLE_BORDER},
                Literal{.row = 7, .col = 36, .text = u8"┤", .colour = TABLE_BORDER},
            },
            page_rows(Rows{4, 23}, Cols{3, 34}, cat_row, {
                Display{.row = 4, .col = 4, .id = CAT_ROW_CATEGORY, .format = string_of(30)},
            }),
            window_shadow(25, 37, 1),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

const TableDef& cat_table() {
    // page_size must agree with the area given to page_rows: rows 4 to 23 are 20 rows. The
    // column's id ties the window's Display to the record field.
    static const TableDef def{
        .window = &cattable_window(),
        .row = &cat_row,
        .file = &records::RRCAT,
        .key = records::CAT_RRCATEGORY,
        .page_size = 20,
        .columns = {{.id = CAT_ROW_CATEGORY, .var = records::CAT.CATEGORY}},
        .form = &CATFORM,
        .help = &TABLEHELP,
    };
    return def;
}

}  // namespace tables

void CATTABLE() { tables::run_table(tables::cat_table()); }
