/*
 * Describes the narrow table of SCALES records for run_table: its window, the one record field
 * shown and the form it calls.
 */
#include "kit/procedures.h"
#include "records/record_file.h"
#include "tables/lookup_tables.h"
#include "tables/window_parts.h"

namespace tables {

using namespace kit;
using namespace screen;

namespace {

// Shared between the window's page_rows and the TableDef, so a change of variable has to be made
// in both.
int scale_row = 1;

// The 4-wide scale starts at column 7 and ends at 10, inside the row area of columns 6 to 11.
const Window& scaletable_window() {
    // clang-format off
    static const Window window{
        .height = 13, .width = 17, .colour = on(YELLOW, BLACK),
        .items = items({
            box(Rows{1, 12}, Cols{1, 16}, SINGLE, TABLE_BORDER),
            {
                Literal{.row = 1, .col = 2, .text = "F-1 key = HELP", .colour = TABLE_BORDER},
                Literal{.row = 2, .col = 3, .text = "MODEL SCALES", .colour = on(YELLOW, RED)},
                Literal{.row = 3, .col = 1, .text = frame_line(u8"├", u8"─", u8"┤", 16), .colour = TABLE_BORDER},
            },
            page_rows(Rows{4, 11}, Cols{6, 11}, scale_row, {
                Display{.row = 4, .col = 7, .id = SCA_ROW_SCALE, .format = string_of(4)},
            }),
            window_shadow(13, 17, 1),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

const TableDef& scale_table() {
    // page_size is the height of the row area, 11 - 4 + 1 = 8, and has to change together with it.
    static const TableDef def{
        .window = &scaletable_window(),
        .row = &scale_row,
        .file = &records::SCALES,
        .key = records::SCA_MODSCALE,
        .page_size = 8,
        .columns = {{.id = SCA_ROW_SCALE, .var = records::SCA.SCALE}},
        .form = &SCALEFORM,
        .help = &TABLEHELP,
    };
    return def;
}

}  // namespace tables

void SCALETABLE() { tables::run_table(tables::scale_table()); }
