// SHORTFORM: the STANDARD record form, the six fields every roster record has.
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "roster/record_forms.h"
#include "screen/screen.h"

namespace roster {
namespace {

using namespace screen;
using kit::box;
using kit::Cols;
using kit::paint;
using kit::Rows;
using kit::texts;
using records::ROS;

constexpr Attr BODY = on(WHITE, BLUE);
constexpr Attr BORDER = on(LIGHT_CYAN, BLUE);
constexpr Attr PANEL = on(BLUE, LIGHT_GREY);
constexpr Attr FIELD = on(BLACK, LIGHT_GREY);
constexpr Attr EDIT = on(LIGHT_GREY, BLACK);
// Used for the category-type, scale and railroad marks. None of them is marked required here:
// field_completed() looks each one up in its file when it is completed, and a blank is looked up
// like any other value.
constexpr FieldAttrs TEXT_RULES{.upper = true, .left_justify = true};
// Manufacturer and model have no lookup step in field_completed(), so the required flag set here
// is the check on them.
constexpr FieldAttrs REQUIRED_TEXT{.required = true, .upper = true, .left_justify = true};

// Each Entry edits its ROS field in place. record_form_fields() finds the category-type, scale and
// railroad marks entries by the variable they edit, not by position, and throws std::logic_error
// if one of the three is gone. The measures belong together: the box spans rows 1 to 17 and
// columns 1 to 50 of an 18 by 51 window, leaving the last row and column to the shadow, and the
// divider on row 15 is as wide as the box.
const Window& shortform_window() {
    // clang-format off
    static const Window window{
        .height = 18, .width = 51, .row = 2, .col = 1, .colour = BODY,
        .items = kit::items({
            box(Rows{1, 17}, Cols{1, 50}, kit::DOUBLE, BORDER),
            {
                Literal{.row = 15, .col = 1, .text = kit::line(u8"╠", u8"═", u8"╣", 50), .colour = BORDER},
                Literal{.row = 1, .col = 3, .text = "F-1 = HELP", .colour = BODY},
                Literal{.row = 1, .col = 40, .text = "ESC =EXIT", .colour = BODY},
                Literal{.row = 2, .col = 3, .text = "MODEL RAILROAD EQUIPMENT VIEW/EDIT RECORD FORM"},
                paint(Rows{3, 3}, Cols{18, 33}, on(YELLOW, RED)),
                Literal{.row = 3, .col = 19, .text = "STANDARD LEVEL"},
                paint(Rows{4, 4}, Cols{18, 33}, on(RED, LIGHT_GREY)),
                Literal{.row = 4, .col = 19, .text = "(rin:"},
                Display{.row = 4, .col = 26, .id = RECORD_NUMBER, .format = SHAPE_6},
                Literal{.row = 4, .col = 32, .text = ")"},
                Display{.row = 5, .col = 11, .id = FORM_MESSAGE_LINE, .format = string_of(30)},
                paint(Rows{6, 14}, Cols{4, 47}, PANEL),
            },
            texts(PANEL, {
                {6, 6, "Equipment Category-Type            Scale"},
                {9, 6, "Model Manufacturer"},
                {11, 6, "Equipment Model"},
                {13, 6, "Model railroad reporting marks"},
                {14, 22, "and Number"},
            }),
            texts(on(YELLOW, BLUE), {{16, 4, "F-10 to SAVE                    F-5 to PRINT"}}),
            kit::window_shadow(18, 51),
            {
                Placeholder{.row = 5, .col = 41},
                Entry{.row = 7, .col = 6, .var = ROS.CATEGORY, .colour = FIELD, .edit = EDIT, .attrs = TEXT_RULES},
                Entry{.row = 7, .col = 42, .var = ROS.MODSCALE, .colour = FIELD, .edit = EDIT, .attrs = TEXT_RULES},
                Entry{.row = 9, .col = 27, .var = ROS.MODMFGR, .colour = FIELD, .edit = EDIT, .attrs = REQUIRED_TEXT},
                Entry{.row = 11, .col = 27, .var = ROS.MODMODEL, .colour = FIELD, .edit = EDIT, .attrs = REQUIRED_TEXT},
                Entry{.row = 13, .col = 41, .var = ROS.MODROAD, .colour = FIELD, .edit = EDIT, .attrs = TEXT_RULES},
                Entry{.row = 14, .col = 35, .format = SHAPE_ROAD, .var = ROS.MODNUMBER, .colour = FIELD, .edit = EDIT,
                      .attrs = {.required = true, .numlock = true, .insert = true}},
                Placeholder{.row = 14, .col = 47},
                Pause{.row = 14, .col = 47},
            },
        })};
    // clang-format on
    return window;
}

}  // namespace

// The window has no entry for ROS.PROROAD, so prototype_road comes out as 0 and alert_keys() arms
// F1 and F5 but not F2.
const RecordFormDef& shortform() {
    // Static because the form's hooks hold a reference to it while the form runs, and because it
    // stores the address of the window, which is a static of its own built on the first call.
    static const RecordFormDef def{
        .form = {.window = &shortform_window(),
                 .file = &records::ROSTER,
                 .file_label = "ROSTER",
                 .message = FORM_MESSAGE_LINE},
        .help = SHORTFORMHLP,
        .print = SHORTFORMPRT,
    };
    return def;
}

}  // namespace roster

// Takes and returns nothing, so the roster tables can keep its address as their form. The request,
// the record and the result all pass through REQUEST and ROS.
void SHORTFORM() { roster::run_record_form(roster::shortform()); }
