/*
 * Runs the STANDARD roster menu, with two ways to view the equipment and one to print it. The
 * static window draws its panels first and the menu items on top of them, and run_menu turns the
 * chosen item into a call from the table in STANDARDVIEW. The menu stays open beneath whatever it
 * calls.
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

// Given both to the window's menu field and to run_menu, which blanks it each time the menu opens.
values::Text<32> standard_choice;

constexpr Attr BODY = on(YELLOW, BLUE);
constexpr Attr FRAME = on(CYAN, BLUE);
constexpr Attr BAND = on(YELLOW, RED);
constexpr Attr PANEL = on(BLUE, CYAN);
// Black on black, so the painted strips beside and below a panel show as solid shadow.
constexpr Attr PANEL_SHADOW = on(BLACK, BLACK);
constexpr Attr CHOSEN = on(CYAN, BLUE);

// Each panel's shadow is two strips set off down and to the right: the panel on rows 6 to 9,
// columns 5 to 31, gets column 32 on rows 7 to 10 and row 10 from column 7. The band on row 18 is
// painted before its text, which it would otherwise blank.
const Window& standard_window() {
    // clang-format off
    static const Window window{
        .height = 20, .width = 37, .row = 4, .col = 5, .colour = BODY,
        .items = items({
            box(Rows{1, 19}, Cols{1, 36}, DOUBLE, FRAME),
            {
                Literal{.row = 4, .col = 1, .text = line(u8"╠", u8"═", u8"╣", 36), .colour = FRAME},
                Literal{.row = 16, .col = 1, .text = line(u8"╠", u8"═", u8"╣", 36), .colour = FRAME},
            },
            usage_line(2, Cols{11, 26}, 12, "STANDARD LEVEL", BAND),
            {
                Literal{.row = 3, .col = 3, .text = "MODEL RAILROAD EQUIPMENT ROSTER", .colour = BODY},

                Literal{.row = 5, .col = 5, .text = "View/Update Equipment by...", .colour = BODY},
                paint(Rows{6, 9}, Cols{5, 31}, PANEL),
                paint(Rows{7, 10}, Cols{32, 32}, PANEL_SHADOW),
                paint(Rows{10, 10}, Cols{7, 31}, PANEL_SHADOW),

                Literal{.row = 11, .col = 5, .text = "Print...", .colour = BODY},
                paint(Rows{12, 14}, Cols{5, 31}, PANEL),
                paint(Rows{13, 15}, Cols{32, 32}, PANEL_SHADOW),
                paint(Rows{15, 15}, Cols{7, 31}, PANEL_SHADOW),
            },
            usage_line(17, Cols{3, 34}, 3, "HIGHLIGHT choice and press ENTER", on(WHITE, BLUE)),
            {
                paint(Rows{18, 18}, Cols{2, 35}, on(WHITE, BLUE)),
            },
            usage_line(18, Cols{12, 25}, 14, "ESC to EXIT", on(YELLOW, BLUE)),
            menu_fields(18, 25, standard_choice),
            {
                MenuItem{.row = 7, .col = 6, .text = " Model Railroad Name ", .colour = PANEL, .highlight = CHOSEN},
                MenuItem{.row = 8, .col = 6, .text = " Equipment Category-Type ", .colour = PANEL, .highlight = CHOSEN},
                MenuItem{.row = 13, .col = 6, .text = " STANDARD Level Roster ", .colour = PANEL, .highlight = CHOSEN},
            },
            window_shadow(20, 37),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace
}  // namespace menus

void STANDARDVIEW() {
    // The two panels share one numbering: the Print item is choice 3, so it runs STANDARDLIST at
    // index 2. A new MenuItem needs its entry at the same place here.
    static constexpr kit::Procedure calls[] = {
        STANDARDNAME,
        STANDARDCAT,
        STANDARDLIST,
    };
    kit::run_menu(menus::standard_window(), menus::standard_choice, calls);
}
