/*
 * Asks for the STANDARD or DELUXE level in a small window and runs the menu for it. When that menu
 * returns, this one is still open, so the user can pick the other level or leave.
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

values::Text<32> level_choice;

constexpr Attr BODY = on(BLUE, CYAN);
// Equal to BODY, so an unselected level blends into the window and only the swapped colours of
// CHOSEN mark the current one.
constexpr Attr ITEM = on(BLUE, CYAN);
constexpr Attr CHOSEN = on(CYAN, BLUE);

const Window& level_window() {
    // clang-format off
    static const Window window{
        .height = 9, .width = 23, .row = 10, .col = 12, .colour = BODY,
        .items = items({
            box(Rows{1, 8}, Cols{1, 22}, SINGLE, on(LIGHT_BLUE, CYAN)),
            {
                Literal{.row = 2, .col = 3, .text = "Select the program", .colour = BODY},
            },
            usage_line(3, Cols{9, 17}, 10, "LEVEL", on(BLACK, CYAN)),
            menu_fields(3, 15, level_choice),
            {
                MenuItem{.row = 5, .col = 7, .text = " STANDARD ", .colour = ITEM, .highlight = CHOSEN},
                MenuItem{.row = 7, .col = 8, .text = " DELUXE ", .colour = ITEM, .highlight = CHOSEN},
            },
            window_shadow(9, 23),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace
}  // namespace menus

void ROSTERVIEW() {
    // Same order as the MenuItems: choice 2, DELUXE, runs index 1.
    static constexpr kit::Procedure calls[] = {STANDARDVIEW, DELUXEVIEW};
    kit::run_menu(menus::level_window(), menus::level_choice, calls);
}
