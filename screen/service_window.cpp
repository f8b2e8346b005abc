/*
 * Appends the fill, border and shadow of a box to an item list that the caller goes on filling
 * with its own texts.
 */
#include "screen/service_window.h"

namespace screen::detail {

void add_box(std::vector<Item>& items, int rows, int cols, Attr colour) {
    // The fill goes in first: items are drawn in list order, and a paint without keep blanks its
    // cells.
    items.push_back(Paint{.row = 1, .col = 1, .height = rows, .width = cols, .colour = colour});
    std::string top = Chars(u8"╔").bytes, bottom = Chars(u8"╚").bytes, side = Chars(u8"║").bytes;
    std::string line = Chars(u8"═").bytes;
    for (int i = 0; i < cols - 2; ++i) top += line, bottom += line;
    top += Chars(u8"╗").bytes;
    bottom += Chars(u8"╝").bytes;
    items.push_back(Literal{.row = 1, .col = 1, .text = top});
    items.push_back(Literal{.row = rows, .col = 1, .text = bottom});
    items.push_back(
        Repeat{.down = rows - 2,
               .items = {Literal{.row = 2, .col = 1, .text = side}, Literal{.row = 2, .col = cols, .text = side}}});
    Attr shadow = on(DARK_GREY, BLACK);
    // The two shadow strips meet at row rows + 1, column cols + 1, so a 7 x 50 box takes up a
    // window of 8 x 51.
    items.push_back(Paint{.row = 2, .col = cols + 1, .height = rows, .width = 1, .colour = shadow, .keep = true});
    items.push_back(Paint{.row = rows + 1, .col = 3, .height = 1, .width = cols - 1, .colour = shadow, .keep = true});
}

}  // namespace screen::detail
