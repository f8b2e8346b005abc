// STANDARDLIST: the print menu window, its keys, and the menu staying on
// the screen while a roster prints.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "harness/harness.h"
#include "kit/procedures.h"
#include "printed_page.h"
#include "reports/print_job.h"
#include "roster_fixture.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

using namespace printed;
namespace keys = screen::keys;

// In a text attribute the high four bits are the background and the low four the character's
// colour: 0x1B is background 1, blue, with colour 11, light cyan.
constexpr std::uint8_t LIGHT_CYAN_ON_BLUE = 0x1B;
constexpr std::uint8_t WHITE_ON_BLUE = 0x1F;
constexpr std::uint8_t YELLOW_ON_BLUE = 0x1E;
constexpr std::uint8_t BLUE_ON_CYAN = 0x31;
constexpr std::uint8_t DARK_GREY_ON_BLACK = 0x08;
constexpr std::uint8_t BLACK_ON_BLACK = 0x00;

// Takes a string because a box-drawing character is several bytes in UTF-8, which std::string(n,
// char) cannot repeat.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The window at screen row 7, column 9, with item `highlighted` (1 or 2)
// highlighted. Window row r, column c is screen row 6 + r, column 8 + c.
void expect_menu_window(const harness::Harness& h, int highlighted) {
    // The frame is 28 columns by 12 rows: columns 9 to 36, with 26 line characters between the
    // corners, and rows 7 to 18.
    EXPECT_EQ(h.utf8(7, 9, 28), "╒" + repeat("═", 26) + "╕");
    EXPECT_TRUE(h.all_attr(7, 9, 1, 28, LIGHT_CYAN_ON_BLUE));
    for (int row = 8; row <= 17; ++row) {
        EXPECT_EQ(h.utf8(row, 9, 1), "│") << "row " << row;
        EXPECT_EQ(h.utf8(row, 36, 1), "│") << "row " << row;
        EXPECT_EQ(h.attr(row, 9), LIGHT_CYAN_ON_BLUE);
        EXPECT_EQ(h.attr(row, 36), LIGHT_CYAN_ON_BLUE);
    }
    EXPECT_EQ(h.utf8(18, 9, 28), "╘" + repeat("═", 26) + "╛");
    EXPECT_TRUE(h.all_attr(18, 9, 1, 28, LIGHT_CYAN_ON_BLUE));
    // Dark grey shadow in the last column from row 2 and the last row from column 3.
    EXPECT_TRUE(h.all_attr(8, 37, 12, 1, DARK_GREY_ON_BLACK));
    EXPECT_TRUE(h.all_attr(19, 11, 1, 27, DARK_GREY_ON_BLACK));

    EXPECT_EQ(h.text(8, 12, 22), "Select roster to print");
    // The yellow runs one cell past the 22 characters of the heading, to column 34.
    EXPECT_TRUE(h.all_attr(8, 12, 1, 23, YELLOW_ON_BLUE));
    EXPECT_TRUE(h.all_attr(9, 10, 1, 26, WHITE_ON_BLUE));
    EXPECT_EQ(h.attr(8, 11), WHITE_ON_BLUE);

    // The panel over window rows 4-9, columns 4-25 and its black shadow.
    EXPECT_EQ(h.text(10, 13, 20), "List equipment by...");
    EXPECT_TRUE(h.all_attr(10, 12, 1, 22, BLUE_ON_CYAN));
    EXPECT_TRUE(h.all_attr(11, 12, 1, 22, BLUE_ON_CYAN));
    EXPECT_TRUE(h.all_attr(15, 12, 1, 22, BLUE_ON_CYAN));
    // The panel covers rows 10 to 15 and columns 12 to 33. Its shadow lies one row down and one
    // column right, so it starts at row 11 in column 34 and at column 13 in row 16; the cell
    // beside the panel's first row keeps the window's colour.
    EXPECT_TRUE(h.all_attr(11, 34, 6, 1, BLACK_ON_BLACK));
    EXPECT_TRUE(h.all_attr(16, 13, 1, 22, BLACK_ON_BLACK));
    EXPECT_EQ(h.attr(10, 34), WHITE_ON_BLUE);

    EXPECT_EQ(h.text(12, 15, 15), " CATEGORY-TYPE ");
    EXPECT_EQ(h.text(14, 15, 16), " MODEL RAILROAD ");
    // Both items are checked each time, so a highlight left on the old item fails as well. The bar
    // includes the blank on each side of the text.
    EXPECT_TRUE(h.all_attr(12, 15, 1, 15, highlighted == 1 ? WHITE_ON_BLUE : BLUE_ON_CYAN));
    EXPECT_TRUE(h.all_attr(14, 15, 1, 16, highlighted == 2 ? WHITE_ON_BLUE : BLUE_ON_CYAN));

    EXPECT_EQ(h.text(17, 18, 10), "ESC = EXIT");
    EXPECT_TRUE(h.all_attr(17, 10, 1, 25, YELLOW_ON_BLUE));
}

// A printer that looks at the screen when the roster's job arrives.
class WatchingPrinter : public platform::PrinterDevice {
public:
    explicit WatchingPrinter(harness::Harness& h) : h_(h) {}
    std::string name() const override { return "PRN"; }
    // Runs inside STANDARDLIST(), at the moment the job is handed over, which a key script cannot
    // reach: its checkpoints come when the menu is back.
    bool submit(std::string_view bytes) override {
        // The view is copied into a string so that the job can still be read after this call.
        jobs.emplace_back(bytes);
        expect_menu_window(h_, highlighted);
        EXPECT_TRUE(h_.terminal.presented() == screen::cells());  // and that is what the user sees
        return true;
    }
    // The item the next job is expected to be printed from; the test changes it between jobs.
    int highlighted = 1;
    std::vector<std::string> jobs;

private:
    harness::Harness& h_;
};

class StandardList : public RosterTest {
protected:
    // A WatchingPrinter is local to its test and is gone by now, so the printer is reset before
    // the base class does its own cleaning up.
    void TearDown() override {
        reports::set_printer(nullptr);
        RosterTest::TearDown();
    }
};

TEST_F(StandardList, ShowsThePrintMenuWithTheFirstItemHighlighted) {
    // The script is laid down first because STANDARDLIST() returns only when a key ends the menu.
    // A checkpoint runs when the keys before it have been used, and script_done() shows that none
    // was left over.
    h.checkpoint([&] { expect_menu_window(h, 1); }).key(keys::ESC);
    STANDARDLIST();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(h.printer.jobs.empty());
}

TEST_F(StandardList, TheMenuWrapsAround) {
    // Item 1 goes up to item 2, then down past the end to 1, on to 2 and round to 1 again.
    h.key(keys::UP).checkpoint([&] { expect_menu_window(h, 2); });
    h.key(keys::DOWN).checkpoint([&] { expect_menu_window(h, 1); });
    h.key(keys::DOWN).checkpoint([&] { expect_menu_window(h, 2); });
    h.key(keys::DOWN).checkpoint([&] { expect_menu_window(h, 1); }).key(keys::ESC);
    STANDARDLIST();
    EXPECT_TRUE(h.script_done());
}

TEST_F(StandardList, EachItemPrintsItsRosterAndTheMenuComesBack) {
    add({"BOX CAR", "ATLAS", "40FT", "HO", "UP", 1});
    // A checkpoint after each choice keeps the next keys from being typed
    // while the roster prints.
    h.key(keys::ENTER).checkpoint([&] { expect_menu_window(h, 1); });
    h.keys({keys::DOWN, keys::ENTER}).checkpoint([&] { expect_menu_window(h, 2); });
    h.key(keys::ESC);
    STANDARDLIST();
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(h.printer.jobs.size(), 2u);
    const auto cat = lines(h.printer.jobs[0]);
    const auto mrr = lines(h.printer.jobs[1]);
    ASSERT_EQ(cat.size(), 66u);
    ASSERT_EQ(mrr.size(), 66u);
    EXPECT_EQ(cat[7 - 1], at({{1, "Equipment Category/Type"}, {27, "BOX CAR"}}));
    EXPECT_EQ(mrr[7 - 1], at({{1, "Model Railroad Reporting Marks"}, {34, "UP"}}));
}

TEST_F(StandardList, EscTypedWhileARosterPrintsLeavesTheMenuOpen) {
    add({"BOX CAR", "ATLAS", "40FT", "HO", "UP", 1});
    bool menu_came_back = false;
    // No checkpoint stands between the two keys, so ESC arrives while the roster prints. If the
    // menu took it, STANDARDLIST() would return before the checkpoint and the flag would stay
    // false.
    h.keys({keys::ENTER, keys::ESC}).checkpoint([&] {
        menu_came_back = true;
        expect_menu_window(h, 1);
    });
    h.key(keys::ESC);
    STANDARDLIST();
    EXPECT_TRUE(menu_came_back);
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(h.printer.jobs.size(), 1u);
}

TEST_F(StandardList, CtrlEscTypedWhileARosterPrintsStopsItAndTheMenuWaits) {
    for (int i = 0; i < 30; ++i) add({"BOX CAR", "ATLAS", "40FT", "HO", "UP", i});
    bool menu_came_back = false;
    h.keys({keys::ENTER, keys::CTRL_ESC}).checkpoint([&] {
        menu_came_back = true;
        expect_menu_window(h, 1);
    });
    h.key(keys::ESC);
    STANDARDLIST();
    EXPECT_TRUE(menu_came_back);
    EXPECT_TRUE(h.script_done());
    // What was printed before the stop is still submitted, as one job.
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    EXPECT_EQ(lines(h.printer.jobs[0]).size(), 66u);  // stopped on its first page
}

TEST_F(StandardList, F10ChoosesTheHighlightedItem) {
    // The empty checkpoint holds ESC back until the menu has returned, so that it closes the menu
    // and is not typed into the printing.
    h.keys({keys::DOWN, keys::F10}).checkpoint([] {}).key(keys::ESC);
    STANDARDLIST();
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    // Without records the roster still prints its page, with the group heading and no name after
    // it.
    EXPECT_EQ(lines(h.printer.jobs[0])[7 - 1], at({{1, "Model Railroad Reporting Marks"}}));
}

TEST_F(StandardList, CtrlEscLeavesAtOnce) {
    // One key ends the procedure from the second item: no ESC follows, and no job is printed.
    h.keys({keys::DOWN, keys::CTRL_ESC});
    STANDARDLIST();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(h.printer.jobs.empty());
}

TEST_F(StandardList, TheMenuStaysOnTheScreenUnchangedWhileARosterPrints) {
    for (int i = 0; i < 40; ++i) add({"BOX CAR", "ATLAS", "40FT", "HO", "UP", i});
    WatchingPrinter watching(h);
    // Takes the place of the harness's printer, so the jobs arrive in watching.jobs.
    reports::set_printer(watching);
    // Runs between the two rosters, so the second job is checked against item 2, which DOWN
    // highlights next.
    h.key(keys::ENTER).checkpoint([&] { watching.highlighted = 2; });
    h.keys({keys::DOWN, keys::ENTER}).checkpoint([] {}).key(keys::ESC);
    STANDARDLIST();
    EXPECT_TRUE(h.script_done());
    // The screen checks are made in submit(), so this count also shows that they ran for both
    // rosters.
    EXPECT_EQ(watching.jobs.size(), 2u);
}

TEST_F(StandardList, TheShadowKeepsTheCharactersBeneathAndItsCornersAreSeeThrough) {
    // Gives each row its own letter, from B in row 1 to Z in row 25, so that a character taken
    // from another row is noticed.
    for (int row = 1; row <= 25; ++row) screen::show(row, 1, std::string(80, static_cast<char>('A' + row)));
    const platform::Cells before = screen::cells();
    auto same_as_before = [&](int row, int col) {
        // Cells are stored row by row, 80 to a row, from 0: row 8, column 37 is cell 7 * 80 + 36 =
        // 596.
        return h.ch(row, col) == before[static_cast<std::size_t>((row - 1) * 80 + col - 1)].ch;
    };
    h.checkpoint([&] {
         for (int row = 8; row <= 19; ++row) {  // the last column from the second row
             EXPECT_TRUE(same_as_before(row, 37)) << "row " << row;
             EXPECT_EQ(h.attr(row, 37), DARK_GREY_ON_BLACK) << "row " << row;
         }
         for (int col = 11; col <= 37; ++col) {  // the last row from the third column
             EXPECT_TRUE(same_as_before(19, col)) << "column " << col;
             EXPECT_EQ(h.attr(19, col), DARK_GREY_ON_BLACK) << "column " << col;
         }
         // The shadow is shifted against the window, so these three cells of the rectangle around
         // both belong to neither and keep the screen's character and its 0x07, light grey on
         // black.
         for (auto [row, col] : {std::pair{7, 37}, std::pair{19, 9}, std::pair{19, 10}}) {
             EXPECT_TRUE(same_as_before(row, col)) << row << "," << col;
             EXPECT_EQ(h.attr(row, col), 0x07) << row << "," << col;
         }
     }).key(keys::ESC);
    STANDARDLIST();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(screen::cells() == before);
}

TEST_F(StandardList, LeavingRestoresWhatTheWindowCovered) {
    // Taken before the menu opens and compared as a whole, so a cell left changed anywhere on the
    // screen fails the test.
    const platform::Cells before = screen::cells();
    h.key(keys::ESC);
    STANDARDLIST();
    EXPECT_TRUE(screen::cells() == before);
}

}  // namespace
