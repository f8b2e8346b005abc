/*
 * Runs the top-level menu in a window that fills the screen. The window is built on first use and
 * shares two things with the code around it: the choice text, which run_menu blanks on opening,
 * and the display id, which show_today fills. Each pass of the loop refreshes the date, waits for
 * a key and, on a choice, calls an entry of the table in MAIN before coming back to the menu.
 */
#include "about/version.h"
#include "kit/menu_loop.h"
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "screen/screen.h"
#include "values/text.h"

#include <string>

namespace menus {
namespace {

using namespace kit;
using namespace screen;

// The window's menu field and run_menu must be given this same object, which has to last as long
// as the static window.
values::Text<32> main_choice;
// Links the Display item in the window to the assign call in show_today.
constexpr DisplayId TODAY{1};

constexpr Attr FRAME = on(LIGHT_GREY, BLUE);
constexpr Attr BODY = on(WHITE, BLUE);
constexpr Attr TITLE = on(WHITE, RED);
constexpr Attr PANEL = on(RED, LIGHT_GREY);
constexpr Attr ITEM = on(BLUE, LIGHT_GREY);
// ITEM with its two colours swapped, so the highlighted choice shows as the reverse of the others.
constexpr Attr CHOSEN = on(LIGHT_GREY, BLUE);

// List order matters: the divider on row 20 is drawn over the box sides, and its junction at
// column 42 comes after it, or the divider would wipe it out. A Repeat counts from its item's own
// row, so down = 11 from row 9 draws the centre line on rows 9 to 19.
const Window& main_window() {
    // clang-format off
    static const Window window{
        .height = 25, .width = 80, .row = 1, .col = 1, .colour = BODY,
        .items = items({
            {
                shade(1, Cols{1, 80}, FRAME),
                shade(7, Cols{1, 80}, FRAME),
                shade(25, Cols{1, 80}, FRAME),
                // The title box, rows 2-6.
                Repeat{.down = 5, .items = {shade(2, Cols{1, 2}, FRAME), shade(2, Cols{80, 80}, FRAME)}},
                shade(2, Cols{79, 79}, FRAME),
            },
            box(Rows{2, 5}, Cols{3, 78}, DOUBLE, FRAME),
            usage_line(3, Cols{28, 54}, 30, std::string("CARLEDGER - Version ") + about::VERSION, TITLE),
            {
                Display{.row = 4, .col = 5, .id = TODAY, .format = date_style(1), .colour = BODY},
                shade(6, Cols{1, 4}, FRAME),
                Repeat{.down = 3, .items = {shade(3, Cols{79, 79}, SHADOW)}},
                shade(6, Cols{5, 79}, SHADOW),
                // The menu box, rows 8-24.
                Repeat{.down = 16, .items = {shade(8, Cols{1, 2}, FRAME), shade(8, Cols{80, 80}, FRAME)}},
                shade(8, Cols{79, 79}, FRAME),
            },
            box(Rows{8, 23}, Cols{3, 78}, DOUBLE, FRAME),
            {
                Literal{.row = 8, .col = 42, .text = u8"╤", .colour = FRAME},
                Repeat{.down = 11, .items = {Literal{.row = 9, .col = 42, .text = u8"│", .colour = FRAME}}},
                Literal{.row = 20, .col = 3, .text = line(u8"╠", u8"═", u8"╣", 76), .colour = FRAME},
                Literal{.row = 20, .col = 42, .text = u8"╧", .colour = FRAME},
                paint(Rows{9, 19}, Cols{4, 41}, PANEL),
                paint(Rows{9, 19}, Cols{43, 77}, BODY),
                Literal{.row = 10, .col = 5, .text = "View/Update", .colour = PANEL},
                Literal{.row = 18, .col = 5, .text = "Print", .colour = PANEL},
                Literal{.row = 21, .col = 8, .text = "Use", .colour = BODY},
                Literal{.row = 21, .col = 12, .text = u8"↑", .colour = PANEL},
                Literal{.row = 21, .col = 14, .text = "and", .colour = BODY},
                Literal{.row = 21, .col = 18, .text = u8"↓", .colour = PANEL},
                Literal{.row = 21, .col = 20, .text = "arrows to highlight choice and press <ENTER> to select.",
                        .colour = BODY},
                Literal{.row = 22, .col = 57, .text = "Press ESCape to EXIT", .colour = on(YELLOW, BLUE)},
                Repeat{.down = 15, .items = {shade(9, Cols{79, 79}, SHADOW)}},
                shade(24, Cols{5, 79}, SHADOW),
                shade(24, Cols{1, 4}, FRAME),
                shade(24, Cols{80, 80}, FRAME),
            },
            menu_fields(4, 13, main_choice),
            {
                MenuItem{.row = 10, .col = 17, .text = " Equipment Roster ", .colour = ITEM, .highlight = CHOSEN},
                MenuItem{.row = 12, .col = 17, .text = " Model Scales ", .colour = ITEM, .highlight = CHOSEN},
                MenuItem{.row = 14, .col = 17, .text = " Categories - Types ", .colour = ITEM, .highlight = CHOSEN},
                MenuItem{.row = 16, .col = 17, .text = " Roadnames", .colour = ITEM, .highlight = CHOSEN},
                MenuItem{.row = 18, .col = 17, .text = " DELUXE level rosters ", .colour = ITEM, .highlight = CHOSEN},
            },
        }),
    };
    // clang-format on
    return window;
}

// Called before every accept, so a new date appears at the next pass of the menu loop, not at
// midnight itself.
void show_today() { assign(TODAY, today()); }

}  // namespace
}  // namespace menus

void MAIN() {
    // Must follow the MenuItem order in the window: choice n runs index n - 1, so the third item,
    // Categories - Types, runs CATTABLE at index 2.
    static constexpr kit::Procedure calls[] = {
        ROSTERVIEW, SCALETABLE, CATTABLE, NAMETABLE, ROSTERLISTS,
    };
    kit::run_menu(menus::main_window(), menus::main_choice, calls, menus::show_today);
}
