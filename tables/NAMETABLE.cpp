/*
 * Describes the two-column table of ROADNAME records for run_table: its window, the record fields
 * behind the columns and the form it calls.
 */
#include "kit/procedures.h"
#include "records/record_file.h"
#include "tables/lookup_tables.h"
#include "tables/window_parts.h"

namespace tables {

using namespace kit;
using namespace screen;

namespace {

// Tied to the window through page_rows and to the table through the TableDef's row pointer; the
// two must stay the same variable.
int name_row = 1;

// The name fills columns 3 to 42 and the mark 46 to 51, both within the row area of columns 2 to
// 52. The headings in row 5 start at the same columns, so they must move together with the
// Displays.
const Window& nametable_window() {
    // clang-format off
    static const Window window{
        .height = 17, .width = 54, .row = 1, .col = 1, .colour = on(YELLOW, RED),
        .items = items({
            box(Rows{1, 16}, Cols{1, 53}, SINGLE, TABLE_BORDER),
            {
                Literal{.row = 1, .col = 2, .text = "F-1 KEY = HELP", .colour = TABLE_BORDER},
                Literal{.row = 2, .col = 12, .text = "RAILROAD NAMES & REPORTING MARKS", .colour = on(YELLOW, RED)},
                Literal{.row = 3, .col = 17, .text = "(prototype and model)", .colour = on(YELLOW, RED)},
                Literal{.row = 4, .col = 1, .text = frame_line(u8"├", u8"─", u8"┤", 53), .colour = TABLE_BORDER},
                Literal{.row = 5, .col = 3, .text = "RAILROAD NAME", .colour = on(WHITE, RED)},
                Literal{.row = 5, .col = 46, .text = "MARKS", .colour = on(WHITE, RED)},
            },
            page_rows(Rows{6, 15}, Cols{2, 52}, name_row, {
                Display{.row = 6, .col = 3, .id = ROA_ROW_NAME, .format = string_of(40)},
                Display{.row = 6, .col = 46, .id = ROA_ROW_MARKS, .format = string_of(6)},
            }),
            window_shadow(17, 54, 1),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

const TableDef& name_table() {
    // Rows 6 to 15 of the window make the page size of 10. Each column pairs a Display id with a
    // field of ROA, the same fields that NAMEFORM edits.
    static const TableDef def{
        .window = &nametable_window(),
        .row = &name_row,
        .file = &records::ROADNAME,
        .key = records::ROA_ROADNAME_KEY,
        .page_size = 10,
        .columns = {{.id = ROA_ROW_NAME, .var = records::ROA.ROADNAMES},
                    {.id = ROA_ROW_MARKS, .var = records::ROA.RPTMARK}},
        .form = &NAMEFORM,
        .help = &TABLEHELP,
    };
    return def;
}

}  // namespace tables

void NAMETABLE() { tables::run_table(tables::name_table()); }
