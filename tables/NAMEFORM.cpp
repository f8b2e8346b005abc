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

const Window& nameform_window() {
    static const Window window{
        .height = 10, .width = 57, .colour = on(WHITE, BLUE),
        .items = items({
            divided_box(Rows{1, 9}, Cols{1, 56}, SINGLE, FRAME, 7, 30, INNER),
            {
                Display{.row = 2, .col = 14, .id = FORM_MESSAGE_LINE, .format = string_of(30), .colour = KEY_LINE},
                Literal{.row = 4, .col = 4, .text = "ROADNAME:", .colour = on(WHITE, BLUE)},
                Literal{.row = 6, .col = 18, .text = "REPORTING MARK:", .colour = on(WHITE, BLUE)},
                Literal{.row = 8, .col = 9, .text = "F-10 to SAVE", .colour = KEY_LINE},
                Literal{.row = 8, .col = 38, .text = "ESC to EXIT", .colour = KEY_LINE},
                Placeholder{.row = 2, .col = 44},
                Entry{.row = 4, .col = 14, .format = string_of(40), .var = records::ROA.ROADNAMES,
                      .colour = on(WHITE, BLACK), .edit = on(BLACK, LIGHT_GREY),
                      .attrs = {.required = true, .upper = true, .left_justify = true}},
                Entry{.row = 6, .col = 34, .format = string_of(6), .var = records::ROA.RPTMARK,
                      .colour = on(WHITE, BLACK), .edit = on(BLACK, LIGHT_GREY),
                      .attrs = {.required = true, .upper = true, .left_justify = true}},
                Placeholder{.row = 6, .col = 40},
                Pause{.row = 6, .col = 40},
            },
            window_shadow(10, 57, 1),
        }),
    };
    return window;
}

}  // namespace

const FormDef& name_form() {
    static const FormDef def{
        .window = &nameform_window(),
        .file = &records::ROADNAME,
        .file_label = "ROADNAME",
        .message = FORM_MESSAGE_LINE,
        .write_field = 4,
        .confirm_field = 5,
    };
    return def;
}

}  // namespace tables

void NAMEFORM() { tables::run_form(tables::name_form()); }
