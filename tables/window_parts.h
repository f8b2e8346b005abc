// Pieces the windows of the tables and forms are drawn with: frame lines
// and the colours they share.
#pragma once

#include <string>

#include "screen/colour.h"
#include "screen/window.h"

namespace tables {

// The tables' border, the page rows and the shadow of every window.
inline constexpr screen::Attr TABLE_BORDER = screen::on(screen::BLACK, screen::RED);
inline constexpr screen::Attr PAGE_ROWS = screen::on(screen::BLACK, screen::LIGHT_GREY);
inline constexpr screen::Attr SHADOW = screen::on(screen::DARK_GREY, screen::BLACK);

// A frame line of width characters: left, fill repeated, right (each one
// box-drawing character given as UTF-8). With a joint, the character at
// column joint_col (1 = the left end) is the joint instead of the fill.
std::string frame_line(std::u8string_view left, std::u8string_view fill, std::u8string_view right, int width,
                       std::u8string_view joint = u8"", int joint_col = 0);

}  // namespace tables
