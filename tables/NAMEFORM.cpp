/*
 * Describes the form for one ROADNAME record, a road name and its reporting mark, which run_form
 * opens and drives.
 */
#include "kit/procedures.h"
#include "records/record_file.h"
#include "tables/lookup_tables.h"
#include "tables/window_parts.h"

namespace tables {

using namespace kit;
using namespace screen;

namespace {

constexpr Attr FRAME = on(BLUE, CYAN);
constexpr Attr INNER = on(LIGHT_CYAN, BLUE);
constexpr Attr KEY_LINE = on(YELLOW, BLUE);

// The two entries follow the Placeholder as fields 2 and 3, in definition order; a failed add or
// change returns the user to field 2, the road name. The mark starts at column 34 and is 6 wide,
// so write_and_confirm sits at column 40, just past it.
const Window& nameform_window() {
    // clang-format off
    static const Window window{
        .height = 10, .width = 57, .colour = on(WHITE, BLUE),
        .items = items({
            divided_box(Rows{1, 9}, Cols{1, 56}, SINGLE, FRAME, 7, 30, INNER),
            {
                Display{.row = 2, .col = 14, .id = FORM_MESSAGE_LINE, .format = string_of(30), .colour = KEY_LINE},
                Literal{.row = 4, .col = 4, .text = "ROADNAME:", .colour = on(WHITE, BLUE)},
                Literal{.row = 6, .col = 18, .text = "REPORTING MARK:", .colour = on(WHITE, BLUE)},
            },
            texts(KEY_LINE, {{8, 9, "F-10 to SAVE"}, {8, 38, "ESC to EXIT"}}),
            {
                Placeholder{.row = 2, .col = 44},
                lookup_entry(4, 14, 40, records::ROA.ROADNAMES),
                lookup_entry(6, 34, 6, records::ROA.RPTMARK),
            },
            write_and_confirm(6, 40),
            window_shadow(10, 57, 1),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

const FormDef& name_form() {
    static const FormDef def{
        .window = &nameform_window(),
        .file = &records::ROADNAME,
        .file_label = "ROADNAME",
        .message = FORM_MESSAGE_LINE,
    };
    return def;
}

}  // namespace tables

// NAMETABLE stores this function's address as its form; the one-argument run_form supplies default
// hooks.
void NAMEFORM() { tables::run_form(tables::name_form()); }
