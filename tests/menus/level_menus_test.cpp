// The level selection and the two roster menus: their windows, shadows and
// panels, and where the highlight stands when the user comes back.
#include <gtest/gtest.h>

#include <ostream>

#include "harness/harness.h"
#include "kit/procedures.h"
#include "records/files.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen_checks.h"

namespace {

namespace keys = screen::keys;
using namespace menus_test;

// An attribute byte holds the background in its high digit and the text colour in its low one, so
// the highlight is the normal colour with its two digits swapped.
constexpr std::uint8_t ITEM = 0x31;    // blue on cyan
constexpr std::uint8_t CHOSEN = 0x13;  // cyan on blue

// Screen positions of the items.
const std::vector<ItemAt> LEVEL_ITEMS = {{14, 18, " STANDARD "}, {16, 19, " DELUXE "}};
// These are screen positions, not window ones: the window starts at row 4, column 5, so its row 7,
// column 6 is row 10, column 10 here.
const std::vector<ItemAt> STANDARD_ITEMS = {
    {10, 10, " Model Railroad Name "}, {11, 10, " Equipment Category-Type "}, {16, 10, " STANDARD Level Roster "}};
// The first four items stand under the MODEL heading and the last two under PROTOTYPE, in the
// order in which Down visits them.
const std::vector<ItemAt> DELUXE_ITEMS = {{10, 21, " CATEGORY-TYPE "}, {11, 21, " ROAD NAME & NUMBER "},
                                          {12, 21, " SCALE "},         {13, 21, " MANUFACTURER "},
                                          {15, 21, " CATEGORY-TYPE "}, {16, 21, " ROAD NAME & NUMBER "}};

std::string level_highlight(const harness::Harness& h) { return highlighted(h, LEVEL_ITEMS, ITEM, CHOSEN); }
std::string standard_highlight(const harness::Harness& h) { return highlighted(h, STANDARD_ITEMS, ITEM, CHOSEN); }
// The deluxe menu has two items of each of two texts: the answer names the row.
std::string deluxe_highlight(const harness::Harness& h) {
    // This is either the text of the one highlighted item or a message saying what is wrong.
    const std::string text = highlighted(h, DELUXE_ITEMS, ITEM, CHOSEN);
    // Equal texts are told apart by colour. With the highlight on row 15, row 10 has the same text
    // but the normal colour, so it is passed over and the answer is "row 15 CATEGORY-TYPE ". A
    // message matches no item and is returned as it is.
    for (const ItemAt& item : DELUXE_ITEMS)
        if (item.text == text && h.all_attr(item.row, item.col, 1, 3, CHOSEN))
            return "row " + std::to_string(item.row) + text;
    return text;
}

// The window starts at row 10, column 12 and its title at row 2, column 3 within it, which gives
// row 11, column 14 on the screen.
bool level_shown(const harness::Harness& h) { return h.text(11, 14, 18) == "Select the program"; }
bool standard_shown(const harness::Harness& h) { return h.text(5, 16, 14) == "STANDARD LEVEL"; }
bool deluxe_shown(const harness::Harness& h) { return h.text(6, 20, 12) == "DELUXE LEVEL"; }

// Fixture for tests that call a menu procedure directly. Each test first queues its keys and
// checkpoints, then calls the procedure. The checkpoints run inside that call, while the menu
// waits for a key, so locals they capture by reference are still alive.
class LevelMenus : public harness::ScreenTest {
protected:
    // The pattern has to be drawn before the snapshot is taken, because the shadow and restore
    // checks compare the screen with this copy.
    void SetUp() override {
        draw_background();
        beneath = screen::cells();
    }
    // Closes the files that one_car opens, also after a failed check, so that no test leaves them
    // open for the next.
    void TearDown() override { records::close_all(); }
    // A roster of one car and one category-type, so that the roster tables
    // the menus open show a row and wait for a key.
    static void one_car() {
        // The file has to exist before a record is added, and the error check between the two
        // steps shows which of them failed.
        records::ROSTER().create();
        ASSERT_EQ(records::error_code(), 0) << records::error_text();
        // The fields are set in the shared record buffer first, and add() then stores what the
        // buffer holds.
        records::ROS.MODROAD = "UP";
        records::ROS.CATEGORY = "BOXCAR";
        records::ROS.RECORDNUMBER.units = 1;
        records::ROSTER().add();
        records::RRCAT().create();
        // The same category as the car's, so that choosing BOXCAR in the lookup table leads to a
        // roster row.
        records::CAT.CATEGORY = "BOXCAR";
        records::RRCAT().add();
        ASSERT_EQ(records::error_code(), 0) << records::error_text();
    }
    // Searches the whole screen dump, so a test can recognise a view by its text without knowing
    // its position.
    bool shown(std::string_view text) const { return h.dump().find(text) != std::string::npos; }
    platform::Cells beneath{};
};

TEST_F(LevelMenus, LevelSelectionLayout) {
    // Queued now and run once ROSTERVIEW waits for its first key; the Esc after it is what lets
    // the call return.
    h.checkpoint([&] {
         // clang-format off
        std::vector<Shown> texts = {
            {1, 1, "┌" + repeat("─", 20) + "┐", 0x39},
            {8, 1, "└" + repeat("─", 20) + "┘", 0x39},
            {2, 3, "Select the program", 0x31},
            {3, 9, " LEVEL   ", 0x30},
        };
         // clang-format on
         for (int row = 2; row <= 7; ++row) {
             // The side borders fill the six rows between the top line at row 1 and the bottom
             // line at row 8.
             texts.push_back({row, 1, "│", 0x39});
             texts.push_back({row, 22, "│", 0x39});
         }
         expect_shown(h, texts, {10, 12});
         EXPECT_EQ(level_highlight(h), " STANDARD ");
         const auto& now = screen::cells();
         // The window covers columns 12 to 33, so its shadow falls on column 34. It starts one row
         // below the top edge, at row 11, and runs 8 rows down to row 18.
         EXPECT_TRUE(shadow_over(now, beneath, 11, 34, 8, 1));   // column 23 from row 2
         EXPECT_TRUE(shadow_over(now, beneath, 18, 14, 1, 21));  // row 9 from column 3
         EXPECT_TRUE(unchanged(now, beneath, 10, 34, 1, 1));     // see-through corners
         EXPECT_TRUE(unchanged(now, beneath, 18, 12, 1, 2));
         EXPECT_TRUE(unchanged(now, beneath, 9, 1, 1, 80));  // nothing outside the window
         EXPECT_TRUE(unchanged(now, beneath, 10, 35, 9, 46));
         EXPECT_TRUE(unchanged(now, beneath, 19, 1, 7, 80));
     }).key(keys::ESC);
    ROSTERVIEW();
    // Fails if the procedure returned before it had taken every key and checkpoint; without this,
    // checks that never ran would go unnoticed.
    EXPECT_TRUE(h.script_done());
    // Closing the window must put back the whole screen, the cells under the shadow included.
    EXPECT_TRUE(unchanged(screen::cells(), beneath, 1, 1, 25, 80));
}

TEST_F(LevelMenus, StandardMenuLayout) {
    h.checkpoint([&] {
         const std::string across = repeat("═", 34);
         // clang-format off
        std::vector<Shown> texts = {
            {1, 1, "╔" + across + "╗", 0x13},
            {4, 1, "╠" + across + "╣", 0x13},
            {16, 1, "╠" + across + "╣", 0x13},
            {19, 1, "╚" + across + "╝", 0x13},
            {2, 11, " STANDARD LEVEL ", 0x4E},
            {3, 3, "MODEL RAILROAD EQUIPMENT ROSTER", 0x1E},
            {5, 5, "View/Update Equipment by...", 0x1E},
            {6, 5, repeat(" ", 27), ITEM},
            {9, 5, repeat(" ", 27), ITEM},
            {10, 7, repeat(" ", 26), 0x00},
            {11, 5, "Print...", 0x1E},
            {12, 5, repeat(" ", 27), ITEM},
            {14, 5, repeat(" ", 27), ITEM},
            {15, 7, repeat(" ", 26), 0x00},
            {17, 3, "HIGHLIGHT choice and press ENTER", 0x1F},
            {18, 2, repeat(" ", 10), 0x1F},
            {18, 12, "  ESC to EXIT ", 0x1E},
            {18, 26, repeat(" ", 10), 0x1F},
        };
         // clang-format on
         for (int row : {2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18}) {
             texts.push_back({row, 1, "║", 0x13});
             texts.push_back({row, 36, "║", 0x13});
         }
         // The right-hand shadows of the two item panels, black on black. Each panel ends at
         // column 31 and its shadow starts one row below its top, so rows 6 and 12 have none.
         for (int row : {7, 8, 9, 13, 14}) texts.push_back({row, 32, " ", 0x00});
         expect_shown(h, texts, {4, 5});
         EXPECT_EQ(standard_highlight(h), " Model Railroad Name ");
         const auto& now = screen::cells();
         // The window spans rows 4 to 22 and columns 5 to 40. Its shadow therefore takes column 41
         // from row 5 to 23, and row 23 from column 7 to 41.
         EXPECT_TRUE(shadow_over(now, beneath, 5, 41, 19, 1));  // column 37 from row 2
         EXPECT_TRUE(shadow_over(now, beneath, 23, 7, 1, 35));  // row 20 from column 3
         EXPECT_TRUE(unchanged(now, beneath, 4, 41, 1, 1));
         EXPECT_TRUE(unchanged(now, beneath, 23, 5, 1, 2));
     }).key(keys::ESC);
    STANDARDVIEW();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(unchanged(screen::cells(), beneath, 1, 1, 25, 80));
}

TEST_F(LevelMenus, DeluxeMenuLayout) {
    h.checkpoint([&] {
         const std::string across = repeat("═", 39);
         // clang-format off
        std::vector<Shown> texts = {
            {1, 1, "╔" + across + "╗", 0x13},
            {4, 1, "╠" + across + "╣", 0x13},
            {14, 1, "╠" + across + "╣", 0x13},
            {17, 1, "╚" + across + "╝", 0x13},
            {2, 15, " DELUXE LEVEL ", 0x4E},
            {3, 4, "  MODEL RAILROAD EQUIPMENT ROSTER ", 0x1E},
            {5, 2, "      View/Update Equipment by...      ", 0x1E},
            {6, 5, "  ", ITEM},
            {6, 7, "MODEL", 0x30},
            {6, 12, repeat(" ", 5), ITEM},
            {10, 5, "  ", ITEM},
            {10, 36, "  ", ITEM},
            {10, 7, repeat("-", 29), 0x39},
            {11, 7, "PROTOTYPE", 0x30},
            {13, 6, repeat(" ", 33), 0x00},
            {15, 6, "HIGHLIGHT choice and press ENTER", 0x1F},
            {16, 16, " ESC = EXIT ", 0x1E},
        };
         // clang-format on
         for (int row : {2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16}) {
             texts.push_back({row, 1, "║", 0x13});
             texts.push_back({row, 41, "║", 0x13});
         }
         // The panel covers columns 5 to 37 from row 6 to 12, so its shadow stands in column 38
         // from row 7 and is closed by the black strip in row 13.
         for (int row = 7; row <= 12; ++row) texts.push_back({row, 38, " ", 0x00});
         expect_shown(h, texts, {5, 5});
         EXPECT_EQ(deluxe_highlight(h), "row 10 CATEGORY-TYPE ");
         const auto& now = screen::cells();
         EXPECT_TRUE(shadow_over(now, beneath, 6, 46, 17, 1));  // column 42 from row 2
         EXPECT_TRUE(shadow_over(now, beneath, 22, 7, 1, 40));  // row 18 from column 3
         EXPECT_TRUE(unchanged(now, beneath, 5, 46, 1, 1));
         EXPECT_TRUE(unchanged(now, beneath, 22, 5, 1, 2));
     }).key(keys::ESC);
    DELUXEVIEW();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(unchanged(screen::cells(), beneath, 1, 1, 25, 80));
}

// One way through the level selection: the keys that reach an item, the check for the menu it
// opens, and the item expected to be highlighted on return.
struct LevelCase {
    const char* name;
    std::vector<int> to_item;  // keys in the level selection before Enter
    bool (*menu_shown)(const harness::Harness&);
    std::string level_item;
};
// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

// Built on ScreenTest directly, not on LevelMenus, so the test draws the background itself.
class BackToTheLevelSelection : public harness::ScreenTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BackToTheLevelSelection, EscInARosterMenuShowsTheLevelSelectionWithItsChoiceHighlighted) {
    const LevelCase& c = GetParam();
    draw_background();
    platform::Cells level{};
    for (int key : c.to_item) h.key(key);
    // The snapshot is taken after the highlight has moved and before Enter, so it already shows
    // the chosen item in its highlight colour.
    h.checkpoint([&] { level = screen::cells(); }).key(keys::ENTER);
    h.checkpoint([&] { EXPECT_TRUE(c.menu_shown(h)); }).key(keys::ESC);
    h.checkpoint([&] {
         EXPECT_FALSE(c.menu_shown(h));
         EXPECT_TRUE(level_shown(h));
         EXPECT_EQ(level_highlight(h), c.level_item);
         // Covers the highlight as well as the background: the roster menu must leave behind
         // exactly the screen it was opened on.
         EXPECT_TRUE(unchanged(screen::cells(), level, 1, 1, 25, 80));
     }).key(keys::ESC);
    ROSTERVIEW();
    EXPECT_TRUE(h.script_done());
}

INSTANTIATE_TEST_SUITE_P(Levels, BackToTheLevelSelection,
                         ::testing::Values(LevelCase{"Standard", {}, standard_shown, " STANDARD "},
                                           LevelCase{"Deluxe", {keys::DOWN}, deluxe_shown, " DELUXE "}),
                         [](const auto& info) { return std::string(info.param.name); });

// The letter d moves to DELUXE and Enter opens it. The first Ctrl-Esc closes only that menu, since
// the next checkpoint still finds the level selection; a second one is needed to leave it.
TEST_F(LevelMenus, CtrlEscReturnsOneLevelOnly) {
    h.keys({'d', keys::ENTER});
    h.checkpoint([&] { EXPECT_TRUE(deluxe_shown(h)); }).key(keys::CTRL_ESC);
    h.checkpoint([&] {
         EXPECT_FALSE(deluxe_shown(h));
         EXPECT_EQ(level_highlight(h), " DELUXE ");
     }).key(keys::CTRL_ESC);
    ROSTERVIEW();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(unchanged(screen::cells(), beneath, 1, 1, 25, 80));
}

TEST_F(LevelMenus, F10InTheLevelSelectionOpensTheHighlightedLevel) {
    h.key(keys::F10);
    h.checkpoint([&] { EXPECT_TRUE(standard_shown(h)); }).key(keys::ESC);
    h.checkpoint([&] { EXPECT_EQ(level_highlight(h), " STANDARD "); }).key(keys::ESC);
    ROSTERVIEW();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LevelMenus, StandardMenuKeepsTheChosenItemHighlighted) {
    // The views opened below need records to show; without them they would not reach the prompts
    // checked here.
    one_car();
    h.checkpoint([&] { EXPECT_EQ(standard_highlight(h), " Model Railroad Name "); }).keys({keys::DOWN, keys::ENTER});
    h.checkpoint([&] { EXPECT_TRUE(shown("Enter Equipment CATEGORY-TYPE to look for.[")) << h.dump(); }).key(keys::ESC);
    // Up from the second item goes back to the first, and F10 then opens it just as Enter opened
    // the one before.
    h.checkpoint([&] { EXPECT_EQ(standard_highlight(h), " Equipment Category-Type "); }).keys({keys::UP, keys::F10});
    h.checkpoint([&] {
         EXPECT_TRUE(shown("Enter the Railroad REPORTING MARKS to look for...[")) << h.dump();
     }).key(keys::ESC);
    // Up on the first item wraps round to the last, so the next checkpoint expects the third item.
    h.checkpoint([&] { EXPECT_EQ(standard_highlight(h), " Model Railroad Name "); }).key(keys::UP);
    h.checkpoint([&] { EXPECT_EQ(standard_highlight(h), " STANDARD Level Roster "); }).key(keys::ESC);
    STANDARDVIEW();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(h.beeps(), 0);
}

TEST_F(LevelMenus, StandardMenuOpensThePrintMenuAndComesBackToIt) {
    auto print_menu_shown = [&] { return h.dump().find("Select roster to print") != std::string::npos; };
    // Only the third item begins with S, so the letter reaches it from the first one without
    // stepping.
    h.keys({'s', keys::ENTER});
    h.checkpoint([&] { EXPECT_TRUE(print_menu_shown()); }).key(keys::ESC);
    h.checkpoint([&] {
         EXPECT_FALSE(print_menu_shown());
         EXPECT_EQ(standard_highlight(h), " STANDARD Level Roster ");
     }).key(keys::ESC);
    STANDARDVIEW();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(unchanged(screen::cells(), beneath, 1, 1, 25, 80));
}

TEST_F(LevelMenus, DeluxeUpOnTheFirstItemGoesToTheLast) {
    // Six items in a ring: Up from row 10 lands on row 16, and Down from there returns to row 10.
    h.key(keys::UP);
    h.checkpoint([&] { EXPECT_EQ(deluxe_highlight(h), "row 16 ROAD NAME & NUMBER "); }).key(keys::DOWN);
    h.checkpoint([&] { EXPECT_EQ(deluxe_highlight(h), "row 10 CATEGORY-TYPE "); }).key(keys::ESC);
    DELUXEVIEW();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LevelMenus, DeluxeCJumpsFromTheFirstItemToTheFifth) {
    // The search for a letter starts after the current item, ignores case and wraps round. From
    // row 10 the next C is row 15, and from row 15 it is row 10 again. Both presses find another
    // item, so neither beeps.
    h.key('C');
    h.checkpoint([&] { EXPECT_EQ(deluxe_highlight(h), "row 15 CATEGORY-TYPE "); }).key('c');
    h.checkpoint([&] { EXPECT_EQ(deluxe_highlight(h), "row 10 CATEGORY-TYPE "); }).key(keys::ESC);
    DELUXEVIEW();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(h.beeps(), 0);
}

TEST_F(LevelMenus, DeluxeAfterChoosingThePrototypeItemTheHighlightReturnsOnTheModelOne) {
    one_car();
    // From the first item, c reaches the prototype CATEGORY-TYPE on row 15, as in the test before.
    h.keys({'c', keys::ENTER});
    h.checkpoint([&] { EXPECT_TRUE(shown("EQUIPMENT CATEGORY/TYPE")) << h.dump(); }).key(keys::ESC);
    // The highlight comes back on the first item with the same text: row 15 was chosen, row 10 is
    // lit. End and Enter then choose row 16, whose text first occurs on row 11.
    h.checkpoint([&] { EXPECT_EQ(deluxe_highlight(h), "row 10 CATEGORY-TYPE "); }).keys({keys::END, keys::ENTER});
    h.checkpoint([&] { EXPECT_TRUE(shown("PROTOTYPE INFORMATION TABLE")) << h.dump(); }).key(keys::ESC);
    h.checkpoint([&] { EXPECT_EQ(deluxe_highlight(h), "row 11 ROAD NAME & NUMBER "); }).keys({'s', keys::ENTER});
    h.checkpoint([&] { EXPECT_TRUE(shown("Enter the model Scale to look for..[")) << h.dump(); }).key(keys::ESC);
    // SCALE occurs once in the menu, so here the highlight returns to the very row that was
    // chosen.
    h.checkpoint([&] { EXPECT_EQ(deluxe_highlight(h), "row 12 SCALE "); }).key(keys::ESC);
    DELUXEVIEW();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LevelMenus, EveryDeluxeItemOpensItsRosterView) {
    one_car();
    const std::vector<std::string> opens = {
        "MODEL EQUIPMENT INFORMATION TABLE",                    // category window over CATTABLE: see below
        "Enter model railroad Reporting marks to look for..[",  // MODROADTABLE
        "Enter the model Scale to look for..[",                 // MODELSCALE
        "Enter the model Manufacturer to look for...[",         // MODMFGRTABLE
        "EQUIPMENT CATEGORY/TYPE",                              // ASKPROTYPE
        "Enter the railroad reporting marks to look for..[",    // PROROADTABLE
    };
    for (std::size_t item = 0; item < opens.size(); ++item) {
        // Home makes each round independent of where the highlight came back, which for the
        // prototype items is not the row chosen. Item 3, for example, is Home, three times Down
        // and Enter, which opens MANUFACTURER.
        h.key(keys::HOME);
        for (std::size_t n = 0; n < item; ++n) h.key(keys::DOWN);
        h.key(keys::ENTER);
        if (item == 0) {
            // ASKMODTYPE: the category-type lookup table beside its window;
            // Enter picks BOXCAR and shows MODCATTABLE.
            h.checkpoint([&] { EXPECT_TRUE(shown("EQUIPMENT CATEGORY/TYPE")) << h.dump(); }).key(keys::ENTER);
            // Two views have been opened by now, so two Escs are queued before the next round's
            // Home, where the other items need one.
            h.checkpoint([&] {
                 EXPECT_TRUE(shown("Equipment Category-Type is...[BOXCAR")) << h.dump();
             }).keys({keys::ESC, keys::ESC});
            continue;
        }
        // The item number is captured by value because the checkpoint runs inside DELUXEVIEW,
        // after this loop has ended. The list of texts may be captured by reference, as it
        // outlives that call.
        h.checkpoint([&, item] { EXPECT_TRUE(shown(opens[item])) << item << "\n" << h.dump(); }).key(keys::ESC);
    }
    // The last Esc closes the menu itself; the ones before it only closed the views.
    h.key(keys::ESC);
    DELUXEVIEW();
    EXPECT_TRUE(h.script_done());
}

}  // namespace
