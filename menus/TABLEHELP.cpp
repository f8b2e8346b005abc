/*
 * Shows the help on adding, deleting, editing and importing look up table entries, then waits for
 * the user to leave. The sentences with arrow keys are split into pieces because texts() takes one
 * colour for a whole block: the body text leaves gaps that a second block fills in the border
 * colour. On row 7 the words end at column 26, the arrows sit at 28 and 32, and the text goes on
 * at 34, so rewording such a row means moving its arrows too.
 */
#include "kit/help_loop.h"
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "screen/screen.h"

namespace menus {
namespace {

using namespace kit;
using namespace screen;

// No position: it opens next to the table row the user was on.
const Window& table_help_window() {
    // clang-format off
    static const Window window{
        .height = 23, .width = 53, .colour = HELP_BODY,
        .items = items({
            box(Rows{1, 22}, Cols{1, 52}, MIXED, HELP_BORDER),
            texts(HELP_BODY, {
                {2, 3, "TO ADD A NEW ENTRY...Press the INSert key and"},
                {3, 24, "type the information in the"},
                {4, 24, "proper field(s), then press"},
                {5, 24, "ENTER key to save."},
                {7, 3, "TO DELETE AN ENTRY...Use"},
                {7, 30, "&"},
                {7, 34, "cursor keys to"},
                {8, 24, "HIGHLIGHT the entry and"},
                {9, 24, "press DELete key."},
                {11, 3, "TO EDIT AN ENTRY.....Access table from Main Menu,"},
                {12, 24, "then use"},
                {12, 35, "&"},
                {12, 39, "cursor keys"},
                {13, 24, "to HIGHLIGHT the entry and"},
                {14, 24, "press ENTER key."},
                {16, 3, "TO IMPORT THE INFORMATION TO THE EQUIPMENT ENTRY"},
                {17, 3, "FORM.....Access table from the equipment entry"},
                {18, 12, "form, then use"},
                {18, 29, "&"},
                {18, 33, "cursor keys to"},
                {19, 12, "HIGHLIGHT the correct information in"},
                {20, 12, "the table and press ENTER KEY."},
            }),
            texts(HELP_BORDER, {
                {7, 28, u8"↑"}, {7, 32, u8"↓"},
                {12, 33, u8"↑"}, {12, 37, u8"↓"},
                {18, 27, u8"↑"}, {18, 31, u8"↓"},
            }),
            help_pause(21, Cols{2, 51}, 17, "press ESCAPE to clear"),
            window_shadow(23, 53),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace
}  // namespace menus

// No F-1 procedure is passed, so this is the only page. The caller has to save REQUEST, which
// becomes 0 when the user leaves forwards.
void TABLEHELP() { kit::run_help(menus::table_help_window()); }
