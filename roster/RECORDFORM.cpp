// RECORDFORM: the DELUXE record form, every field of a roster record and its notes.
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
using kit::Rows;
using kit::texts;
using records::ROS;

// An entry at rest uses the same colours as the form body, so it blends in until it is edited;
// EDIT then swaps the two colours to mark the active field.
constexpr Attr BODY = on(BLACK, LIGHT_GREY);
constexpr Attr BORDER = on(CYAN, BLUE);
constexpr Attr LABEL = on(BLUE, LIGHT_GREY);
constexpr Attr HEADING = on(WHITE, RED);
constexpr Attr KEY_LINE = on(YELLOW, BLUE);
constexpr Attr FIELD = on(BLACK, LIGHT_GREY);
constexpr Attr EDIT = on(LIGHT_GREY, BLACK);
// Upper case and left justification bring typed text to one form. This matters beyond the screen:
// report groups compare byte for byte, so "ho" and "HO" would otherwise count as different groups.
constexpr FieldAttrs TEXT_RULES{.upper = true, .left_justify = true};
// Used for the model's manufacturer and model name only; the prototype's matching fields take
// TEXT_RULES and may stay blank.
constexpr FieldAttrs REQUIRED_TEXT{.required = true, .upper = true, .left_justify = true};

Entry text_field(int row, int col, Var var, FieldAttrs attrs = TEXT_RULES) {
    return Entry{.row = row, .col = col, .var = var, .colour = FIELD, .edit = EDIT, .attrs = attrs};
}
// attrs has no default here because the numbers differ: both road numbers add insert to numlock,
// the model's is required as well, and the money fields have numlock alone.
Entry number_field(int row, int col, NumberShape shape, Var var, FieldAttrs attrs) {
    return Entry{.row = row, .col = col, .format = shape, .var = var, .colour = FIELD, .edit = EDIT, .attrs = attrs};
}

// The entries are listed in reading order, from the category on row 5 to the notes on rows 20 to
// 22, with the Pause last; keep that order when adding a field. The box stops at row 24 and column
// 73, one short of the window each way, which leaves the edge for window_shadow(). On row 23 the
// record number starts at column 37 and the text resumes at 43, so it has six columns.
const Window& recordform_window() {
    // clang-format off
    static const Window window{
        .height = 25, .width = 74, .colour = BODY,
        .items = kit::items({
            box(Rows{1, 24}, Cols{1, 73}, kit::DOUBLE, BORDER),
            texts(on(LIGHT_CYAN, BLUE), {{1, 3, "F-1 = HELP"}, {1, 62, "ESC = EXIT"}}),
            texts(on(WHITE, BLUE), {{2, 14, "MODEL RAILROAD EQUIPMENT VIEW/UPDATE RECORD FORM"}}),
            texts(on(YELLOW, RED), {{3, 31, "DELUXE VERSION"}}),
            {Display{.row = 4, .col = 23, .id = FORM_MESSAGE_LINE, .format = string_of(30), .colour = on(WHITE, BLUE)}},
            texts(HEADING, {{6, 29, "MODEL INFORMATION"}, {15, 27, "PROTOTYPE INFORMATION"}}),
            texts(LABEL, {
                {5, 10, "Equipment Category-Type"},
                {7, 12, "Scale"}, {7, 26, "Railroad"}, {7, 45, "Number"},
                {9, 6, "Manufacturer"}, {9, 43, "Model"},
                {11, 9, "Material"}, {11, 34, "Paint/Color"},
                {13, 5, "Cost $"}, {13, 22, "Location"}, {13, 53, "Value $"},
                {16, 4, "Manufacturer"}, {16, 43, "Model"},
                {18, 13, "Railroad"}, {18, 42, "Number"},
                {20, 4, "Notes"},
            }),
            texts(BODY, {{10, 4, std::string(67, '-')}}),
            texts(on(BLUE, CYAN), {{17, 5, "(press F-2 for Roadname table)"}}),
            texts(KEY_LINE, {{23, 3, "press F-10 to SAVE          (RIN:"}, {23, 43, ")         press F-5 to print"}}),
            {Display{.row = 23, .col = 37, .id = RECORD_NUMBER, .format = SHAPE_6, .colour = KEY_LINE}},
            kit::window_shadow(25, 74),
            {
                Placeholder{.row = 23, .col = 43},
                text_field(5, 36, ROS.CATEGORY),
                text_field(7, 18, ROS.MODSCALE),
                text_field(7, 35, ROS.MODROAD),
                number_field(7, 52, SHAPE_ROAD, ROS.MODNUMBER, {.required = true, .numlock = true, .insert = true}),
                text_field(9, 19, ROS.MODMFGR, REQUIRED_TEXT),
                text_field(9, 49, ROS.MODMODEL, REQUIRED_TEXT),
                text_field(11, 18, ROS.MODMATERIAL),
                text_field(11, 46, ROS.MODPAINT),
                number_field(13, 11, SHAPE_9, ROS.COST, {.numlock = true}),
                text_field(13, 31, ROS.LOCATION),
                number_field(13, 60, SHAPE_10, ROS.CURRENTVALUE, {.numlock = true}),
                text_field(16, 17, ROS.PROMFGR),
                text_field(16, 49, ROS.PROMODEL),
                text_field(18, 23, ROS.PROROAD),
                number_field(18, 50, SHAPE_ROAD, ROS.PRONUMBER, {.numlock = true, .insert = true}),
                TextBox{.row = 20, .col = 11, .rows = 3, .cols = 60, .var = ROS.NOTES, .colour = FIELD, .edit = EDIT,
                        .attrs = {.word_wrap = true}},
                Placeholder{.row = 20, .col = 71},
                Pause{.row = 20, .col = 71},
            },
        })};
    // clang-format on
    return window;
}

}  // namespace

// The message id must be that of the Display on row 4 of the window, which gives messages 30
// characters. The key names on the window, such as F-5 to print, are plain text: editing them does
// not change which procedure runs, and the help and print procedures are chosen here.
const RecordFormDef& recordform() {
    static const RecordFormDef def{
        .form = {.window = &recordform_window(),
                 .file = &records::ROSTER,
                 .file_label = "ROSTER",
                 .message = FORM_MESSAGE_LINE},
        .help = FORMHELP1,
        .print = PRTSCREEN,
    };
    return def;
}

}  // namespace roster

// The roster tables store this function's address as their form, so a new name or parameter list
// reaches those files too.
void RECORDFORM() { roster::run_record_form(roster::recordform()); }
