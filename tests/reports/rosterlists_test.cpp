// ROSTERLISTS and its two selection windows: the print menu's window and
// keys, and the pick-print-pick cycle of ASK_CAT and ASK_NAME.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "deluxe_fixture.h"
#include "harness/harness.h"
#include "kit/procedures.h"
#include "kit/request.h"
#include "printed_page.h"
#include "records/files.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

using namespace printed;
namespace keys = screen::keys;

// In a text attribute the high digit is the background and the low digit the foreground, so 0x13
// is cyan (3) on blue (1). Bit 0x80 makes the text blink: 0x1E with it becomes 0x9E.
constexpr std::uint8_t CYAN_ON_BLUE = 0x13;
constexpr std::uint8_t WHITE_ON_BLUE = 0x1F;
constexpr std::uint8_t YELLOW_ON_BLUE = 0x1E;
constexpr std::uint8_t BLINKING_YELLOW_ON_BLUE = 0x9E;
constexpr std::uint8_t BLUE_ON_CYAN = 0x31;
constexpr std::uint8_t BLACK_ON_BLACK = 0x00;
constexpr std::uint8_t DARK_GREY_ON_BLACK = 0x08;
constexpr std::uint8_t BLACK_ON_GREEN = 0x20;
constexpr std::uint8_t YELLOW_ON_BLACK = 0x0E;
constexpr std::uint8_t WHITE_ON_BLACK = 0x0F;
constexpr std::uint8_t GREEN_ON_GREEN = 0x22;

// Takes a string rather than a char because the box-drawing characters it repeats are several
// bytes long in UTF-8.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The four choices at their screen places (window row 4, column 5).
struct Choice {
    int row, col;
    std::string text;
};
// Choices 1 and 3 share their text, as do 2 and 4, so the screen row tells them apart. The blanks
// at both ends belong to the text because the highlight bar covers them too.
const std::vector<Choice> CHOICES = {{9, 13, " CATEGORY - TYPE "},
                                     {11, 11, " MODEL RAILROAD NAME "},
                                     {16, 13, " CATEGORY - TYPE "},
                                     {18, 11, " MODEL RAILROAD NAME "}};

// The choice (1-4) drawn highlighted while the others are drawn plain; 0
// when that is not so.
int highlighted(const harness::Harness& h) {
    // Zero doubles as "none seen yet" and as the failure result. A covered or changed text, a
    // second highlighted choice, or a choice in neither colour ends the search with 0, so a result
    // of 1 to 4 vouches for the drawing of all the choices at once.
    int found = 0;
    for (std::size_t i = 0; i < CHOICES.size(); ++i) {
        const Choice& c = CHOICES[i];
        const int width = static_cast<int>(c.text.size());
        if (h.text(c.row, c.col, width) != c.text) return 0;
        if (h.all_attr(c.row, c.col, 1, width, CYAN_ON_BLUE)) {
            if (found != 0) return 0;
            found = static_cast<int>(i) + 1;
        } else if (!h.all_attr(c.row, c.col, 1, width, BLUE_ON_CYAN)) {
            return 0;
        }
    }
    return found;
}

// Looks at the title alone, so it can also be used while another window covers part of the menu.
bool print_menu_shown(const harness::Harness& h) { return h.text(5, 9, 23) == "PRINT EQUIPMENT ROSTERS"; }

// Window row r, column c is screen row 3 + r, column 4 + c.
void expect_print_menu(const harness::Harness& h) {
    // Two border cells, ten of text, nineteen more border cells and the corner make up the
    // window's 32 columns, 5 to 36.
    EXPECT_EQ(h.utf8(4, 5, 32), "╔═" + std::string("F-1 = HELP") + repeat("═", 19) + "╗");
    EXPECT_TRUE(h.all_attr(4, 5, 1, 32, CYAN_ON_BLUE));
    for (int row : {6, 20}) {
        EXPECT_EQ(h.utf8(row, 5, 32), "╠" + repeat("═", 30) + "╣") << "row " << row;
        EXPECT_TRUE(h.all_attr(row, 5, 1, 32, CYAN_ON_BLUE));
    }
    for (int row : {5, 7, 8, 12, 15, 19, 21, 22}) {
        EXPECT_EQ(h.utf8(row, 5, 1), "║") << "row " << row;
        EXPECT_EQ(h.utf8(row, 36, 1), "║") << "row " << row;
        EXPECT_EQ(h.attr(row, 36), CYAN_ON_BLUE);
    }
    EXPECT_EQ(h.utf8(23, 5, 32), "╚" + repeat("═", 30) + "╝");

    EXPECT_EQ(h.text(5, 9, 23), "PRINT EQUIPMENT ROSTERS");
    EXPECT_TRUE(h.all_attr(5, 9, 1, 23, YELLOW_ON_BLUE));
    EXPECT_EQ(h.text(7, 6, 30), "      Print ENTIRE roster     ");
    EXPECT_TRUE(h.all_attr(7, 12, 1, 5, YELLOW_ON_BLUE));
    // One word blinks, so the row is checked in pieces: "Print" starts at column 12, "ENTIRE" at
    // 18 and "roster" at 25.
    EXPECT_TRUE(h.all_attr(7, 18, 1, 6, BLINKING_YELLOW_ON_BLUE));
    EXPECT_TRUE(h.all_attr(7, 25, 1, 6, YELLOW_ON_BLUE));
    EXPECT_EQ(h.text(14, 6, 30), "    Print list for SELECTED   ");
    EXPECT_TRUE(h.all_attr(14, 10, 1, 14, YELLOW_ON_BLUE));
    EXPECT_TRUE(h.all_attr(14, 25, 1, 8, BLINKING_YELLOW_ON_BLUE));
    // The blank before SELECTED keeps the window's own colour, which shows that the two words are
    // coloured separately.
    EXPECT_EQ(h.attr(14, 24), WHITE_ON_BLUE);

    // The two panels over window columns 7-27 and their black shadows.
    for (int top : {8, 15}) {
        EXPECT_TRUE(h.all_attr(top, 11, 1, 21, BLUE_ON_CYAN)) << "panel at " << top;
        // Rows top and top + 2 hold no choice. The choices sit on top + 1 and top + 3, for
        // instance 9 and 11 under top 8, and their colours depend on the highlight, so
        // highlighted() checks those.
        EXPECT_TRUE(h.all_attr(top + 2, 11, 1, 21, BLUE_ON_CYAN)) << "panel at " << top;
        EXPECT_TRUE(h.all_attr(top + 1, 32, 4, 1, BLACK_ON_BLACK)) << "panel at " << top;
        EXPECT_TRUE(h.all_attr(top + 4, 13, 1, 19, BLACK_ON_BLACK)) << "panel at " << top;
        // The shadow lies one row down and starts two columns in, so the cell right of the panel's
        // top row and the cell left of the lower shadow must still show the window's background.
        EXPECT_EQ(h.attr(top, 32), WHITE_ON_BLUE);
        EXPECT_EQ(h.attr(top + 4, 12), WHITE_ON_BLUE);
    }
    EXPECT_EQ(h.attr(9, 12), BLUE_ON_CYAN);  // the panel beside choice 1

    EXPECT_EQ(h.text(21, 6, 30), "HIGHLIGHT choice & press ENTER");
    EXPECT_TRUE(h.all_attr(21, 6, 1, 30, WHITE_ON_BLUE));
    EXPECT_EQ(h.text(22, 16, 10), "ESC = EXIT");

    // The dark grey shadow: window column 33 from row 2, row 21 from column 3.
    EXPECT_TRUE(h.all_attr(5, 37, 20, 1, DARK_GREY_ON_BLACK));
    EXPECT_TRUE(h.all_attr(24, 7, 1, 31, DARK_GREY_ON_BLACK));
    EXPECT_FALSE(h.cursor().visible);
}

// Gives the tests three categories, three railroads and three cars. The cars are one of each
// category, two marked UP and one marked SP, and the expected rows and totals below depend on this
// set.
class RosterLists : public DeluxeTest {
protected:
    void SetUp() override {
        DeluxeTest::SetUp();
        records::RRCAT().create();
        records::ROADNAME().create();
        for (const char* c : {"BOX CAR", "CABOOSE", "TANK CAR"}) {
            // CAT is the shared record buffer: a value assigned to it is what the following add()
            // stores. The railroads below are added in the same way through ROA.
            records::CAT.CATEGORY = c;
            records::RRCAT().add();
        }
        for (auto [name, marks] : {std::pair{"ATCHISON TOPEKA & SANTA FE", "ATSF"}, std::pair{"SOUTHERN PACIFIC", "SP"},
                                   std::pair{"UNION PACIFIC", "UP"}}) {
            records::ROA.ROADNAMES = name;
            records::ROA.RPTMARK = marks;
            records::ROADNAME().add();
        }
        ASSERT_EQ(records::error_code(), 0) << records::error_text();
        // The last value is an amount in cents, so the three cars are worth 10.00 + 20.00 + 40.00
        // = 70.00, the total the category-type roster prints.
        add_cars({{"BOX CAR", "ATLAS", "40FT", "UP", 1, "HO", "", "", "", 1000},
                  {"CABOOSE", "ATLAS", "CA-1", "SP", 2, "HO", "", "", "", 2000},
                  {"TANK CAR", "ATLAS", "8000 GAL", "UP", 3, "HO", "", "", "", 4000}});
        // Empties the shared roster record. Its CATEGORY and MODROAD decide where the pick lists
        // place their bar, so a test that needs an earlier choice sets it itself.
        records::ROSTER().clear();
    }
    void TearDown() override { records::close_all(); }
};

TEST_F(RosterLists, DrawsItsWindowWithTheFirstChoiceHighlighted) {
    // Keys and checkpoints are queued first and play back while ROSTERLISTS() runs. The lambdas
    // therefore see the screen in the middle of the call, and script_done() afterwards proves that
    // none of them was left over.
    h.checkpoint([&] {
         expect_print_menu(h);
         EXPECT_EQ(highlighted(h), 1);
         EXPECT_EQ(h.attr(4, 37), 0x07);  // the shadow's see-through corners
         EXPECT_EQ(h.attr(24, 5), 0x07);
         EXPECT_EQ(h.attr(24, 6), 0x07);
     }).key(keys::ESC);
    // Taken before the call, so that the last comparison shows the window and its shadow were
    // removed and the screen below put back.
    const platform::Cells before = screen::cells();
    ROSTERLISTS();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(h.printer.jobs.empty());
    EXPECT_TRUE(screen::cells() == before);
}

// Up from choice 1 lands on 4 and Down from 4 lands on 1. Three more Downs walk through 2 and 3 to
// 4, and a fourth wraps again.
TEST_F(RosterLists, TheMenuWrapsAroundBothWays) {
    h.key(keys::UP).checkpoint([&] { EXPECT_EQ(highlighted(h), 4); });
    h.key(keys::DOWN).checkpoint([&] { EXPECT_EQ(highlighted(h), 1); });
    h.keys({keys::DOWN, keys::DOWN, keys::DOWN}).checkpoint([&] { EXPECT_EQ(highlighted(h), 4); });
    h.key(keys::DOWN).checkpoint([&] { EXPECT_EQ(highlighted(h), 1); }).key(keys::ESC);
    ROSTERLISTS();
    EXPECT_TRUE(h.script_done());
}

TEST_F(RosterLists, F1OpensThePrintHelpAndTheMenuGoesOnWhereItWas) {
    // A value the help does not leave behind: it ends with DONE, so finding CHANGE again in the
    // last checkpoint shows that the menu saved and restored REQUEST around the help.
    REQUEST = kit::CHANGE;
    // Filled by the first checkpoint and compared in the last one. It is declared outside the
    // lambdas because both run later, during ROSTERLISTS().
    platform::Cells menu{};
    h.key(keys::DOWN).checkpoint([&] { menu = screen::cells(); }).key(keys::F1);
    h.checkpoint([&] {
         EXPECT_EQ(h.text(3, 40, 23), "These options print the");
         EXPECT_EQ(h.text(13, 40, 24), "These options print only");
         EXPECT_TRUE(print_menu_shown(h));  // readable around the help's boxes
     }).key(keys::ENTER);                   // leaving the help with Enter sets REQUEST to DONE
    h.checkpoint([&] {
         EXPECT_TRUE(screen::cells() == menu) << h.dump();
         EXPECT_EQ(highlighted(h), 2);
         EXPECT_EQ(REQUEST, kit::CHANGE);
     }).key(keys::ESC);
    ROSTERLISTS();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(h.printer.jobs.empty());
    EXPECT_EQ(h.beeps(), 0);
}

TEST_F(RosterLists, TheEntireRostersPrintAtOnceAndTheMenuComesBack) {
    // A checkpoint after each choice keeps the next keys from being typed
    // while the roster prints.
    h.key(keys::ENTER).checkpoint([&] { EXPECT_EQ(highlighted(h), 1); });
    h.keys({keys::DOWN, keys::ENTER}).checkpoint([&] { EXPECT_EQ(highlighted(h), 2); });
    // F10 accepts a choice just as Enter does: Up returns to choice 1, and the third job must
    // equal the first byte for byte.
    h.keys({keys::UP, keys::F10}).checkpoint([&] { EXPECT_EQ(highlighted(h), 1); }).key(keys::ESC);
    ROSTERLISTS();
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(h.printer.jobs.size(), 3u);
    EXPECT_EQ(lines(h.printer.jobs[0])[0], at({{17, "MODEL RAILROAD CARLEDGER DELUXE EQUIPMENT ROSTER"}}));
    EXPECT_EQ(lines(h.printer.jobs[1])[0], at({{22, "MODEL RAILROAD CARLEDGER DELUXE ROSTER"}}));
    EXPECT_EQ(h.printer.jobs[2], h.printer.jobs[0]);
    // 66 line feeds are one whole page, so the paper stops at the top of a new sheet after each
    // roster.
    for (const std::string& job : h.printer.jobs) EXPECT_EQ(line_feeds(job), 66);
}

TEST_F(RosterLists, KeysTypedWhileARosterPrintsAreDropped) {
    // No checkpoint follows Enter here, so Down, x and Esc arrive during printing. Were they kept,
    // Down would move the highlight to 3 and Esc would leave the menu before the checkpoint could
    // find choice 2.
    h.keys({keys::DOWN, keys::ENTER, keys::DOWN, 'x', keys::ESC})
        .checkpoint([&] {
            EXPECT_TRUE(print_menu_shown(h));
            EXPECT_EQ(highlighted(h), 2);
        })
        .key(keys::ESC);
    ROSTERLISTS();
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    const auto page = lines(h.printer.jobs[0]);
    ASSERT_EQ(page.size(), 66u);
    // Page lines are written as printed, counted from 1, and the - 1 turns them into vector
    // positions.
    EXPECT_EQ(page[17 - 1], at({{23, "Total model pieces listed is..."}, {54, "    3"}}));
    EXPECT_EQ(page[18 - 1], at({{22, "Total listed value is...$"}, {48, "       70.00"}}));
}

TEST_F(RosterLists, CtrlEscLeavesAtOnce) {
    // The highlight stands on choice 3 when the key comes, and nothing is picked or printed on the
    // way out.
    h.keys({keys::DOWN, keys::DOWN, keys::CTRL_ESC});
    ROSTERLISTS();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(h.printer.jobs.empty());
}

TEST_F(RosterLists, TheMainMenusDeluxeRostersOpenIt) {
    h.keys({'d', keys::ENTER}).checkpoint([&] { expect_print_menu(h); }).key(keys::ESC);
    // The first Esc closes the print menu and uncovers the main menu; the second one ends MAIN().
    h.checkpoint([&] { EXPECT_FALSE(print_menu_shown(h)); }).key(keys::ESC);
    MAIN();
    EXPECT_TRUE(h.script_done());
}

// ---- ASK_CAT and ASK_NAME ----------------------------------------------------

// The text of the lookup table row under the bar, clipped; "" when none.
struct PageAt {
    // bar_col is a column whose colour gives the bar away, and text_col is where the text to read
    // begins. They can lie far apart: on the railroad list the bar is looked for in column 2 and
    // the marks are read from column 46.
    int first_row, rows, text_col, width, bar_col;
};
constexpr PageAt CAT_PAGE{4, 20, 4, 30, 3};
constexpr PageAt NAME_PAGE{6, 10, 46, 6, 2};
std::string under_bar(const harness::Harness& h, const PageAt& p) {
    for (int row = p.first_row; row < p.first_row + p.rows; ++row) {
        // The first row with attribute 0x07 in bar_col counts as the bar. A blank row under the
        // bar and a missing bar both give an empty string.
        if (h.attr(row, p.bar_col) == 0x07) {
            std::string t = h.text(row, p.text_col, p.width);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            return t;
        }
    }
    return "";
}

// Window row r, column c is screen row 11 + r, column 45 + c.
void expect_ask_cat(const harness::Harness& h) {
    EXPECT_EQ(h.utf8(13, 46, 31), "    Use ↑ or ↓ cursors keys    ");
    EXPECT_TRUE(h.all_attr(13, 46, 1, 8, BLACK_ON_GREEN));
    // The four blanks and "Use " fill columns 46 to 53, which puts the two arrows at 54 and 59.
    // Each arrow is coloured apart from the text around it.
    EXPECT_EQ(h.attr(13, 54), YELLOW_ON_BLACK);
    EXPECT_EQ(h.attr(13, 59), YELLOW_ON_BLACK);
    EXPECT_TRUE(h.all_attr(13, 60, 1, 17, BLACK_ON_GREEN));
    EXPECT_EQ(h.text(14, 46, 31), "        to highlight the       ");
    EXPECT_EQ(h.text(15, 49, 25), " EQUIPMENT CATEGORY/TYPE ");
    EXPECT_TRUE(h.all_attr(15, 49, 1, 25, WHITE_ON_BLACK));
    EXPECT_TRUE(h.all_attr(15, 46, 1, 3, BLACK_ON_GREEN));
    EXPECT_EQ(h.text(16, 46, 31), "       you wish to print.      ");
    EXPECT_TRUE(h.all_attr(12, 46, 1, 31, BLACK_ON_GREEN));
    // With foreground and background alike, characters in this row cannot be seen, so just the
    // colour is checked.
    EXPECT_TRUE(h.all_attr(17, 46, 1, 30, GREEN_ON_GREEN));
    EXPECT_TRUE(h.all_attr(13, 77, 6, 1, DARK_GREY_ON_BLACK));
    EXPECT_TRUE(h.all_attr(18, 48, 1, 30, DARK_GREY_ON_BLACK));
}

// Window row r, column c is screen row 18 + r, column 3 + c.
void expect_ask_name(const harness::Harness& h) {
    EXPECT_TRUE(h.all_attr(19, 4, 1, 40, BLACK_ON_GREEN));
    EXPECT_EQ(h.utf8(20, 4, 40), "  Use ↑ or ↓ cursors keys to highlight  ");
    EXPECT_EQ(h.attr(20, 10), YELLOW_ON_BLACK);
    EXPECT_EQ(h.attr(20, 15), YELLOW_ON_BLACK);
    EXPECT_TRUE(h.all_attr(20, 17, 1, 25, BLACK_ON_GREEN));
    EXPECT_EQ(h.text(21, 4, 40), "  the RAILROAD NAME you wish to print.  ");
    // The white strip runs from column 9 to 23: RAILROAD NAME and one blank on either side.
    EXPECT_TRUE(h.all_attr(21, 9, 1, 15, WHITE_ON_BLACK));
    EXPECT_TRUE(h.all_attr(21, 24, 1, 18, BLACK_ON_GREEN));
    EXPECT_TRUE(h.all_attr(22, 21, 1, 6, GREEN_ON_GREEN));
    EXPECT_TRUE(h.all_attr(22, 4, 1, 17, BLACK_ON_GREEN));
    EXPECT_TRUE(h.all_attr(20, 44, 4, 1, DARK_GREY_ON_BLACK));
    EXPECT_TRUE(h.all_attr(23, 6, 1, 39, DARK_GREY_ON_BLACK));
}

TEST_F(RosterLists, SelectedCategoryTypePrintsEachPickAndThePickListComesBackOnIt) {
    records::ROS.CATEGORY = "CABOOSE";  // the category-type chosen last time
    // Two Downs reach choice 3. The bar opens on CABOOSE, the second category, because the list
    // looks for the value left in ROS.CATEGORY.
    h.keys({keys::DOWN, keys::DOWN, keys::ENTER}).checkpoint([&] {
        expect_ask_cat(h);
        EXPECT_EQ(under_bar(h, CAT_PAGE), "CABOOSE");
        EXPECT_TRUE(h.printer.jobs.empty());
    });
    h.key(keys::ENTER).checkpoint([&] {
        EXPECT_EQ(h.printer.jobs.size(), 1u);  // printed as soon as it was picked
        EXPECT_EQ(under_bar(h, CAT_PAGE), "CABOOSE");
        expect_ask_cat(h);
    });
    // One Down from CABOOSE is enough to reach TANK CAR, which shows that the list came back on
    // the last pick and not at its top.
    h.keys({keys::DOWN, keys::ENTER}).checkpoint([&] { EXPECT_EQ(under_bar(h, CAT_PAGE), "TANK CAR"); });
    h.key(keys::ESC).checkpoint([&] {
        expect_print_menu(h);
        EXPECT_EQ(h.text(15, 49, 25), std::string(25, ' '));  // the window is gone
        // Choice 3 was used, but the menu finds its place again by text, and choice 1 carries the
        // same words.
        EXPECT_EQ(highlighted(h), 1);                         // the first choice of the same text
    });
    h.key(keys::ESC);
    ROSTERLISTS();
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(h.printer.jobs.size(), 2u);
    EXPECT_EQ(lines(h.printer.jobs[0])[6 - 1], at({{1, "Equipment Category - Type is"}, {30, "CABOOSE"}}));
    EXPECT_EQ(lines(h.printer.jobs[0])[12 - 1], at({{8, "ATLAS"}, {31, "CA-1"}, {58, "SP"}}));
    EXPECT_EQ(lines(h.printer.jobs[1])[6 - 1], at({{1, "Equipment Category - Type is"}, {30, "TANK CAR"}}));
    EXPECT_EQ(lines(h.printer.jobs[1])[12 - 1], at({{8, "ATLAS"}, {31, "8000 GAL"}, {58, "UP"}}));
    EXPECT_EQ(records::ROS.CATEGORY.clip(), "TANK CAR");  // kept for the next time
}

TEST_F(RosterLists, SelectedRailroadPrintsEachPickAndThePickListComesBackOnIt) {
    records::ROS.MODROAD = "SP";
    // Up from the first choice wraps to the fourth, the railroad list.
    h.keys({keys::UP, keys::ENTER}).checkpoint([&] {
        expect_ask_name(h);
        EXPECT_EQ(under_bar(h, NAME_PAGE), "SP");
    });
    // The bar leaves SP before Enter is pressed, so SP is not printed and the first job belongs to
    // UP.
    h.keys({keys::DOWN, keys::ENTER}).checkpoint([&] {
        EXPECT_EQ(h.printer.jobs.size(), 1u);
        EXPECT_EQ(under_bar(h, NAME_PAGE), "UP");
        expect_ask_name(h);
    });
    // Picking the same railroad again prints again; the two jobs are later compared to show that
    // the first run left nothing behind that changes the second.
    h.key(keys::ENTER).checkpoint([&] { EXPECT_EQ(under_bar(h, NAME_PAGE), "UP"); });
    h.key(keys::ESC).checkpoint([&] {
        expect_print_menu(h);
        EXPECT_EQ(highlighted(h), 2);
    });
    h.key(keys::ESC);
    ROSTERLISTS();
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(h.printer.jobs.size(), 2u);
    EXPECT_EQ(h.printer.jobs[0], h.printer.jobs[1]);
    const auto page = lines(h.printer.jobs[0]);
    // The pick list supplies the marks UP, and the heading shows the full name from the railroad
    // file beside them.
    EXPECT_EQ(page[4 - 1],
              at({{1, "Equipment listed for the"}, {26, "UNION PACIFIC"}, {68, "("}, {69, "UP"}, {75, ")"}}));
    // The caboose marked SP is left out: the box car and the tank car are listed three lines
    // apart, and the total is 2.
    EXPECT_EQ(page[9 - 1], at({{2, "BOX CAR"}, {58, "ATLAS"}}));
    EXPECT_EQ(page[12 - 1], at({{2, "TANK CAR"}, {58, "ATLAS"}}));
    EXPECT_EQ(page[16 - 1], at({{15, "Total pieces of equipment for this railroad is"}, {62, "    2"}}));
}

struct WayOut {
    const char* name;
    int choice;  // menu item reached with Down presses from the first
    int key;
};

// Combines the files and cars of RosterLists with one way out per run, so each case starts from
// fresh data.
class LeavingThePickList : public RosterLists, public ::testing::WithParamInterface<WayOut> {};

TEST_P(LeavingThePickList, WithoutAPickReturnsToThePrintMenuAndPrintsNothing) {
    const WayOut& w = GetParam();
    for (int i = 1; i < w.choice; ++i) h.key(keys::DOWN);
    // The empty checkpoint checks nothing. It separates the leaving key from Enter, so that the
    // key goes to the pick window and not to the menu.
    h.key(keys::ENTER).checkpoint([] {}).key(w.key);
    h.checkpoint([&] {
         expect_print_menu(h);
         // The menu returns to the first choice with the same text: 3 becomes 1 and 4 becomes 2.
         EXPECT_EQ(highlighted(h), w.choice - 2);
     }).key(keys::ESC);
    ROSTERLISTS();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(h.printer.jobs.empty());
}

// The name given to each case becomes part of its test name, where GoogleTest accepts letters and
// digits but no blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Windows, LeavingThePickList,
                         ::testing::Values(WayOut{"CategoryEsc", 3, keys::ESC},
                                           WayOut{"CategoryCtrlEsc", 3, keys::CTRL_ESC},
                                           WayOut{"RailroadEsc", 4, keys::ESC},
                                           WayOut{"RailroadCtrlEsc", 4, keys::CTRL_ESC}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
