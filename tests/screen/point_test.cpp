// Point fields over a partly filled table: starting row, blank rows, the
// edge keys, choosing.
#include <string>
#include <vector>

#include "harness/harness.h"
#include "screen/screen.h"

using namespace screen;
namespace keys = screen::keys;

namespace {

// Drives a point field's bar over a ten-row repeat group in which only some rows hold text. One
// variable, highlight, is the group's index: it picks the row that assign() writes to, gives the
// row where the bar starts and receives the row where it ends. So rows are filled first and the
// start is set after that. Unless select_field() goes straight to the point field, two accept()
// calls pass the placeholders before a third one works it.
constexpr Attr ROWS = on(BLACK, LIGHT_GREY);
constexpr DisplayId ROW_TEXT{1};

class PointTest : public harness::ScreenTest {
protected:
    int highlight = 1;
    // Ten page rows at screen rows 4-13, the bar over columns 3-14.
    // clang-format off
    const Window table{
        .height = 15, .width = 20, .row = 1, .col = 1, .colour = on(YELLOW, RED),
        .items = {
            Paint{.row = 4, .col = 3, .height = 10, .width = 12, .colour = ROWS},
            Placeholder{.row = 2, .col = 18},
            Placeholder{.row = 2, .col = 18},
            Repeat{.down = 10, .index = &highlight,
                   .items = {Display{.row = 4, .col = 4, .id = ROW_TEXT, .format = string_of(10)},
                             Point{.row = 4, .col = 3, .width = 12}}},
        }};
    // clang-format on

    // Shows texts in the given rows (1-10) of the page.
    void fill(std::vector<int> rows) {
        for (int r : rows) {
            highlight = r;
            assign(ROW_TEXT, "ROW " + std::to_string(r));
        }
    }

    // The page row the bar is on, by its colour; 0 when none.
    int bar_row() const {
        // Page row r is screen row 3 + r, so row 1 is looked for on screen row 4. All 12 cells
        // must have the reversed colour.
        int found = 0;
        for (int r = 1; r <= 10; ++r)
            if (h.all_attr(3 + r, 3, 1, 12, reverse(ROWS))) found = r;
        return found;
    }

    // Opens the table, fills rows, puts the variable at start and accepts
    // once past the placeholders with the keys.
    void run(std::vector<int> rows, int start, std::initializer_list<int> keys_in) {
        fill(rows);
        // Must follow fill(), which leaves highlight on the last row it wrote.
        highlight = start;
        h.keys(keys_in);
        accept();
        accept();
        accept();
    }
};

}  // namespace

TEST_F(PointTest, DownPastTheLastFilledRowEndsTheAcceptWithDownOnTheBottomRow) {
    auto w = open(table);
    run({1, 2, 3}, 1, {keys::DOWN, keys::DOWN, keys::DOWN});
    EXPECT_EQ(current_field(), 3);
    EXPECT_EQ(key_code(), keys::DOWN);
    // The bar was on row 3 when Down found no filled row below it. The variable goes to the page's
    // bottom row, 10, and no choice is made.
    EXPECT_EQ(highlight, 10);
    EXPECT_EQ(choice(), 0);
    EXPECT_EQ(bar_row(), 0);  // leaving the field puts the row colours back
    EXPECT_TRUE(h.all_attr(4, 3, 10, 12, ROWS));
}

TEST_F(PointTest, UpOnTheTopRowEndsTheAcceptWithUp) {
    auto w = open(table);
    run({1, 2, 3}, 2, {keys::UP, keys::UP});
    EXPECT_EQ(current_field(), 3);
    EXPECT_EQ(key_code(), keys::UP);
    EXPECT_EQ(highlight, 1);
    EXPECT_EQ(choice(), 0);
}

TEST_F(PointTest, EmptyPagePassesThePointFieldWithoutWaiting) {
    auto w = open(table);
    highlight = 4;
    accept();
    accept();
    accept();
    EXPECT_EQ(current_field(), 3);
    EXPECT_EQ(choice(), 0);
    // With no filled row there is nothing to point at, so the field passes at once and no key is
    // read.
    EXPECT_EQ(h.terminal.keys_read(), 0);
}

TEST_F(PointTest, BarStartsOnTheVariablesRowOrTheFirstFilledOne) {
    struct Case {
        int start, bar;
    } cases[] = {{2, 2}, {0, 1}, {11, 1}, {4, 1}, {6, 6}};
    // Rows 1, 2, 3 and 6 are filled. Starts 0 and 11 lie outside the page and 4 is blank, so these
    // fall back to row 1, not to the nearest filled row.
    for (const Case& c : cases) {
        auto w = open(table);
        fill({1, 2, 3, 6});
        highlight = c.start;
        h.checkpoint([&] { EXPECT_EQ(bar_row(), c.bar) << "variable " << c.start; }).key(keys::ENTER);
        accept();
        accept();
        accept();
        EXPECT_EQ(choice(), c.bar);
    }
}

TEST_F(PointTest, MovesSkipBlankRows) {
    // clang-format off
    struct Case {
        int start;
        std::vector<int> keys;
        int chosen;
    } cases[] = {
        {3, {keys::DOWN}, 6},
        {6, {keys::UP}, 3},
        {1, {keys::END}, 8},
        {8, {keys::HOME}, 1},
        {3, {keys::TAB}, 6},
        {6, {keys::SHIFT_TAB}, 3},
        {3, {keys::RIGHT}, 6},  // one column: Right and Left act as Tab and Shift+Tab
        {6, {keys::LEFT}, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        auto w = open(table);
        // Rows 4, 5 and 7 stay blank, so Down from 3 goes to 6 and Up from 6 to 3; End finds 8,
        // the last filled row, not 10.
        fill({1, 2, 3, 6, 8});
        highlight = c.start;
        for (int k : c.keys) h.key(k);
        h.key(keys::ENTER);
        accept();
        accept();
        accept();
        EXPECT_EQ(key_code(), keys::ENTER);
        EXPECT_EQ(choice(), c.chosen) << "from row " << c.start;
        EXPECT_EQ(highlight, c.chosen);
    }
}

TEST_F(PointTest, ChoosingKeysReturnWithTheRowAndTheKey) {
    for (int key : {keys::ENTER, keys::BACKSPACE, keys::PGUP, keys::PGDN, keys::INS, keys::DEL, keys::CTRL_PGUP,
                    keys::CTRL_PGDN, int{'a'}, int{' '}}) {
        auto w = open(table);
        run({1, 2, 3}, 2, {key});
        EXPECT_EQ(current_field(), 3);
        EXPECT_EQ(key_code(), key);
        EXPECT_EQ(choice(), 2) << key;
        EXPECT_EQ(highlight, 2);
    }
}

TEST_F(PointTest, TabPastTheLastRowMovesForwardAndShiftTabBeforeTheFirstBack) {
    {
        auto w = open(table);
        run({1, 2, 3}, 3, {keys::TAB});
        EXPECT_EQ(current_field(), 3);
        EXPECT_EQ(key_code(), keys::TAB);
        EXPECT_EQ(choice(), 0);
    }
    {
        auto w = open(table);
        run({1, 2, 3}, 1, {keys::SHIFT_TAB});
        EXPECT_EQ(current_field(), 2);  // backward: to the placeholder before it
        EXPECT_EQ(key_code(), keys::SHIFT_TAB);
    }
    {
        auto w = open(table);
        run({1, 2, 3}, 2, {keys::ESC});
        EXPECT_EQ(current_field(), 2);
        EXPECT_EQ(key_code(), keys::ESC);
    }
}

TEST_F(PointTest, OtherKeysBeepAndTheBarStays) {
    auto w = open(table);
    fill({1, 2, 3});
    highlight = 2;
    // The check is queued after the three keys, so it sees the bar once they have been refused;
    // Enter comes later to end the accept.
    h.keys({keys::F1, keys::F(5), keys::ctrl('a')}).checkpoint([&] {
        EXPECT_EQ(bar_row(), 2);
        EXPECT_EQ(h.beeps(), 3);
    });
    h.key(keys::ENTER);
    accept();
    accept();
    accept();
    EXPECT_EQ(choice(), 2);
}

TEST_F(PointTest, BarKeepsTheCharactersAndReversesTheRowColour) {
    auto w = open(table);
    fill({1, 2, 3});
    highlight = 2;
    h.checkpoint([&] {
        // Page row 2 is screen row 5. The bar starts one column left of the text, so the first
        // character is a blank. Black on light grey, 0x70, turns into 0x07.
        EXPECT_EQ(h.text(5, 3, 12), " ROW 2      ");
        EXPECT_TRUE(h.all_attr(5, 3, 1, 12, 0x07));
        EXPECT_EQ(h.attr(5, 15), on(YELLOW, RED));  // the bar's width only
    });
    h.key(keys::ENTER);
    accept();
    accept();
    accept();
}

TEST_F(PointTest, WindowWithoutPositionOpensNextToTheBar) {
    auto w = open(table);
    run({1, 2, 3, 4, 5}, 5, {keys::ENTER});  // the bar on screen row 8, columns 3-14
    const Window form{.height = 9, .width = 37};
    auto f = open(form);
    // One row below the bar's row 8 and one column right of its last column, 14; the form's 9 rows
    // and 37 columns fit from there.
    EXPECT_EQ(f.row(), 9);
    EXPECT_EQ(f.col(), 15);
}

TEST_F(PointTest, CompleteTheScreenChoosesTheStartingRow) {
    auto w = open(table);
    fill({1, 2, 3});
    highlight = 3;
    select_field(3);
    complete_screen();
    accept();
    EXPECT_EQ(current_field(), 3);
    EXPECT_EQ(choice(), 3);
    // The row was chosen from the variable without a key, so the key code is 0.
    EXPECT_EQ(key_code(), 0);
}
