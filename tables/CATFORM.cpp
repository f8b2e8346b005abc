/*
 * Describes the window and file with which run_form adds, changes or deletes one RRCAT record;
 * both definitions are built on first use and then stay in place, as the form keeps a pointer to
 * the window.
 */
#include "kit/procedures.h"
#include "records/record_file.h"
#include "tables/lookup_tables.h"
#include "tables/window_parts.h"

namespace tables {

using namespace kit;
using namespace screen;

namespace {

constexpr Attr FRAME = on(LIGHT_BLUE, CYAN);
constexpr Attr INNER = on(CYAN, BLUE);
constexpr Attr KEY_LINE = on(YELLOW, BLUE);

// Item order is field order: the Placeholder ahead of the entry is the step where run_form leaves
// on Esc or jumps to the confirmation for a delete, and write_and_confirm must supply the last two
// fields, or form_fields throws.
const Window& catform_window() {
    // clang-format off
    static const Window window{
        .height = 9, .width = 37, .colour = on(WHITE, BLUE),
        .items = items({
            divided_box(Rows{1, 8}, Cols{1, 36}, SINGLE, FRAME, 6, 23, INNER),
            {
                Display{.row = 2, .col = 4, .id = FORM_MESSAGE_LINE, .format = string_of(30), .colour = KEY_LINE},
                Literal{.row = 4, .col = 7, .text = "Equipment Category - Type", .colour = on(WHITE, BLUE)},
            },
            texts(KEY_LINE, {{7, 3, "ENTER or F-10 = Save"}, {7, 25, "ESC = Exit"}}),
            {
                Placeholder{.row = 2, .col = 34},
                lookup_entry(5, 4, 30, records::CAT.CATEGORY),
            },
            write_and_confirm(5, 34),
            window_shadow(9, 37, 1),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

const FormDef& cat_form() {
    static const FormDef def{
        .window = &catform_window(),
        .file = &records::RRCAT,
        .file_label = "RRCAT",
        .message = FORM_MESSAGE_LINE,
    };
    return def;
}

}  // namespace tables

// REQUEST must be set before the call, since run_form picks add, put or remove by it.
void CATFORM() { tables::run_form(tables::cat_form()); }
