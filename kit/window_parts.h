// The pieces every procedure's window is drawn from, so that a window
// definition reads like its layout: boxes and frame lines, shade runs,
// bands and usage lines, blocks of text, drop shadows and the colours the
// windows share.
//
// Rows and columns are window positions, both ends included (Rows{2, 5} is
// rows 2 to 5). Every piece is plain window items; items() joins the lists of
// a definition in order, which is the order they are drawn in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "screen/colour.h"
#include "screen/window.h"

namespace kit {

struct Rows {
    int first = 1, last = 1;
};
struct Cols {
    int first = 1, last = 1;
};

// The drop shadow of every window: dark grey on black over the characters
// beneath.
inline constexpr screen::Attr SHADOW = screen::on(screen::DARK_GREY, screen::BLACK);
// The tables' border and their page rows.
inline constexpr screen::Attr TABLE_BORDER = screen::on(screen::BLACK, screen::RED);
inline constexpr screen::Attr PAGE_ROWS = screen::on(screen::BLACK, screen::LIGHT_GREY);

// The line characters of a box: corners, the across line and the down line;
// bottom_joint is where a single line down inside the box meets the bottom.
struct BoxStyle {
    std::u8string_view top_left, across, top_right, down, bottom_left, bottom_right, bottom_joint;
};
inline constexpr BoxStyle SINGLE{u8"┌", u8"─", u8"┐", u8"│", u8"└", u8"┘", u8"┴"};
inline constexpr BoxStyle DOUBLE{u8"╔", u8"═", u8"╗", u8"║", u8"╚", u8"╝", u8"╧"};
// Double across, single down.
inline constexpr BoxStyle MIXED{u8"╒", u8"═", u8"╕", u8"│", u8"╘", u8"╛", u8"╧"};

// A frame line of width characters in code page 437: left, fill repeated,
// right (each one character given as UTF-8; an empty end is fill too). With
// a joint, the character at column joint_col (1 = the left end) is the joint
// instead of the fill: frame_line(u8"└", u8"─", u8"┘", 36, u8"┴", 23).
std::string frame_line(std::u8string_view left, std::u8string_view fill, std::u8string_view right, int width,
                       std::u8string_view joint = u8"", int joint_col = 0);
// The same without a joint: line(u8"╠", u8"═", u8"╣", 36).
std::string line(std::u8string_view left, std::u8string_view fill, std::u8string_view right, int width);
// count characters ch (one code-page-437 character given as UTF-8).
std::string run(std::u8string_view ch, int count);

// A box outline over the rows and columns, in the style, in colour.
std::vector<screen::Item> box(Rows rows, Cols cols, const BoxStyle& style, screen::Attr colour);
// A box divided across by a single line at row `divider`, with a single line
// down from it at column `joint` to the bottom line: the key lines under a
// form. The divider and the line down are in `inner`, their ends in the
// box's colour.
std::vector<screen::Item> divided_box(Rows rows, Cols cols, const BoxStyle& style, screen::Attr colour, int divider,
                                      int joint, screen::Attr inner);
// A blanked area in colour (a band, a panel).
screen::Item paint(Rows rows, Cols cols, screen::Attr colour);
// The shade character (▓) over columns of one row.
screen::Item shade(int row, Cols cols, screen::Attr colour);
// A usage line: a band over `band` of the row and the text on it from col,
// both in colour ("ESC = EXIT" on its band).
std::vector<screen::Item> usage_line(int row, Cols band, int col, screen::Chars text, screen::Attr colour);

// A block of texts in one colour, one literal a row of the layout.
struct TextAt {
    int row = 1, col = 1;
    screen::Chars text{};
};
std::vector<screen::Item> texts(screen::Attr colour, std::initializer_list<TextAt> block);

// The drop shadow of a window of height x width: one column along the right
// edge from row 2 down and one row along the bottom from column see_through
// + 1; the top-right cell and the first see_through cells of the bottom row
// show the screen beneath unchanged. The menus and help windows leave two
// cells see-through, the tables and forms one.
std::vector<screen::Item> window_shadow(int height, int width, int see_through = 2);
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

}  // namespace kit
