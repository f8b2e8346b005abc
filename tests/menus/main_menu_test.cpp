// The main menu: its full-screen layout, the date, the keys of its menu and
// the way back from the procedures it calls.
#include <gtest/gtest.h>

#include <ostream>

#include "harness/harness.h"
#include "kit/procedures.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen_checks.h"

namespace {

namespace keys = screen::keys;
using namespace menus_test;

// As an attribute byte, the high digit is the background and the low digit the text: 0x17 is 7,
// light grey, on 1, blue.
constexpr std::uint8_t FRAME = 0x17;   // light grey on blue
constexpr std::uint8_t SHADOW = 0x08;  // dark grey on black
constexpr std::uint8_t BODY = 0x1F;    // white on blue
constexpr std::uint8_t TITLE = 0x4F;   // white on red
constexpr std::uint8_t PANEL = 0x74;   // red on light grey
constexpr std::uint8_t ITEM = 0x71;    // blue on light grey
// The same value as FRAME; the two cannot be confused, because only the cells of the items are
// tested for it.
constexpr std::uint8_t CHOSEN = 0x17;  // light grey on blue

// clang-format off
const std::vector<ItemAt> MAIN_ITEMS = {
    {10, 17, " Equipment Roster "},
    {12, 17, " Model Scales "},
    {14, 17, " Categories - Types "},
    {16, 17, " Roadnames"},
    {18, 17, " DELUXE level rosters "},
};
// clang-format on

std::string main_highlight(const harness::Harness& h) { return highlighted(h, MAIN_ITEMS, ITEM, CHOSEN); }

// ROSTERVIEW's window is on the screen (its title line at row 11, column 14).
bool level_menu_shown(const harness::Harness& h) { return h.text(11, 14, 18) == "Select the program"; }

// Adds nothing to ScreenTest and draws no pattern: the menu fills all 25 rows, so there is nothing
// beneath it to see while it is open.
class MainMenu : public harness::ScreenTest {};

TEST_F(MainMenu, DrawsItsLayout) {
    const std::string shade = "▓";
    // The checks are queued here and run when MAIN waits for a key. No origin is passed to
    // expect_shown, since the positions are those of the full screen.
    h.checkpoint([&] {
        // clang-format off
        std::vector<Shown> texts = {
            {1, 1, repeat(shade, 80), FRAME},
            {7, 1, repeat(shade, 80), FRAME},
            {25, 1, repeat(shade, 80), FRAME},
            // The title box and its shadow.
            {2, 1, repeat(shade, 2), FRAME},
            {2, 79, repeat(shade, 2), FRAME},
            {2, 3, "╔" + repeat("═", 74) + "╗", FRAME},
            {3, 3, "║", FRAME}, {3, 78, "║", FRAME},
            {4, 3, "║", FRAME}, {4, 78, "║", FRAME},
            {5, 3, "╚" + repeat("═", 74) + "╝", FRAME},
            {3, 28, "  CARLEDGER - Version 1.1  ", TITLE},
            {4, 5, " 3/05/92", BODY},
            {6, 1, repeat(shade, 4), FRAME},
            {6, 5, repeat(shade, 75), SHADOW},
            {6, 80, shade, FRAME},
            // The menu box.
            {8, 1, repeat(shade, 2), FRAME},
            {8, 79, repeat(shade, 2), FRAME},
            {8, 3, "╔" + repeat("═", 38) + "╤" + repeat("═", 35) + "╗", FRAME},
            {20, 3, "╠" + repeat("═", 38) + "╧" + repeat("═", 35) + "╣", FRAME},
            {23, 3, "╚" + repeat("═", 74) + "╝", FRAME},
            {10, 5, "View/Update", PANEL},
            {18, 5, "Print", PANEL},
            {21, 8, "Use", BODY},
            {21, 12, "↑", PANEL},
            {21, 14, "and", BODY},
            {21, 18, "↓", PANEL},
            {21, 20, "arrows to highlight choice and press <ENTER> to select.", BODY},
            {22, 57, "Press ESCape to EXIT", 0x1E},
            {24, 1, repeat(shade, 4), FRAME},
            {24, 5, repeat(shade, 75), SHADOW},
            {24, 80, shade, FRAME},
        };
        // clang-format on
        for (int row = 3; row <= 5; ++row) texts.push_back({row, 79, shade, SHADOW});
        // The title box ends at column 78 and its shadow takes column 79, so the shaded background
        // remains in columns 1, 2 and 80. Row 2 has no shadow yet and is listed above with both
        // right-hand columns.
        for (int row = 3; row <= 6; ++row) {
            texts.push_back({row, 1, repeat(shade, 2), FRAME});
            texts.push_back({row, 80, shade, FRAME});
        }
        // The same arrangement for the menu box, whose top edge is row 8: the shadow begins at row
        // 9 and follows the box down to row 23.
        for (int row = 9; row <= 23; ++row) {
            texts.push_back({row, 1, repeat(shade, 2), FRAME});
            texts.push_back({row, 79, shade, SHADOW});
            texts.push_back({row, 80, shade, FRAME});
        }
        // Between the two horizontal lines the box is split at column 42: the items stand in
        // columns 4 to 41 and the right half, columns 43 to 77, is empty.
        for (int row = 9; row <= 19; ++row) {
            texts.push_back({row, 3, "║", FRAME});
            texts.push_back({row, 42, "│", FRAME});
            texts.push_back({row, 43, repeat(" ", 35), BODY});
            texts.push_back({row, 78, "║", FRAME});
        }
        for (int row = 21; row <= 22; ++row) {
            texts.push_back({row, 3, "║", FRAME});
            texts.push_back({row, 78, "║", FRAME});
        }
        expect_shown(h, texts);
        // The left panel is red on light grey around the labels and items.
        for (int row : {9, 11, 13, 15, 17, 19}) EXPECT_TRUE(h.all_attr(row, 4, 1, 38, PANEL)) << "row " << row;
        // The longest item has 22 cells and ends at column 38, so columns 39 to 41 keep the panel
        // colour in every item row, the highlighted one included.
        for (int row : {10, 12, 14, 16, 18}) EXPECT_TRUE(h.all_attr(row, 39, 1, 3, PANEL)) << "row " << row;
        EXPECT_EQ(main_highlight(h), " Equipment Roster ");
        // The bar of colour marks the choice, so the text cursor has to be hidden while the menu
        // waits.
        EXPECT_FALSE(h.cursor().visible);
    });
    h.key(keys::ESC);
    MAIN();
    EXPECT_TRUE(h.script_done());
}

TEST_F(MainMenu, ShowsTodayInDateStyleOneAndRefreshesItAfterEachChoice) {
    // The clock is set before MAIN runs. The month is padded with a blank and the day with a zero,
    // so December 25 gives "12/25/92" and January 4 gives " 1/04/93".
    h.clock.set_date({1992, 12, 25});
    h.checkpoint([&] { expect_shown(h, {{4, 5, "12/25/92", BODY}}); });
    // The fifth item opens the print menu; leaving it with Esc, the date is
    // shown again before the next accept.
    h.checkpoint([&] { h.clock.set_date({1993, 1, 4}); }).keys({'d', keys::ENTER, keys::ESC});
    // The clock was moved on while the menu was already open, so a date read only once at the
    // start would still show 12/25/92 here.
    h.checkpoint([&] {
        expect_shown(h, {{4, 5, " 1/04/93", BODY}});
        EXPECT_EQ(main_highlight(h), " DELUXE level rosters ");
    });
    h.key(keys::ESC);
    MAIN();
    EXPECT_TRUE(h.script_done());
}

// One row of the key table: the keys to press, the item they must leave highlighted and the number
// of beeps they cause in all.
struct MenuKeys {
    const char* name;
    std::vector<int> keys;
    std::string highlight;
    int beeps;
};
// Lets GoogleTest name the case in its messages instead of printing the bytes of the struct.
void PrintTo(const MenuKeys& c, std::ostream* os) { *os << c.name; }

class MainMenuKeys : public harness::ScreenTest, public ::testing::WithParamInterface<MenuKeys> {};

TEST_P(MainMenuKeys, MoveTheHighlightWithoutOpeningAnything) {
    const MenuKeys& c = GetParam();
    platform::Cells start{};
    // Taken at the menu's first wait, before any of the keys, as the reference for the rows that
    // must stay the same.
    h.checkpoint([&] { start = screen::cells(); });
    for (int key : c.keys) h.key(key);
    h.checkpoint([&] {
        EXPECT_EQ(main_highlight(h), c.highlight);
        EXPECT_FALSE(level_menu_shown(h));
        // Only the menu items may have changed.
        EXPECT_TRUE(unchanged(screen::cells(), start, 1, 1, 9, 80));
        // The items stand in rows 10 to 18, so rows 1 to 9 above and rows 19 to 25 below have to
        // match the first snapshot.
        EXPECT_TRUE(unchanged(screen::cells(), start, 19, 1, 7, 80));
    });
    h.key(keys::ESC);
    MAIN();
    EXPECT_TRUE(h.script_done());
    // Counted over the whole run, so the Esc that ends the menu must be silent too.
    EXPECT_EQ(h.beeps(), c.beeps);
}

// A letter looks for another item that begins with it: e on Equipment Roster finds none and beeps
// once, while r moves without a beep. Insert, Page Down and F5 beep once each, which makes 3. The
// names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainMenuKeys,
    ::testing::Values(
        MenuKeys{"r_jumps_to_Roadnames", {'r'}, " Roadnames", 0},
        MenuKeys{"R_jumps_to_Roadnames", {'R'}, " Roadnames", 0},
        MenuKeys{"m_jumps_to_Model_Scales", {'m'}, " Model Scales ", 0},
        MenuKeys{"c_jumps_to_Categories", {'c'}, " Categories - Types ", 0},
        MenuKeys{"D_jumps_to_DELUXE", {'D'}, " DELUXE level rosters ", 0},
        MenuKeys{"e_on_its_own_item_beeps", {'e'}, " Equipment Roster ", 1},
        MenuKeys{"a_letter_no_item_begins_with_beeps", {'x'}, " Equipment Roster ", 1},
        MenuKeys{"Up_on_the_first_wraps_to_the_last", {keys::UP}, " DELUXE level rosters ", 0},
        MenuKeys{"Down_on_the_last_wraps_to_the_first", {'d', keys::DOWN}, " Equipment Roster ", 0},
        MenuKeys{"Down_steps_through_the_items", {keys::DOWN, keys::DOWN}, " Categories - Types ", 0},
        MenuKeys{"End_goes_to_the_last", {keys::END}, " DELUXE level rosters ", 0},
        MenuKeys{"keys_a_menu_has_no_use_for_beep", {keys::INS, keys::PGDN, keys::F5}, " Equipment Roster ", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenu, EscEndsIt) {
    // Taken before MAIN draws anything; after Esc the whole screen must be back to this.
    platform::Cells before = screen::cells();
    h.key(keys::ESC);
    MAIN();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(unchanged(screen::cells(), before, 1, 1, 25, 80));
}

TEST_F(MainMenu, CtrlEscEndsItFromAnyItem) {
    // Two Downs leave the highlight on the third item, which shows that leaving does not depend on
    // standing on the first.
    h.keys({keys::DOWN, keys::DOWN, keys::CTRL_ESC});
    MAIN();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(h.beeps(), 0);
}

TEST_F(MainMenu, EnterOpensTheLevelSelectionAndEscThereComesBackToTheMenu) {
    platform::Cells menu{};
    // This copy of the open menu is compared with the screen after the level selection has closed.
    h.checkpoint([&] { menu = screen::cells(); }).key(keys::ENTER);
    h.checkpoint([&] { EXPECT_TRUE(level_menu_shown(h)); }).key(keys::ESC);
    h.checkpoint([&] {
         // The menu waits again, exactly as it was.
         EXPECT_FALSE(level_menu_shown(h));
         EXPECT_TRUE(unchanged(screen::cells(), menu, 1, 1, 25, 80));
     }).key('m');
    // A matching screen alone would not show that the menu takes keys again; the jump to Model
    // Scales does.
    h.checkpoint([&] { EXPECT_EQ(main_highlight(h), " Model Scales "); }).key(keys::ESC);
    MAIN();
    EXPECT_TRUE(h.script_done());
}

TEST_F(MainMenu, CtrlEscInTheLevelSelectionReturnsOneLevelOnly) {
    // The main menu must survive the Ctrl-Esc given to the window above it, so one more Esc is
    // queued to end it.
    h.key(keys::ENTER);
    h.checkpoint([&] { EXPECT_TRUE(level_menu_shown(h)); }).key(keys::CTRL_ESC);
    h.checkpoint([&] {
         EXPECT_FALSE(level_menu_shown(h));
         EXPECT_EQ(main_highlight(h), " Equipment Roster ");
     }).key(keys::ESC);
    MAIN();
    EXPECT_TRUE(h.script_done());
}

TEST_F(MainMenu, F10ChoosesTheHighlightedItemLikeEnter) {
    h.key(keys::F10);
    h.checkpoint([&] { EXPECT_TRUE(level_menu_shown(h)); }).key(keys::ESC);
    h.checkpoint([&] { EXPECT_EQ(main_highlight(h), " Equipment Roster "); }).key(keys::ESC);
    MAIN();
    EXPECT_TRUE(h.script_done());
}

TEST_F(MainMenu, TheHighlightReturnsToTheItemJustChosen) {
    // Esc closes the print menu that the fifth item opens. The second round presses F10 with no
    // key to move the highlight, so it can reopen that item only if the highlight stayed there.
    h.keys({'d', keys::ENTER, keys::ESC});
    h.checkpoint([&] { EXPECT_EQ(main_highlight(h), " DELUXE level rosters "); }).keys({keys::F10, keys::ESC});
    h.checkpoint([&] { EXPECT_EQ(main_highlight(h), " DELUXE level rosters "); }).key(keys::ESC);
    MAIN();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(h.beeps(), 0);
}

// The level selection opened again from the main menu starts on its first
// item, whatever was chosen in it the time before.
TEST_F(MainMenu, TheLevelSelectionStartsOnItsFirstItemEachTimeItOpens) {
    const std::vector<ItemAt> level_items = {{14, 18, " STANDARD "}, {16, 19, " DELUXE "}};
    // Blue on cyan is the normal colour of these items and cyan on blue the highlight, unlike the
    // main menu's ITEM and CHOSEN.
    auto level_highlight = [&] { return highlighted(h, level_items, 0x31, 0x13); };
    h.key(keys::ENTER);
    h.checkpoint([&] { EXPECT_EQ(level_highlight(), " STANDARD "); }).keys({keys::DOWN, keys::ENTER});
    h.checkpoint([&] { EXPECT_EQ(h.text(6, 20, 12), "DELUXE LEVEL"); }).key(keys::ESC);
    // Within one visit the choice is kept: coming back from the deluxe menu, DELUXE is still
    // highlighted.
    h.checkpoint([&] { EXPECT_EQ(level_highlight(), " DELUXE "); }).key(keys::ESC);
    h.checkpoint([&] { EXPECT_FALSE(level_menu_shown(h)); }).key(keys::ENTER);
    // The second visit begins on STANDARD, although DELUXE was highlighted when the first one
    // ended.
    h.checkpoint([&] { EXPECT_EQ(level_highlight(), " STANDARD "); }).key(keys::ESC);
    // The Esc before this one closed the level selection; this one ends the main menu.
    h.key(keys::ESC);
    MAIN();
    EXPECT_TRUE(h.script_done());
}

}  // namespace
