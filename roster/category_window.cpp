#include "roster/category_window.h"

#include "kit/procedures.h"
#include "kit/request.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace roster {

using namespace screen;
namespace keys = screen::keys;

namespace {

constexpr DisplayId CHOSEN_CATEGORY{1};
constexpr Attr BODY = on(BLACK, GREEN);
constexpr Attr ARROWS = on(YELLOW, BLACK);
constexpr Attr HEADING = on(WHITE, BLACK);

}  // namespace

Window category_window(int col) {
    return Window{
        .height = 7, .width = 32, .row = 11, .col = col, .see_through = true,
        .items = kit::items({
            {
                Paint{.row = 1, .col = 1, .height = 6, .width = 31, .colour = BODY},
                Literal{.row = 2, .col = 5, .text = "Use", .colour = BODY},
                Literal{.row = 2, .col = 9, .text = u8"↑", .colour = ARROWS},
                Literal{.row = 2, .col = 11, .text = "or", .colour = BODY},
                Literal{.row = 2, .col = 14, .text = u8"↓", .colour = ARROWS},
                Literal{.row = 2, .col = 16, .text = "cursors keys", .colour = BODY},
                Literal{.row = 3, .col = 9, .text = "to highlight the", .colour = BODY},
                Paint{.row = 4, .col = 4, .height = 1, .width = 25, .colour = HEADING},
                Literal{.row = 4, .col = 5, .text = "EQUIPMENT CATEGORY/TYPE", .colour = HEADING},
                Literal{.row = 5, .col = 8, .text = "you wish to view.", .colour = BODY},
                Display{.row = 6, .col = 1, .id = CHOSEN_CATEGORY, .format = string_of(30), .colour = on(GREEN, GREEN)},
                Placeholder{.row = 5, .col = 1},
                Placeholder{.row = 6, .col = 1},
                Placeholder{.row = 6, .col = 31},
            },
            kit::window_shadow(7, 32),
        }),
    };
}

void run_category_window(const Window& window, kit::Procedure table) {
    auto open = screen::open(window);
    screen::hide_cursor();
    screen::display_fields();
    records::RosRecord& ROS = records::ROS;
    // Straight to the lookup table: passing field 1 would answer the key
    // code the caller left (an Esc that closed another window) as if the
    // user had pressed it here.
    screen::select_field(2);
    for (;;) {
        screen::assign(CHOSEN_CATEGORY, ROS.CATEGORY);
        screen::clear_alerts();
        screen::alert(keys::CTRL_ESC);
        screen::alert(keys::F10);
        screen::accept();
        const int key = screen::key_code();
        if (key == keys::CTRL_ESC) return;
        if (key == keys::F10) {
            screen::complete_from_current_field();
            continue;
        }
        switch (screen::current_field()) {
        case 1:
            if (key == keys::ESC) return;
            break;
        case 2:
            records::CAT.CATEGORY = ROS.CATEGORY;
            records::RRCAT().get(records::CAT_RRCATEGORY);
            if (kit::pick(CATTABLE, ROS.CATEGORY, records::CAT.CATEGORY))
                screen::assign(CHOSEN_CATEGORY, ROS.CATEGORY);
            else
                screen::select_field(1);
            break;
        case 3:
            if (REQUEST == kit::REMOVE) {
                REQUEST = kit::DONE;
                return;
            }
            REQUEST = kit::CHANGE;
            table();
            if (REQUEST == kit::DONE) return;
            screen::select_field(2);
            break;
        default:
            break;
        }
    }
}

}  // namespace roster
