// The pieces every roster table window is drawn from, so that each table's
// window reads like its layout: the double border with its divider lines,
// the title band, the usage line, the key line and the colours they share.
//
// Rows and columns are window positions. A window of height x width has its
// border over rows 1 to height - 1 and columns 1 to width - 1; the last row
// and column are its shadow.
#pragma once

#include <initializer_list>
#include <vector>

#include "screen/colour.h"
#include "screen/window.h"

namespace roster {

inline constexpr screen::Attr BORDER = screen::on(screen::BLACK, screen::RED);
inline constexpr screen::Attr TITLE = screen::on(screen::WHITE, screen::BLACK);
inline constexpr screen::Attr HEADINGS = screen::on(screen::YELLOW, screen::RED);
inline constexpr screen::Attr TEXT = screen::on(screen::WHITE, screen::RED);
inline constexpr screen::Attr ROWS = screen::on(screen::BLACK, screen::LIGHT_GREY);
inline constexpr screen::Attr LOCATOR = screen::on(screen::BLUE, screen::LIGHT_GREY);
inline constexpr screen::Attr EXIT_KEY = screen::on(screen::RED, screen::LIGHT_GREY);

// The double border with a divider line (╠═╣) on each of the rows, and the
// window's shadow.
std::vector<screen::Item> table_frame(int height, int width, std::initializer_list<int> dividers);
// The title at col on row 2, on a band from column 2 to the border.
std::vector<screen::Item> title(int width, int col, screen::Chars text);
// "Use ↑ and ↓ to HIGHLIGHT record and press ENTER to select." from col,
// the arrows black on light grey.
std::vector<screen::Item> usage_line(int row, int col);
// "INS key = ADD" (its text given: one table writes "add"), "ESC key = EXIT"
// on a red-on-light-grey band one column wider each side, "DEL key = DELETE".
struct KeyLine {
    int row = 1;
    int ins_col = 3;
    screen::Chars ins{"INS key = ADD"};
    int esc_col = 1;
    int del_col = 1;
};
std::vector<screen::Item> key_line(const KeyLine& line);

}  // namespace roster
