/*
 * Shows the help page for the optional fields of the record form and waits until the user leaves
 * it. The window is built once, on the first call, and then reused. It starts at screen row 5 with
 * a height of 19, so it covers rows 5 to 23: the border takes the first 18 of them and the shadow
 * takes row 23.
 */
#include "kit/help_loop.h"
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "screen/screen.h"

namespace menus {
namespace {

using namespace kit;
using namespace screen;

// As wide as the screen: the shadow is the bottom row only.
const Window& optional_fields_help_window() {
    // clang-format off
    static const Window window{
        .height = 19, .width = 80, .row = 5, .col = 1, .colour = HELP_BODY,
        .items = items({
            box(Rows{1, 18}, Cols{1, 80}, MIXED, HELP_BORDER),
            texts(HELP_BODY, {
                {2, 3, "The ten fields below the solid line are optional, and are intended for the"},
                {3, 3, "more serious model railroader.  A short description of these fields follows:"},
                {4, 3, "MATERIAL:  examples would be brass, plastic, or wood."},
                {5, 3, "PAINT/COLOR:  the color or paint scheme used on the model."},
                {6, 3, "COST:  what you paid for the model."},
                {7, 3, "LOCATION:  use if the model is someplace other than on your \"pike\"."},
                {8, 3, "CURRENT VALUE:  appraised value of model (for insurance purposes with brass"},
                {9, 14, "or other extensive or valuable collections)."},
                {10, 3, "PROTOTYPE MANUFACTURER:  who built the actual prototype of the model."},
                {11, 3, "PROTOTYPE MODEL:  the prototype model which the model represents."},
                {12, 3, "PROTOTYPE RR (REPORTING MARKS):  must be entered on the Railroad name look"},
                {13, 13, "up table first.  Access the table by pressing the F-2 key."},
                {14, 3, "PROTOTYPE RR NUMBER:  the road number of the prototype equipment."},
                {15, 3, "NOTES:  any other information you wish to record, such as source of value"},
                {16, 13, "appraisal, repairs needed, etc."},
            }),
            help_pause(17, Cols{2, 79}, 31, "press ESCAPE to clear"),
            bottom_shadow(19, 80),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace
}  // namespace menus

// No F-1 procedure is passed, so the chain of pages that starts in FORMHELP1 ends here. Leaving
// through the last placeholder sets REQUEST to 0; the help loop running FORMHELP1 puts its own
// value back, and any other caller has to do the same.
void FORMHELP2() { kit::run_help(menus::optional_fields_help_window()); }
