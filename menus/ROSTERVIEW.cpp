#include "menus/menu_loop.h"
#include "menus/menus.h"
#include "menus/window_parts.h"
#include "records/fields.h"
#include "screen/screen.h"

namespace menus {
namespace {

using namespace screen;

records::Text<32> level_choice;

constexpr Attr BODY = on(BLUE, CYAN);
constexpr Attr ITEM = on(BLUE, CYAN);
constexpr Attr CHOSEN = on(CYAN, BLUE);

const Window& level_window() {
    static const Window window{
        .height = 9, .width = 23, .row = 10, .col = 12, .colour = BODY,
        .items = items({
            box(Rows{1, 8}, Cols{1, 22}, SINGLE, on(LIGHT_BLUE, CYAN)),
            {
                Literal{.row = 2, .col = 3, .text = "Select the program", .colour = BODY},
                paint(Rows{3, 3}, Cols{9, 17}, on(BLACK, CYAN)),
                Literal{.row = 3, .col = 10, .text = "LEVEL", .colour = on(BLACK, CYAN)},

                Placeholder{.row = 3, .col = 15},
                Placeholder{.row = 3, .col = 15},
                Menu{.row = 3, .col = 15, .var = level_choice},
                MenuItem{.row = 5, .col = 7, .text = " STANDARD ", .colour = ITEM, .highlight = CHOSEN},
                MenuItem{.row = 7, .col = 8, .text = " DELUXE ", .colour = ITEM, .highlight = CHOSEN},
            },
            window_shadow(9, 23),
        }),
    };
    return window;
}

}  // namespace
}  // namespace menus

void ROSTERVIEW() {
    static constexpr menus::Procedure calls[] = {STANDARDVIEW, DELUXEVIEW};
    menus::run_menu(menus::level_window(), menus::level_choice, calls);
}
