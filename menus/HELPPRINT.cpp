/*
 * Lays three shadowed boxes over the print menu and waits at the pause in the lowest one. Items
 * are drawn in list order, so the fills come before the texts, and the arrows come after the boxes
 * because their last character, in column 3, replaces a piece of the left border. Each shadow area
 * is one row and one column larger than its box: rows 1 to 8 and columns 3 to 32 give a height of
 * 9 and a width of 31.
 */
#include "kit/help_loop.h"
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "screen/screen.h"

namespace menus {
namespace {

using namespace kit;
using namespace screen;

// See-through: only the three boxes are drawn, the print menu stays readable
// around them. The first two point at the menu's two groups of choices.
const Window& print_help_window() {
    // clang-format off
    static const Window window{
        .height = 23, .width = 33, .row = 2, .col = 34, .see_through = true,
        .items = items({
            {
                paint(Rows{2, 7}, Cols{4, 31}, HELP_BODY),
                paint(Rows{12, 16}, Cols{4, 31}, HELP_BODY),
            },
            box(Rows{1, 8}, Cols{3, 32}, MIXED, HELP_BORDER),
            box_shadow(1, 3, 9, 31),
            box(Rows{11, 17}, Cols{3, 32}, MIXED, HELP_BORDER),
            box_shadow(11, 3, 8, 31),
            box(Rows{20, 22}, Cols{3, 32}, MIXED, HELP_BORDER),
            box_shadow(20, 3, 4, 31),
            texts(HELP_BORDER, {
                {6, 1, u8"◄─┤"},
                {13, 1, u8"◄─┤"},
            }),
            texts(HELP_BODY, {
                {2, 7, "These options print the"},
                {3, 5, "ENTIRE equipment roster,"},
                {4, 5, "in alphabetical order by"},
                {5, 5, "equipment category-type"},
                {6, 5, "or by the model railroad"},
                {7, 5, "reporting marks."},
                {12, 7, "These options print only"},
                {13, 5, "the equipment in the roster"},
                {14, 5, "for the category-type or"},
                {15, 5, "model railroad reporting"},
                {16, 5, "marks which you select."},
            }),
            help_pause(21, Cols{4, 32}, 8, "press ESCAPE to clear"),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace
}  // namespace menus

// No F-1 procedure is passed, so this help has no further page.
void HELPPRINT() { kit::run_help(menus::print_help_window()); }
