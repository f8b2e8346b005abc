/*
 * Draws a small prompt window and runs a selection that pairs the CATTABLE lookup with a table
 * given by the caller. The choice passes between the two through ROS.CATEGORY, which a category
 * table reads when it opens. The window is made separately from the run, so each caller can choose
 * its column and its table.
 */
#include "roster/category_window.h"

#include "kit/procedures.h"
#include "kit/selection_window.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "screen/screen.h"

namespace roster {

using namespace screen;

namespace {

constexpr DisplayId CHOSEN_CATEGORY{1};
constexpr Attr BODY = on(BLACK, GREEN);
constexpr Attr ARROWS = on(YELLOW, BLACK);
constexpr Attr HEADING = on(WHITE, BLACK);

}  // namespace

// The panel paints 31 by 6 of the 32 by 7 window, and the last row and column are left to the
// shadow. The chosen category-type on row 6 is green on green, so it is present but cannot be read
// on the screen.
Window category_window(int col) {
    // clang-format off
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
    // clang-format on
}

// The table should be one that takes its range from ROS.CATEGORY; one that ignores it would show
// the same records for every choice.
void run_category_window(const Window& window, kit::Procedure table) {
    kit::run_selection(kit::selection(window, CHOSEN_CATEGORY, records::ROS.CATEGORY, records::CAT.CATEGORY,
                                      records::CAT_RRCATEGORY, CATTABLE, table));
}

}  // namespace roster
