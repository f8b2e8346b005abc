// The pieces the menu and help windows are drawn from, so that a window
// definition reads like its layout: boxes, divider lines, shade runs, bands,
// blocks of text and the drop shadow.
//
// Rows and columns are window positions, both ends included (Rows{2, 5} is
// rows 2 to 5). Every piece is plain window items; items() joins the lists of
// a definition in order, which is the order they are drawn in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "screen/window.h"

namespace menus {

struct Rows {
    int first = 1, last = 1;
};
struct Cols {
    int first = 1, last = 1;
};

// The line characters of a box: corners, the across line and the down line.
struct BoxStyle {
    std::u8string_view top_left, across, top_right, down, bottom_left, bottom_right;
};
inline constexpr BoxStyle SINGLE{u8"┌", u8"─", u8"┐", u8"│", u8"└", u8"┘"};
inline constexpr BoxStyle DOUBLE{u8"╔", u8"═", u8"╗", u8"║", u8"╚", u8"╝"};
// Double across, single down.
inline constexpr BoxStyle MIXED{u8"╒", u8"═", u8"╕", u8"│", u8"╘", u8"╛"};

// left, then fill up to width characters, then right, in code page 437:
// line(u8"╠", u8"═", u8"╣", 36).
std::string line(std::u8string_view left, std::u8string_view fill, std::u8string_view right, int width);
// count characters ch (one code-page-437 character given as UTF-8).
std::string run(std::u8string_view ch, int count);

// A box outline over the rows and columns, in the style, in colour.
std::vector<screen::Item> box(Rows rows, Cols cols, const BoxStyle& style, screen::Attr colour);
// A blanked area in colour (a band, a panel).
screen::Item paint(Rows rows, Cols cols, screen::Attr colour);
// The shade character (▓) over columns of one row.
screen::Item shade(int row, Cols cols, screen::Attr colour);

// A block of texts in one colour, one literal a row of the layout.
struct TextAt {
    int row = 1, col = 1;
    screen::Chars text{};
};
std::vector<screen::Item> texts(screen::Attr colour, std::initializer_list<TextAt> block);

// The drop shadow of a window of height x width: dark grey on black over the
// characters beneath, one column along the right edge from row 2 down and one
// row along the bottom from column 3; the top-right cell and the two
// bottom-left cells show the screen beneath unchanged.
std::vector<screen::Item> window_shadow(int height, int width);
// The same without the right-hand column, for a window as wide as the screen:
// the bottom row from column 3, the two bottom-left cells see-through.
std::vector<screen::Item> bottom_shadow(int height, int width);
// The shadow of a box drawn inside a see-through window: the area from
// (row, col), height x width, holds the box and its shadow; the shadow is its
// last column from the area's second row and its last row from the area's
// third column.
std::vector<screen::Item> box_shadow(int row, int col, int height, int width);

// The lists joined in order.
std::vector<screen::Item> items(std::initializer_list<std::vector<screen::Item>> parts);

}  // namespace menus
