// Opening and closing windows: placing, colours, see-through cells, the
// saved rectangle.
#include <string>

#include "harness/harness.h"
#include "screen/screen.h"

using namespace screen;
namespace keys = screen::keys;

namespace {

// Opens windows over a known screen and compares the cells afterwards. A window lives as long as
// the object that owns it, so the inner blocks decide when it closes and puts back the cells it
// covered. Item positions count from 1 inside the window: screen row = window row + item row - 1,
// and columns likewise. The first tests check where a window is placed, the later ones how cells,
// colours, field numbers and display values follow from the definition.
class WindowTest : public harness::ScreenTest {
protected:
    // Fills the screen with a pattern whose every cell differs, so that a
    // restore that misses or overshoots shows.
    void fill_pattern() {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                // The override colour makes show() use this cell's own colour. Row 1, column 1
                // gets foreground 2, background 1 and the letter 'A' + 8 = 'I'.
                set_colour((r + c) % 16, r % 8);
                show(r, c, std::string(1, static_cast<char>('A' + (r * 7 + c) % 26)));
            }
        // Without this the override would also recolour the windows a test opens next.
        colour_off();
    }
};

// A menu of one column, for opening windows next to a chosen item.
values::Text<32> menu_choice;
// clang-format off
const Window MENU_WINDOW{
    .height = 25, .width = 80, .row = 1, .col = 1, .colour = on(WHITE, BLUE),
    .items = {
        Placeholder{.row = 1, .col = 1},
        Menu{.row = 1, .col = 1, .var = menu_choice},
        MenuItem{.row = 10, .col = 17, .text = " First "},
        MenuItem{.row = 16, .col = 17, .text = " Sixteen "},
    }};
// clang-format on

Window unplaced(int height, int width) { return Window{.height = height, .width = width, .colour = on(BLACK, CYAN)}; }

}  // namespace

TEST_F(WindowTest, WindowWithoutPositionOpensNextToTheChosenMenuItem) {
    // The item " Sixteen " sits on row 16, columns 17-25.
    // clang-format off
    struct Case {
        int height, width, top, left;
    } cases[] = {
        {20, 30, 3, 26},   // does not fit below: centred
        {9, 30, 17, 26},   // fits below, right of the item
        {20, 60, 3, 11},   // nor to the right: centred across
        {12, 50, 4, 26},   // above the item: ends on row 15
    };
    // clang-format on
    for (const Case& c : cases) {
        // Below row 16, 9 rows just fit on 17-25. 12 rows would end on 28, so they go above, on
        // 4-15. 20 rows fit neither way and are centred at (25 - 20) / 2 + 1 = 3. Across, 60
        // columns from 26 would end on 85, so they start at (80 - 60) / 2 + 1 = 11.
        auto menu = open(MENU_WINDOW);
        // Puts the menu's bar on the second item, so that Enter chooses it.
        menu_choice = " Sixteen ";
        h.key(keys::ENTER);
        accept();  // the placeholder
        accept();  // the menu: Enter chooses " Sixteen "
        // The expected corners hold only when this item was the one chosen, so the test stops here
        // otherwise.
        ASSERT_EQ(choice(), 2);
        Window def = unplaced(c.height, c.width);
        auto w = open(def);
        EXPECT_EQ(w.row(), c.top) << c.height << "x" << c.width;
        EXPECT_EQ(w.col(), c.left) << c.height << "x" << c.width;
    }
}

TEST_F(WindowTest, WindowWithoutPositionBeforeAnyFieldOpensAtTheTopLeft) {
    Window def = unplaced(5, 10);
    auto w = open(def);
    // The same place as next to a field at row 1, column 1 with width 0.
    EXPECT_EQ(w.row(), 2);
    EXPECT_EQ(w.col(), 1);
}

TEST_F(WindowTest, PositionedWindowOpensAtItsPosition) {
    const Window def{.height = 9, .width = 23, .row = 10, .col = 12, .colour = on(BLUE, CYAN)};
    auto w = open(def);
    EXPECT_EQ(w.row(), 10);
    EXPECT_EQ(w.col(), 12);
    EXPECT_TRUE(h.all_attr(10, 12, 9, 23, 0x31));
    EXPECT_EQ(h.text(10, 12, 23), std::string(23, ' '));
    // The window ends on row 18 and column 34; these three cells lie just outside it on the left,
    // on the right and below.
    EXPECT_EQ(h.attr(10, 11), 0x07);
    EXPECT_EQ(h.attr(10, 35), 0x07);
    EXPECT_EQ(h.attr(19, 12), 0x07);
}

TEST_F(WindowTest, PositionedWindowThatDoesNotFitIsPlacedByTheSameRule) {
    // Its row minus 1 stands for the field's row, its column for the field's, width 0.
    // clang-format off
    struct Case {
        int row, col, height, width, top, left;
    } cases[] = {
        {20, 75, 10, 20, 9, 56},  // ends on the row above row 20 and on column 75
        {5, 20, 22, 70, 2, 6},    // centred both ways
        {17, 11, 10, 60, 6, 11},  // too low only: ends on row 15
        {16, 11, 10, 60, 16, 11}, // fits, down to row 25
    };
    // clang-format on
    for (const Case& c : cases) {
        // In the first case the field's row is 19: 10 rows from 20 would pass row 25, so they take
        // 9-18, and the 20 columns take 56-75. In the third, rows 17-26 would be one too many, so
        // the window takes 6-15, above field row 16. The fourth ends exactly on row 25.
        const Window def{.height = c.height, .width = c.width, .row = c.row, .col = c.col, .colour = on(BLUE, CYAN)};
        auto w = open(def);
        EXPECT_EQ(w.row(), c.top) << c.row << "," << c.col;
        EXPECT_EQ(w.col(), c.left) << c.row << "," << c.col;
        EXPECT_TRUE(h.all_attr(c.top, c.left, c.height, c.width, 0x31));
    }
}

TEST_F(WindowTest, ClosingRestoresExactlyTheCoveredRectangle) {
    fill_pattern();
    const platform::Cells before = cells();
    {
        const Window def{.height = 7, .width = 31, .row = 5, .col = 20, .colour = on(WHITE, RED)};
        auto w = open(def);
        // Drawing outside the window while it is open stays: closing writes
        // back only its own rectangle.
        show(1, 1, "XY");
        // The window covers rows 5-11, columns 20-50, so this cell touches its bottom right corner
        // from outside.
        show(12, 51, "Z");
    }
    // Only ch changes in the expected copy; the rest of those three cells must still be as the
    // pattern left it.
    platform::Cells expected = before;
    expected[0].ch = 'X';
    expected[1].ch = 'Y';
    expected[11 * 80 + 50].ch = 'Z';
    EXPECT_EQ(cells(), expected);
}

TEST_F(WindowTest, NestedWindowsCloseInTurnAndInheritTheColourBeneath) {
    fill_pattern();
    const platform::Cells before = cells();
    const Window outer{.height = 10, .width = 40, .row = 3, .col = 3, .colour = on(YELLOW, BLUE)};
    const Window inner{.height = 4, .width = 10, .row = 5, .col = 30};  // inherits
    auto a = open(outer);
    const platform::Cells with_outer = cells();
    {
        auto b = open(inner);
        EXPECT_TRUE(h.all_attr(5, 30, 4, 10, 0x1E));
    }
    EXPECT_EQ(cells(), with_outer);
    {
        auto moved = std::move(a);  // the window stays open in its new owner
        EXPECT_EQ(cells(), with_outer);
    }
    // The window closed when its new owner, moved, went out of scope, although a is still there.
    EXPECT_EQ(cells(), before);
}

TEST_F(WindowTest, SeeThroughWindowDrawsOnlyItsItems) {
    fill_pattern();
    const platform::Cells before = cells();
    // clang-format off
    const Window def{
        .height = 6, .width = 20, .row = 4, .col = 10, .colour = on(WHITE, BLACK), .see_through = true,
        .items = {
            Paint{.row = 2, .col = 2, .height = 2, .width = 5, .colour = on(WHITE, RED)},
            Literal{.row = 5, .col = 3, .text = "see", .colour = on(YELLOW, BLUE)},
        }};
    // clang-format on
    {
        auto w = open(def);
        for (int r = 4; r <= 9; ++r)
            for (int c = 10; c <= 29; ++c) {
                // In screen positions, with the window at row 4, column 10: the paint takes rows
                // 5-6, columns 11-15, the text row 8, columns 12-14.
                bool painted = r >= 5 && r <= 6 && c >= 11 && c <= 15;
                bool text = r == 8 && c >= 12 && c <= 14;
                if (painted || text) continue;
                EXPECT_EQ(cells()[(r - 1) * 80 + c - 1], before[(r - 1) * 80 + c - 1]) << r << "," << c;
            }
        EXPECT_EQ(h.text(5, 11, 5), "     ");
        EXPECT_TRUE(h.all_attr(5, 11, 2, 5, 0x4F));
        EXPECT_EQ(h.text(8, 12, 3), "see");
        EXPECT_EQ(h.attr(8, 12), 0x1E);
    }
    EXPECT_EQ(cells(), before);
}

TEST_F(WindowTest, CodeZeroInALiteralLeavesTheCellBeneath) {
    // clang-format off
    const Window def{
        .height = 3, .width = 20, .row = 2, .col = 2, .colour = on(WHITE, BLUE),
        .items = {
            Literal{.row = 1, .col = 1, .text = "ABCDE", .colour = on(YELLOW, RED)},
            Literal{.row = 1, .col = 1, .text = "x\0y\0\0z", .colour = on(BLACK, CYAN)},
        }};
    // clang-format on
    auto w = open(def);
    // Codes 2, 4 and 5 of the second literal are zero, so B, D and E of the first stay; z falls
    // one column past the first one's end.
    EXPECT_EQ(h.text(2, 2, 6), "xByDEz");
    EXPECT_EQ(h.attr(2, 2), 0x30);
    EXPECT_EQ(h.attr(2, 3), 0x4E);  // colour beneath kept too
    EXPECT_EQ(h.attr(2, 5), 0x4E);
    EXPECT_EQ(h.attr(2, 6), 0x4E);
    EXPECT_EQ(h.attr(2, 7), 0x30);
}

TEST_F(WindowTest, ShadowRecoloursTheCharactersBeneathAndCornersStaySeeThrough) {
    fill_pattern();
    const platform::Cells before = cells();
    auto at = [&](int r, int c) { return before[(r - 1) * 80 + c - 1]; };
    // 5 x 12 at row 3, column 5: the box is 4 x 11, shadow at column 11 and row 5.
    // clang-format off
    const Window def{
        .height = 5, .width = 12, .row = 3, .col = 5, .colour = on(WHITE, RED),
        .items = {
            Paint{.row = 1, .col = 12, .height = 1, .width = 1, .keep = true},
            Paint{.row = 2, .col = 12, .height = 4, .width = 1, .colour = on(DARK_GREY, BLACK), .keep = true},
            Paint{.row = 5, .col = 1, .height = 1, .width = 2, .keep = true},
            Paint{.row = 5, .col = 3, .height = 1, .width = 9, .colour = on(DARK_GREY, BLACK), .keep = true},
        }};
    // clang-format on
    auto w = open(def);
    // A paint with keep and no colour leaves the cell whole; with a colour it changes the
    // attribute and leaves the character.
    EXPECT_EQ(cells()[2 * 80 + 15], at(3, 16));  // top-right corner untouched
    EXPECT_EQ(cells()[6 * 80 + 4], at(7, 5));    // bottom-left cells untouched
    EXPECT_EQ(cells()[6 * 80 + 5], at(7, 6));
    for (int r = 4; r <= 7; ++r) {
        EXPECT_EQ(h.ch(r, 16), at(r, 16).ch);
        EXPECT_EQ(h.attr(r, 16), 0x08);
    }
    for (int c = 7; c <= 15; ++c) {
        EXPECT_EQ(h.ch(7, c), at(7, c).ch);
        EXPECT_EQ(h.attr(7, c), 0x08);
    }
    EXPECT_TRUE(h.all_attr(3, 5, 4, 11, 0x4F));
}

TEST_F(WindowTest, ItemsWithoutColourTakeTheColourPaintedBeneath) {
    values::Text<10> value;
    values::Text<32> choice_text;
    // clang-format off
    const Window def{
        .height = 10, .width = 40, .row = 1, .col = 1, .colour = on(WHITE, BLUE),
        .items = {
            Paint{.row = 3, .col = 1, .height = 5, .width = 40, .colour = on(RED, LIGHT_GREY)},
            Literal{.row = 1, .col = 2, .text = "on blue"},
            Literal{.row = 3, .col = 2, .text = "on grey"},
            Entry{.row = 4, .col = 2, .format = string_of(10), .var = value},
            Menu{.row = 1, .col = 1, .var = choice_text},
            MenuItem{.row = 5, .col = 2, .text = " Item "},
            MenuItem{.row = 6, .col = 2, .text = " Other ", .highlight = on(YELLOW, BLACK)},
        }};
    // clang-format on
    auto w = open(def);
    // Row 1 lies above the paint and takes the window's white on blue; the paint on rows 3-7 gives
    // the items there red on light grey, 0x74.
    EXPECT_EQ(h.attr(1, 2), 0x1F);
    EXPECT_EQ(h.attr(3, 2), 0x74);
    EXPECT_TRUE(h.all_attr(4, 2, 1, 10, 0x74));
    EXPECT_EQ(h.attr(5, 2), 0x74);
    // The highlight appears only now, not at open. choice_text is blank and matches no item, so
    // the first one is taken, and 0x74 reversed is 0x47.
    display_fields();  // the menu highlights its first item: the reverse
    EXPECT_TRUE(h.all_attr(5, 2, 1, 6, 0x47));
    choice_text = " Other ";
    display_fields();
    // The first item gets its plain colour back, and the second shows the highlight it names,
    // 0x0E, instead of the reverse.
    EXPECT_TRUE(h.all_attr(5, 2, 1, 6, 0x74));
    EXPECT_TRUE(h.all_attr(6, 2, 1, 7, 0x0E));
}

TEST_F(WindowTest, RepeatGroupFillsItsFirstColumnThenTheNext) {
    // clang-format off
    const Window def{
        .height = 10, .width = 40, .row = 1, .col = 1, .colour = on(WHITE, BLUE),
        .items = {
            Repeat{.down = 3, .across = 2, .row_step = 2, .col_step = 10,
                   .items = {Literal{.row = 2, .col = 3, .text = "*"}}},
        }};
    // clang-format on
    auto w = open(def);
    for (int r : {2, 4, 6})
        for (int c : {3, 13}) EXPECT_EQ(h.ch(r, c), '*') << r << "," << c;
    // One more step down would be row 8 and one more across column 23; the group stops before
    // both.
    EXPECT_EQ(h.ch(8, 3), ' ');
    EXPECT_EQ(h.ch(2, 23), ' ');
}

TEST_F(WindowTest, FieldsAreNumberedInDefinitionOrderCountingGroupsOnce) {
    int row = 2;
    values::Text<5> a;
    // clang-format off
    const Window def{
        .height = 12, .width = 40, .row = 3, .col = 5,
        .items = {
            Literal{.row = 1, .col = 1, .text = "title"},
            Placeholder{.row = 1, .col = 30},
            Display{.row = 1, .col = 10, .id = DisplayId{1}, .format = string_of(5)},
            Repeat{.down = 5, .index = &row,
                   .items = {Display{.row = 3, .col = 4, .id = DisplayId{2}, .format = string_of(8)},
                             Point{.row = 3, .col = 2, .width = 12}}},
            Entry{.row = 10, .col = 6, .var = a},
            Pause{.row = 11, .col = 6},
        }};
    // clang-format on
    auto w = open(def);
    // Literals and displays take no number: the placeholder is 1, the whole group 2, the entry 3
    // and the pause 4.
    EXPECT_EQ(field_row(1), 3);
    EXPECT_EQ(field_col(1), 34);
    EXPECT_EQ(field_row(2), 6);  // the point field's bar in row 2 of the group
    EXPECT_EQ(field_col(2), 6);
    EXPECT_EQ(field_width(2), 12);
    EXPECT_EQ(field_height(2), 1);
    EXPECT_EQ(field_row(3), 12);
    EXPECT_EQ(field_width(3), 5);
    EXPECT_EQ(field_row(4), 13);
    EXPECT_EQ(field_row(5), 0);  // no such field
    // The group's index is read through its pointer at each call: the group's first row is screen
    // row 5, so its row 4 is 8.
    row = 4;
    EXPECT_EQ(field_row(2), 8);
    EXPECT_EQ(field_row(DisplayId{2}), 8);
    EXPECT_EQ(field_col(DisplayId{2}), 8);
    EXPECT_EQ(field_row(DisplayId{1}), 3);
}

TEST_F(WindowTest, AssigningADisplayFieldShowsItInTheRowItsIndexNames) {
    int row = 1;
    values::Text<30> cat{"BOXCAR"};
    values::Decimal<7, 2> cost{123456};
    // clang-format off
    const Window def{
        .height = 12, .width = 40, .row = 1, .col = 1, .colour = on(BLACK, LIGHT_GREY),
        .items = {
            Display{.row = 1, .col = 2, .id = DisplayId{1}, .format = date_style(1), .colour = on(WHITE, BLUE)},
            Display{.row = 2, .col = 2, .id = DisplayId{2}, .format = SHAPE_9},
            Repeat{.down = 5, .index = &row,
                   .items = {Display{.row = 4, .col = 3, .id = DisplayId{3}, .format = string_of(8)}}},
        }};
    // clang-format on
    auto w = open(def);
    EXPECT_TRUE(h.all_attr(1, 2, 1, 8, 0x1F));  // coloured at open, still blank
    EXPECT_EQ(h.text(1, 2, 8), std::string(8, ' '));
    assign(DisplayId{1}, today());
    EXPECT_EQ(h.text(1, 2, 8), " 3/05/92");
    // The value was built from its digits without the point: 123456 with two decimals shows as
    // 1,234.56.
    assign(DisplayId{2}, cost);
    EXPECT_EQ(h.text(2, 2, 9), " 1,234.56");
    // assign() looks at the index when it is called: row 3 of the group is screen row 6, and the
    // later write to row 1 leaves it alone.
    row = 3;
    assign(DisplayId{3}, cat);
    row = 1;
    assign(DisplayId{3}, "FLATCAR AND MORE");
    // Nine columns are read from a field of eight: an uncut FLATCAR AND MORE would show the A of
    // AND in the ninth.
    EXPECT_EQ(h.text(6, 3, 9), "BOXCAR   ");
    EXPECT_EQ(h.text(4, 3, 9), "FLATCAR  ");
    EXPECT_EQ(h.attr(4, 3), 0x70);
}

TEST_F(WindowTest, OverrideColourTakesOverEveryItem) {
    // Set before open(), which then draws everything in 0x07, even the paint and the literal that
    // name colours of their own.
    set_colour(LIGHT_GREY, BLACK);
    // clang-format off
    const Window def{
        .height = 5, .width = 20, .row = 2, .col = 2, .colour = on(WHITE, BLUE),
        .items = {
            Paint{.row = 1, .col = 1, .height = 1, .width = 20, .colour = on(WHITE, RED)},
            Literal{.row = 2, .col = 2, .text = "text", .colour = on(YELLOW, BLUE)},
        }};
    // clang-format on
    {
        auto w = open(def);
        EXPECT_TRUE(h.all_attr(2, 2, 5, 20, 0x07));
    }
    colour_off();
    // Opened again from the same definition, which still has its own colours once the override is
    // off.
    auto w = open(def);
    EXPECT_EQ(h.attr(2, 2), 0x4F);
    EXPECT_EQ(h.attr(3, 3), 0x1E);
}

TEST_F(WindowTest, Utf8LiteralsBecomeBoxDrawingCharacters) {
    const Window def{
        .height = 3, .width = 10, .row = 1, .col = 1, .items = {Literal{.row = 1, .col = 1, .text = u8"╔═╗▓↑↓"}}};
    auto w = open(def);
    // Each character, several bytes long in UTF-8, becomes one cell with its code page 437 code;
    // the arrows take 18 and 19 hex, which stand for glyphs in a cell, not control characters.
    EXPECT_EQ(h.text(1, 1, 6), "\xC9\xCD\xBB\xB2\x18\x19");
    EXPECT_EQ(h.utf8(1, 1, 6), "╔═╗▓↑↓");
}
