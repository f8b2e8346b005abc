/*
 * Shows a single page of help on filling in the short record form, and returns when the user
 * leaves it. The window is built on the first call and kept for later ones.
 */
#include "kit/help_loop.h"
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "screen/screen.h"

namespace menus {
namespace {

using namespace kit;
using namespace screen;

// The fixed position puts the window on screen rows 3 to 23 and columns 37 to 75. Its border stops
// at row 20 and column 38 of the window, one short of each edge, to leave room for the shadow.
const Window& short_form_help_window() {
    // clang-format off
    static const Window window{
        .height = 21, .width = 39, .row = 3, .col = 37, .colour = HELP_BODY,
        .items = items({
            box(Rows{1, 20}, Cols{1, 38}, MIXED, HELP_BORDER),
            texts(HELP_BODY, {
                {2, 6, "All fields on this form must be"},
                {3, 3, "completed.  The information for"},
                {4, 3, "the Equipment Category-Type field,"},
                {5, 3, "the Scale field, and the Railroad"},
                {6, 3, "(reporting marks) field must be"},
                {7, 3, "entered into the appropriate"},
                {8, 3, "look up table before they can be"},
                {9, 3, "entered on the record form."},
                {11, 6, "You can enter information into"},
                {12, 3, "the lookup tables by selecting the"},
                {13, 3, "tables from the main menu, or when"},
                {14, 3, "the tables pop up while working in"},
                {15, 3, "the record entry form.  For help"},
                {16, 3, "on using these look up tables,"},
                {17, 3, "press F-1 while any of the tables"},
                {18, 3, "are visible on the screen."},
            }),
            help_pause(19, Cols{2, 37}, 10, "press ESCAPE to clear"),
            window_shadow(21, 39),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace
}  // namespace menus

// This page has no F-1 procedure, and leaving it forwards sets REQUEST to 0, so the caller has to
// keep its own value.
void SHORTFORMHLP() { kit::run_help(menus::short_form_help_window()); }
