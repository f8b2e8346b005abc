/*
 * Compares the screen with what a menu test expects. Texts, items and their colours are read
 * through the harness, while shadows and untouched areas are judged by comparing two snapshots of
 * the cells. For those the background has to be drawn before the first snapshot and before the
 * menu opens. Rows and columns count from 1, and widths are in cells, not bytes.
 */
#include "screen_checks.h"

#include <sstream>

#include "screen/screen.h"

namespace menus_test {

namespace {

// Counts characters by skipping UTF-8 continuation bytes: "┌" is three bytes but one cell.
int cells_of(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Cells are stored row by row from 0, so with 80 columns row 2, column 3 is index 82.
const platform::Cell& at(const platform::Cells& cells, int row, int col) {
    return cells[static_cast<std::size_t>((row - 1) * platform::COLS + (col - 1))];
}

}  // namespace

// Takes a string because a line-drawing character is several bytes long; a count of 0 gives an
// empty string.
std::string repeat(const std::string& ch, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += ch;
    return out;
}

void expect_shown(const harness::Harness& h, const std::vector<Shown>& texts, Origin origin) {
    for (const Shown& t : texts) {
        // Position 1, 1 is the origin itself: with origin 4, 5 a text at 2, 11 stands at row 5,
        // column 15.
        const int row = origin.row + t.row - 1;
        const int col = origin.col + t.col - 1;
        const int width = cells_of(t.text);
        SCOPED_TRACE(::testing::Message() << "\"" << t.text << "\" at row " << row << ", column " << col);
        EXPECT_EQ(h.utf8(row, col, width), t.text);
        for (int i = 0; i < width; ++i) EXPECT_EQ(h.attr(row, col + i), t.attr) << "colour at column " << col + i;
    }
}

// Returns the text of the single highlighted item, or a message that no expected item text equals,
// so one comparison in the test reports either kind of failure.
std::string highlighted(const harness::Harness& h, const std::vector<ItemAt>& items, std::uint8_t normal,
                        std::uint8_t highlight) {
    std::string found;
    int count = 0;
    for (const ItemAt& item : items) {
        const int width = cells_of(item.text);
        if (h.utf8(item.row, item.col, width) != item.text) return "item \"" + item.text + "\" not shown at its place";
        if (h.all_attr(item.row, item.col, 1, width, highlight)) {
            found = item.text;
            // Counted by position, so two lit items with equal texts are still noticed.
            ++count;
        } else if (!h.all_attr(item.row, item.col, 1, width, normal)) {
            return "item \"" + item.text + "\" in neither colour";
        }
    }
    if (count == 0) return "no item highlighted";
    if (count > 1) return "several items highlighted";
    return found;
}

::testing::AssertionResult shadow_over(const platform::Cells& now, const platform::Cells& before, int row, int col,
                                       int height, int width) {
    // A shadow keeps the character beneath and changes only its colour, to dark grey on black.
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c) {
            const auto& cell = at(now, r, c);
            if (cell.ch != at(before, r, c).ch || cell.attr != 0x08)
                return ::testing::AssertionFailure()
                       << "row " << r << ", column " << c << ": char " << int(cell.ch) << " attr " << int(cell.attr)
                       << ", beneath char " << int(at(before, r, c).ch);
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult unchanged(const platform::Cells& now, const platform::Cells& before, int row, int col,
                                     int height, int width) {
    // Compares whole cells, colour as well as character.
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c)
            if (!(at(now, r, c) == at(before, r, c)))
                return ::testing::AssertionFailure() << "row " << r << ", column " << c << " changed";
    return ::testing::AssertionSuccess();
}

void draw_background() {
    for (int row = 1; row <= platform::ROWS; ++row) {
        std::string text;
        // Neighbouring cells differ and each row is shifted by 7 letters, so text put back in the
        // wrong place shows up: row 1 starts with I, row 2 with P.
        for (int col = 1; col <= platform::COLS; ++col) text += static_cast<char>('A' + (row * 7 + col) % 26);
        screen::show(row, 1, text);
    }
}

}  // namespace menus_test
