// STANDARDLIST: the STANDARD roster print menu.
#include "kit/menu_loop.h"
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "screen/window.h"
#include "values/text.h"

namespace {

using namespace kit;
using namespace screen;

// The window and run_menu must be given this same variable. The longest label takes 16 of its 32
// characters.
values::Text<32> choice_text;

constexpr Attr BORDER = on(LIGHT_CYAN, BLUE);
constexpr Attr PANEL = on(BLUE, CYAN);
constexpr Attr BAND = on(YELLOW, BLUE);

// The window object is built on the first call and reused after that. The box stops at row 12 and
// column 28, leaving the last row and column of the 13 by 29 window to the shadow. The title and
// the exit line carry no colour of their own and stand on BAND strips listed just before them, so
// keep each strip ahead of its text.
const Window& standardlist_window() {
    // clang-format off
    static const Window window{
        .height = 13, .width = 29, .row = 7, .col = 9, .colour = on(WHITE, BLUE),
        .items = items({
            box(Rows{1, 12}, Cols{1, 28}, MIXED, BORDER),
            window_shadow(13, 29),
            {
                Paint{.row = 2, .col = 4, .width = 23, .colour = BAND},
                Literal{.row = 2, .col = 4, .text = "Select roster to print"},
                paint(Rows{4, 9}, Cols{4, 25}, PANEL),
                paint(Rows{5, 10}, Cols{26, 26}, on(BLACK, BLACK)),
                paint(Rows{10, 10}, Cols{5, 25}, on(BLACK, BLACK)),
                Literal{.row = 4, .col = 5, .text = "List equipment by..."},
                Paint{.row = 11, .col = 2, .width = 25, .colour = BAND},
                Literal{.row = 11, .col = 10, .text = "ESC = EXIT"},
            },
            menu_fields(11, 20, choice_text),
            {
                MenuItem{.row = 6, .col = 7, .text = " CATEGORY-TYPE ", .colour = PANEL,
                         .highlight = on(WHITE, BLUE)},
                MenuItem{.row = 8, .col = 7, .text = " MODEL RAILROAD ", .colour = PANEL,
                         .highlight = on(WHITE, BLUE)},
            },
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

void STANDARDLIST() {
    // Same order as the MenuItem entries: row 6 goes with SHORTCATLIST, row 8 with SHORTMRRLIST. A
    // new roster needs an entry in both places.
    static constexpr kit::Procedure rosters[] = {SHORTCATLIST, SHORTMRRLIST};
    kit::run_menu(standardlist_window(), choice_text, rosters);
}
