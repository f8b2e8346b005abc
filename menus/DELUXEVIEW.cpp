/*
 * Defines the DELUXE roster menu as one window and hands it to the shared menu loop with the
 * procedures its items call. The window, the choice variable and the array of calls belong
 * together: the menu field is bound to the variable that the loop blanks, and an item's place in
 * the window decides which array entry runs. The loop does the rest, from opening the window to
 * returning when the user leaves.
 */
#include "kit/menu_loop.h"
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "screen/screen.h"
#include "values/text.h"

namespace menus {
namespace {

using namespace kit;
using namespace screen;

// Lives as long as the program because the static window below keeps its menu field bound to it.
values::Text<32> deluxe_choice;

constexpr Attr BODY = on(WHITE, BLUE);
constexpr Attr FRAME = on(CYAN, BLUE);
constexpr Attr HEADING = on(YELLOW, BLUE);
constexpr Attr BAND = on(YELLOW, RED);
constexpr Attr PANEL = on(BLUE, CYAN);
constexpr Attr PANEL_SHADOW = on(BLACK, BLACK);
constexpr Attr LABEL = on(BLACK, CYAN);
// PANEL with its two colours swapped, so the highlighted item stands out in reverse.
constexpr Attr CHOSEN = on(CYAN, BLUE);

// Built on the first call and reused after that. The outline stops at row 17 and column 41, which
// leaves the last row and column of the 18 x 42 window to window_shadow(). The panel's own shadow
// lies one cell down and to the right of it.
const Window& deluxe_window() {
    // clang-format off
    static const Window window{
        .height = 18, .width = 42, .row = 5, .col = 5, .colour = BODY,
        .items = items({
            box(Rows{1, 17}, Cols{1, 41}, DOUBLE, FRAME),
            {
                Literal{.row = 4, .col = 1, .text = line(u8"╠", u8"═", u8"╣", 41), .colour = FRAME},
                Literal{.row = 14, .col = 1, .text = line(u8"╠", u8"═", u8"╣", 41), .colour = FRAME},
            },
            usage_line(2, Cols{15, 28}, 16, "DELUXE LEVEL", BAND),
            usage_line(3, Cols{4, 37}, 6, "MODEL RAILROAD EQUIPMENT ROSTER", HEADING),
            usage_line(5, Cols{2, 40}, 8, "View/Update Equipment by...", HEADING),
            {

                paint(Rows{6, 12}, Cols{5, 37}, PANEL),
                paint(Rows{7, 13}, Cols{38, 38}, PANEL_SHADOW),
                paint(Rows{13, 13}, Cols{6, 37}, PANEL_SHADOW),
                Literal{.row = 6, .col = 7, .text = "MODEL", .colour = LABEL},
                Literal{.row = 10, .col = 7, .text = "-----------------------------", .colour = on(LIGHT_BLUE, CYAN)},
                Literal{.row = 11, .col = 7, .text = "PROTOTYPE", .colour = LABEL},

                Literal{.row = 15, .col = 6, .text = "HIGHLIGHT choice and press ENTER", .colour = BODY},
            },
            usage_line(16, Cols{16, 27}, 17, "ESC = EXIT", HEADING),
            menu_fields(16, 27, deluxe_choice),
            {
                // MODEL
                MenuItem{.row = 6, .col = 17, .text = " CATEGORY-TYPE ", .colour = PANEL, .highlight = CHOSEN},
                MenuItem{.row = 7, .col = 17, .text = " ROAD NAME & NUMBER ", .colour = PANEL, .highlight = CHOSEN},
                MenuItem{.row = 8, .col = 17, .text = " SCALE ", .colour = PANEL, .highlight = CHOSEN},
                MenuItem{.row = 9, .col = 17, .text = " MANUFACTURER ", .colour = PANEL, .highlight = CHOSEN},
                // PROTOTYPE
                MenuItem{.row = 11, .col = 17, .text = " CATEGORY-TYPE ", .colour = PANEL, .highlight = CHOSEN},
                MenuItem{.row = 12, .col = 17, .text = " ROAD NAME & NUMBER ", .colour = PANEL, .highlight = CHOSEN},
            },
            window_shadow(18, 42),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace
}  // namespace menus

void DELUXEVIEW() {
    // Must keep the order of the MenuItems above. The dashes and labels are literals and do not
    // count, so the first item under PROTOTYPE is choice 5 and calls ASKPROTYPE.
    static constexpr kit::Procedure calls[] = {
        ASKMODTYPE, MODROADTABLE, MODELSCALE, MODMFGRTABLE, ASKPROTYPE, PROROADTABLE,
    };
    // No help procedure is passed, so F1 is not alerted in this menu.
    kit::run_menu(menus::deluxe_window(), menus::deluxe_choice, calls);
}
