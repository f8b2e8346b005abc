/*
 * Turns the sizes and columns of a roster window into lists of screen items, without drawing
 * anything itself. A band painted under a text stands before that text in the list.
 */
#include "roster/roster_window.h"

#include "kit/window_parts.h"

namespace roster {

using kit::Cols;
using kit::Rows;
using screen::Item;
using screen::Literal;

// With height 20 and width 60 the box covers rows 1 to 19 and columns 1 to 59, which leaves row 20
// and column 60 to the shadow.
std::vector<Item> table_frame(int height, int width, std::initializer_list<int> dividers) {
    std::vector<Item> out = kit::box(Rows{1, height - 1}, Cols{1, width - 1}, kit::DOUBLE, BORDER);
    for (int row : dividers)
        out.push_back(
            Literal{.row = row, .col = 1, .text = kit::line(u8"╠", u8"═", u8"╣", width - 1), .colour = BORDER});
    for (Item& shadow : kit::window_shadow(height, width)) out.push_back(std::move(shadow));
    return out;
}

std::vector<Item> title(int width, int col, screen::Chars text) {
    return {
        kit::paint(Rows{2, 2}, Cols{2, width - 2}, TITLE),
        Literal{.row = 2, .col = col, .text = std::move(text), .colour = TITLE},
    };
}

std::vector<Item> usage_line(int row, int col) {
    return {
        Literal{.row = row, .col = col, .text = "Use", .colour = TEXT},
        Literal{.row = row, .col = col + 4, .text = u8"↑", .colour = ROWS},
        Literal{.row = row, .col = col + 6, .text = "and", .colour = TEXT},
        Literal{.row = row, .col = col + 10, .text = u8"↓", .colour = ROWS},
        Literal{.row = row, .col = col + 12, .text = "to HIGHLIGHT record and press ENTER to select.", .colour = TEXT},
    };
}

std::vector<Item> key_line(const KeyLine& line) {
    // The exit text has 14 characters: with esc_col 20 it fills columns 20 to 33 and the band 19
    // to 34, so a longer text needs a wider band.
    return {
        Literal{.row = line.row, .col = line.ins_col, .text = line.ins, .colour = TEXT},
        kit::paint(Rows{line.row, line.row}, Cols{line.esc_col - 1, line.esc_col + 14}, EXIT_KEY),
        Literal{.row = line.row, .col = line.esc_col, .text = "ESC key = EXIT", .colour = EXIT_KEY},
        Literal{.row = line.row, .col = line.del_col, .text = "DEL key = DELETE", .colour = TEXT},
    };
}

}  // namespace roster
