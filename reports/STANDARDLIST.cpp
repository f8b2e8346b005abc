// STANDARDLIST: the STANDARD roster print menu.
#include "menus/menu_loop.h"
#include "records/fields.h"
#include "reports/reports.h"
#include "screen/window.h"

namespace {

using namespace screen;

records::Text<32> choice_text;

constexpr Attr BORDER = on(LIGHT_CYAN, BLUE);
constexpr Attr PANEL = on(BLUE, CYAN);
constexpr Attr BAND = on(YELLOW, BLUE);
constexpr Attr SHADOW = on(DARK_GREY, BLACK);

const Window STANDARDLIST_WINDOW{
    .height = 13, .width = 29, .row = 7, .col = 9, .colour = on(WHITE, BLUE),
    .items = {
        Literal{.row = 1, .col = 1, .text = u8"╒══════════════════════════╕", .colour = BORDER},
        Repeat{.down = 10, .items = {
            Literal{.row = 2, .col = 1, .text = u8"│", .colour = BORDER},
            Literal{.row = 2, .col = 28, .text = u8"│", .colour = BORDER},
        }},
        Literal{.row = 12, .col = 1, .text = u8"╘══════════════════════════╛", .colour = BORDER},
        Paint{.row = 2, .col = 29, .height = 12, .width = 1, .colour = SHADOW, .keep = true},
        Paint{.row = 13, .col = 3, .height = 1, .width = 26, .colour = SHADOW, .keep = true},
        Paint{.row = 1, .col = 29, .keep = true},
        Paint{.row = 13, .col = 1, .width = 2, .keep = true},
        Paint{.row = 2, .col = 4, .width = 23, .colour = BAND},
        Literal{.row = 2, .col = 4, .text = "Select roster to print"},
        Paint{.row = 4, .col = 4, .height = 6, .width = 22, .colour = PANEL},
        Paint{.row = 5, .col = 26, .height = 6, .width = 1, .colour = on(BLACK, BLACK)},
        Paint{.row = 10, .col = 5, .height = 1, .width = 21, .colour = on(BLACK, BLACK)},
        Literal{.row = 4, .col = 5, .text = "List equipment by..."},
        Paint{.row = 11, .col = 2, .width = 25, .colour = BAND},
        Literal{.row = 11, .col = 10, .text = "ESC = EXIT"},
        Placeholder{.row = 11, .col = 20},
        Placeholder{.row = 11, .col = 20},
        Menu{.row = 11, .col = 20, .var = choice_text},
        MenuItem{.row = 6, .col = 7, .text = " CATEGORY-TYPE ", .colour = PANEL,
                 .highlight = on(WHITE, BLUE)},
        MenuItem{.row = 8, .col = 7, .text = " MODEL RAILROAD ", .colour = PANEL,
                 .highlight = on(WHITE, BLUE)},
    }};

}  // namespace

void STANDARDLIST() {
    static constexpr menus::Procedure rosters[] = {SHORTCATLIST, SHORTMRRLIST};
    menus::run_menu(STANDARDLIST_WINDOW, choice_text, rosters);
}
