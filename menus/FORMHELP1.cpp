/*
 * Shows the first help page for the record form, on its six required fields, and keeps it up until
 * the user leaves. The window is a function-local static, so it is put together on the first call
 * and the same object serves later ones. Its border ends at row 21 and column 78 of a 22 by 79
 * window, which leaves the last row and column to the shadow.
 */
#include "kit/help_loop.h"
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "screen/screen.h"

namespace menus {
namespace {

using namespace kit;
using namespace screen;

// No position: it opens below the form field the user was on.
const Window& form_help_window() {
    // clang-format off
    static const Window window{
        .height = 22, .width = 79, .colour = HELP_BODY,
        .items = items({
            box(Rows{1, 21}, Cols{1, 78}, DOUBLE, HELP_BORDER),
            texts(HELP_BODY, {
                {2, 5, "The six fields on the top portion of the record form, (above the solid"},
                {3, 3, "line) must be completed."},
                {4, 5, "These fields and the intended uses are:"},
                {5, 3, "EQUIPMENT CATEGORY-TYPE:  the information for this field must be entered"},
                {6, 9, "in the Equipment look up table.  Access the table by pressing ENTER"},
                {7, 9, "while the Equipment Category field is highlighted on the record form."},
                {8, 9, "For help on using the look up table and the equipment information,"},
                {9, 9, "press F-1 while viewing the table on the screen."},
                {10, 3, "SCALE:  enter the scale of the model.  Enter the information into the Scale"},
                {11, 9, "look up table first.  Table and help screen are accessed the same as"},
                {12, 9, "with the Equipment Category-Type information."},
                {13, 3, "RAILROAD (REPORTING MARKS):  the information for the railroad which the"},
                {14, 9, "model represents.  A railroad name look up table is used as noted"},
                {15, 9, "above."},
                {16, 3, "MODEL MANUFACTURER:  the company which built the model. Examples would be:"},
                {17, 9, "Athern, Tenshedo, Walthers, or scratch-built."},
                {18, 3, "SPECIFIC MODEL INFO:  the prototype which the original model represents."},
                {19, 3, "RAILROAD NUMBER:  enter the equipment road number which is on the model."},
            }),
            help_pause(20, Cols{2, 77}, 8, "Press F-1 for additional help information. Press ESCAPE to clear"),
            window_shadow(22, 79),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace
}  // namespace menus

// Passing FORMHELP2 lets F-1 at the pause open the second page on top of this one; leaving that
// page selects this pause again. The prompt in help_pause names F-1, so the argument and the
// prompt have to change together.
void FORMHELP1() { kit::run_help(menus::form_help_window(), FORMHELP2); }
