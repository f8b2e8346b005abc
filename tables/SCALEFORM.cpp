/*
 * Describes the form for one SCALES record, a single short entry, which run_form opens and drives.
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
constexpr Attr INNER = on(LIGHT_CYAN, BLUE);
constexpr Attr KEY_LINE = on(YELLOW, BLUE);

// The message Display is 30 wide because run_form centres FORM_MESSAGE in 30 columns. The entry
// covers columns 24 to 27, so write_and_confirm follows at 28; its two fields must remain the last
// ones in the window.
const Window& scaleform_window() {
    // clang-format off
    static const Window window{
        .height = 8, .width = 37, .colour = on(WHITE, BLUE),
        .items = items({
            divided_box(Rows{1, 7}, Cols{1, 36}, MIXED, FRAME, 5, 23, INNER),
            {
                Display{.row = 2, .col = 4, .id = FORM_MESSAGE_LINE, .format = string_of(30), .colour = KEY_LINE},
                Literal{.row = 4, .col = 10, .text = "MODEL SCALE:", .colour = on(WHITE, BLUE)},
            },
            texts(KEY_LINE, {{6, 3, "ENTER or F-10 = SAVE"}, {6, 25, "ESC = EXIT"}}),
            {
                Placeholder{.row = 2, .col = 34},
                lookup_entry(4, 24, 4, records::SCA.SCALE),
            },
            write_and_confirm(4, 28),
            window_shadow(8, 37, 1),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

const FormDef& scale_form() {
    // message must be the id of a Display in this window, otherwise form_fields throws before the
    // window is opened.
    static const FormDef def{
        .window = &scaleform_window(),
        .file = &records::SCALES,
        .file_label = "SCALES",
        .message = FORM_MESSAGE_LINE,
    };
    return def;
}

}  // namespace tables

void SCALEFORM() { tables::run_form(tables::scale_form()); }
