// Assertions that read like the layout tables of the menu and help windows:
// a text at a place in a colour, which menu item is highlighted, a shadow
// over what the screen showed before.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "platform/terminal.h"

namespace menus_test {

// text (UTF-8) at screen row and column, every cell of it in attr.
struct Shown {
    int row = 1, col = 1;
    std::string text;
    std::uint8_t attr = 0;
};

// Checks each text against the display; `origin` is the screen position of
// the window's row 1, column 1 when the rows and columns are the window's.
struct Origin {
    int row = 1, col = 1;
};
void expect_shown(const harness::Harness& h, const std::vector<Shown>& texts, Origin origin = {});

// count copies of a UTF-8 character.
std::string repeat(const std::string& ch, int count);

// A menu item as the user sees it: its place and text.
struct ItemAt {
    int row = 1, col = 1;
    std::string text;
};
// The text of the one item drawn all in `highlight` while every other item
// is all in `normal`; otherwise a description of what is wrong.
std::string highlighted(const harness::Harness& h, const std::vector<ItemAt>& items, std::uint8_t normal,
                        std::uint8_t highlight);

// Every cell of the area shows the character `before` showed there, in dark
// grey on black.
::testing::AssertionResult shadow_over(const platform::Cells& now, const platform::Cells& before, int row, int col,
                                       int height, int width);
// Every cell of the area is as `before` showed it, character and colour.
::testing::AssertionResult unchanged(const platform::Cells& now, const platform::Cells& before, int row, int col,
                                     int height, int width);

// Fills the display with a pattern of letters in light grey on black, so
// that what a window keeps or restores can be told from blanks.
void draw_background();

}  // namespace menus_test
