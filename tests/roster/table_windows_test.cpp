// The windows of the eight roster tables, cell by cell where it matters: the
// border and its dividers, the title band, the locator or category-type
// line, the headings, the first record in its columns under the bar, the
// usage and key lines and the shadow. Called straight from a test, every
// table opens at screen row 2, column 1 (no field used before).
#include <ostream>
#include <string>
#include <vector>

#include "kit/request.h"
#include "records/record_file.h"
#include "roster/roster_tables.h"
#include "screen/keys.h"
#include "table_fixture.h"

namespace roster_test {
namespace {

namespace keys = screen::keys;

// Each value is a text-mode attribute byte: the high four bits are the background and the low four
// the foreground. TEXT 0x4F is thus bright white on red, HEADINGS 0x4E yellow on the same red, and
// LOCATOR 0x71 blue on light grey.
constexpr std::uint8_t BORDER = 0x40, TITLE = 0x0F, TEXT = 0x4F, HEADINGS = 0x4E, LOCATOR = 0x71, EXIT_KEY = 0x74,
                       SHADOW = 0x08;

// A text (UTF-8) at a window row and column, every cell in attr.
struct Shown {
    // Both count from 1 at the window's top left corner, not the screen's.
    int row, col;
    // Trailing blanks count: "UP    " checks six cells, so the padding of a field must carry its
    // colour too.
    std::string text;
    std::uint8_t attr;
};

struct WindowCase {
    const char* name;
    // Only the address is kept, so building CASES calls no table function; the definition is
    // fetched inside the test.
    const roster::RosterTableDef& (*def)();
    // The size includes the shadow, which takes the last row and the last column. A window of 21
    // by 63 has its bottom border on row 20 and its right border in column 62.
    int height, width;
    // Window rows on which a horizontal line joins the left and right borders.
    std::vector<int> dividers;
    std::vector<Shown> texts;  // title, prompt or category line, headings, usage and keys, the first row
    // The highlight on the first record. With column 4 and width 56 it covers columns 4 to 59, so
    // columns 3 and 60 must show another colour.
    int bar_row, bar_col, bar_width;
    // The probed cell must stay clear of every entry in texts; a prompt on row 3 may therefore
    // start no further left than column 3.
    std::uint8_t colour;  // a blank cell inside the window (row 3, column 2)
};

// GoogleTest prints a parameter through this operator, so a failure shows the table's name instead
// of the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const WindowCase& c) { return os << c.name; }

// The one car every window shows.
const Car CAR{.road = "UP",
              .number = 1234,
              .category = "BOXCAR",
              .scale = "HO",
              .mfgr = "ATHEARN",
              .model = "40FT BOX",
              .material = "PLASTIC",
              .proroad = "SP",
              .pronumber = 567,
              .promfgr = "PULLMAN",
              .promodel = "PS-1"};

// The line is split because the arrows have their own colour. The offsets follow from the lengths:
// "Use" fills col to col + 2, a blank follows, and the arrow stands at col + 4. The blanks between
// the pieces are not compared.
std::vector<Shown> usage(int row, int col) {
    return {{row, col, "Use", TEXT},
            {row, col + 4, "↑", 0x70},
            {row, col + 6, "and", TEXT},
            {row, col + 10, "↓", 0x70},
            {row, col + 12, "to HIGHLIGHT record and press ENTER to select.", TEXT}};
}

// esc is the column of the E in "ESC"; the highlighted text starts one cell earlier with a blank.
// With esc = 23 its 16 cells cover columns 22 to 37. ins is passed in because the tables differ in
// writing "add" or "ADD".
std::vector<Shown> key_line(int row, const std::string& ins, int esc, int del) {
    return {{row, 3, ins, TEXT}, {row, esc - 1, " ESC key = EXIT ", EXIT_KEY}, {row, del, "DEL key = DELETE", TEXT}};
}

// Lets a case mix its own literal entries with the lists from usage and key_line; the order of the
// parts is kept.
std::vector<Shown> join(std::initializer_list<std::vector<Shown>> parts) {
    std::vector<Shown> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// clang-format off
const std::vector<WindowCase> CASES = {
    {"MODROADTABLE", &roster::modroad_table, 21, 63, {4, 17},
     join({{{2, 16, "MODEL EQUIPMENT INFORMATION TABLE", TITLE},
            {3, 3, "Enter model railroad Reporting marks to look for..[", TEXT},
            {3, 54, "      ", LOCATOR}, {3, 60, "]", TEXT},
            {5, 4, "Railroad  Equipment Category-Type          Road Number", HEADINGS},
            {6, 5, "UP    ", BAR}, {6, 14, "BOXCAR", BAR}, {6, 47, "        1234", BAR}},
           usage(18, 3), key_line(19, "INS key = add", 23, 45)}),
     6, 4, 56, TEXT},
    {"PROROADTABLE", &roster::proroad_table, 20, 63, {4, 16},
     join({{{2, 19, "PROTOTYPE INFORMATION TABLE", TITLE},
            {3, 4, "Enter the railroad reporting marks to look for..[", TEXT},
            {3, 53, "      ", LOCATOR}, {3, 59, "]", TEXT},
            {5, 4, "Railroad   Equipment Category-Type          Road Number", HEADINGS},
            {6, 4, "SP    ", BAR}, {6, 15, "BOXCAR", BAR}, {6, 48, "         567", BAR}},
           usage(17, 3), key_line(18, "INS key = ADD", 24, 45)}),
     6, 3, 58, TEXT},
    {"STANDARDNAME", &roster::standardname_table, 20, 78, {4, 16},
     join({{{2, 29, "MODEL INFORMATION TABLE", TITLE},
            {3, 12, "Enter the Railroad REPORTING MARKS to look for...[", TEXT},
            {3, 62, "      ", LOCATOR}, {3, 68, "]", TEXT},
            {5, 2, "Railroad Equipment Category-Type         Equipment Model       Road Number ", HEADINGS},
            {6, 2, "UP    ", BAR}, {6, 11, "BOXCAR", BAR}, {6, 43, "40FT BOX", BAR}, {6, 65, "        1234", BAR}},
           usage(17, 10), key_line(18, "INS key = ADD", 30, 60)}),
     6, 2, 75, TEXT},
    {"STANDARDCAT", &roster::standardcat_table, 21, 79, {4, 17},
     join({{{2, 29, "MODEL INFORMATION TABLE", TITLE},
            {3, 3, "Enter Equipment CATEGORY-TYPE to look for.[", TEXT},
            {3, 46, std::string(30, ' '), LOCATOR}, {3, 76, "]", TEXT},
            {5, 3, "Equipment Category-Type         Equipment Model       Railroad & Number", HEADINGS},
            {6, 3, "BOXCAR", BAR}, {6, 35, "40FT BOX", BAR}, {6, 57, "UP    ", BAR}, {6, 65, "        1234", BAR}},
           usage(18, 11), key_line(19, "INS key = ADD", 32, 61)}),
     6, 3, 74, HEADINGS},
    {"MODELSCALE", &roster::modelscale_table, 21, 74, {4, 17},
     join({{{2, 21, "MODEL EQUIPMENT INFORMATION TABLE", TITLE},
            {3, 17, "Enter the model Scale to look for..[", TEXT},
            {3, 53, "    ", LOCATOR}, {3, 57, "]", TEXT},
            {5, 3, "Scale  Equipment Category - Type        Model                 Railroad", HEADINGS},
            {6, 3, "HO  ", BAR}, {6, 10, "BOXCAR", BAR}, {6, 43, "40FT BOX", BAR}, {6, 66, "UP    ", BAR}},
           usage(18, 9), key_line(19, "INS key = ADD", 30, 56)}),
     6, 2, 71, TEXT},
    {"MODMFGRTABLE", &roster::modmfgr_table, 20, 78, {4, 16},
     join({{{2, 23, "MODEL EQUIPMENT INFORMATION TABLE", TITLE},
            {3, 7, "Enter the model Manufacturer to look for...[", TEXT},
            {3, 51, std::string(20, ' '), LOCATOR}, {3, 71, "]", TEXT},
            {5, 2, "Model Manufacturer    Equipment Category - Type        Model", HEADINGS},
            {6, 2, "ATHEARN", BAR}, {6, 24, "BOXCAR", BAR}, {6, 57, "40FT BOX", BAR}},
           usage(17, 11), key_line(18, "INS key = ADD", 32, 60)}),
     6, 2, 75, TEXT},
    {"MODCATTABLE", &roster::modcat_table, 21, 74, {5, 17},
     join({{{2, 21, "MODEL EQUIPMENT INFORMATION TABLE", TITLE},
            {4, 7, "Equipment Category-Type is...[", TEXT},
            {4, 37, "BOXCAR                        ", LOCATOR}, {4, 67, "]", TEXT},
            {6, 3, "Manufacturer            Model                   Road           Number", HEADINGS},
            {7, 3, "ATHEARN", BAR}, {7, 27, "40FT BOX", BAR}, {7, 51, "UP    ", BAR}, {7, 60, "        1234", BAR}},
           usage(18, 9), key_line(19, "INS key = add", 29, 56)}),
     7, 2, 71, TEXT},
    {"PROCATTABLE", &roster::procat_table, 21, 74, {5, 17},
     join({{{2, 19, "PROTOTYPE EQUIPMENT INFORMATION TABLE", TITLE},
            {4, 7, "Equipment Category-Type is...[", TEXT},
            {4, 37, "BOXCAR                        ", LOCATOR}, {4, 67, "]", TEXT},
            {6, 3, "Manufacturer            Model                   Road           Number", HEADINGS},
            {7, 3, "PULLMAN", BAR}, {7, 27, "PS-1", BAR}, {7, 51, "SP    ", BAR}, {7, 60, "         567", BAR}},
           usage(18, 9), key_line(19, "INS key = add", 29, 56)}),
     7, 2, 71, TEXT},
};
// clang-format on

class RosterWindows : public RosterTest, public ::testing::WithParamInterface<WindowCase> {};

// The checks are queued before run, as run returns only once the table has ended. They execute
// while the table is open, and the ESC queued behind them closes it.
TEST_P(RosterWindows, DrawEveryPartOfTheirLayout) {
    const WindowCase& c = GetParam();
    add(CAR);
    add(Car{.road = "UP", .number = 9999, .pronumber = 9999});           // a second row, after the first in every order
    // Only the row shifts, so window row 6 is screen row 7. As columns are equal in both systems,
    // last_col and c.width are also used directly as screen columns below.
    auto at = [](int row, int col) { return std::pair{row + 1, col}; };  // window to screen
    h.checkpoint([&] {
         const int last_row = c.height - 1, last_col = c.width - 1;
         for (auto [row, col, text] : {std::tuple{1, 1, "╔"},
                                       {1, last_col, "╗"},
                                       {last_row, 1, "╚"},
                                       {last_row, last_col, "╝"},
                                       {3, 1, "║"},
                                       {3, last_col, "║"}}) {
             auto [r, k] = at(row, col);
             EXPECT_EQ(h.utf8(r, k, 1), text) << row << "," << col << "\n" << h.dump();
             EXPECT_EQ(h.attr(r, k), BORDER) << row << "," << col;
         }
         for (int row : c.dividers) {
             auto [r, k] = at(row, 1);
             EXPECT_EQ(h.utf8(r, k, 3), "╠══") << "divider " << row;
             EXPECT_EQ(h.utf8(r, last_col, 1), "╣") << "divider " << row;
         }
         // The band fills the space between the side borders: with width 63 it is 60 cells,
         // columns 2 to 61.
         EXPECT_TRUE(h.all_attr(at(2, 2).first, 2, 1, c.width - 3, TITLE)) << "title band";
         for (const Shown& s : c.texts) {
             auto [r, k] = at(s.row, s.col);
             // After conversion one byte is one cell, which makes size() a cell count. "↑" takes
             // three bytes in UTF-8 but a single cell on the screen.
             const std::string text = harness::cp437_of(s.text);
             EXPECT_EQ(h.utf8(r, k, static_cast<int>(text.size())), s.text) << "at " << s.row << "," << s.col;
             // The cast in the message makes the attribute print as a number; a std::uint8_t would
             // be streamed as a character.
             EXPECT_TRUE(h.all_attr(r, k, 1, static_cast<int>(text.size()), s.attr))
                 << "colour of \"" << s.text << "\": " << int(h.attr(r, k));
         }
         auto [bar_r, bar_k] = at(c.bar_row, c.bar_col);
         EXPECT_TRUE(h.all_attr(bar_r, bar_k, 1, c.bar_width, BAR)) << "the bar over row 1";
         EXPECT_NE(h.attr(bar_r, bar_k - 1), BAR) << "the bar starts at its column";
         EXPECT_NE(h.attr(bar_r, bar_k + c.bar_width), BAR) << "the bar ends at its column";
         // Only the colour is compared here, not which record the row holds.
         EXPECT_TRUE(h.all_attr(bar_r + 1, bar_k, 1, c.bar_width, ROWS)) << "row 2";
         EXPECT_EQ(h.attr(at(3, 2).first, 2), c.colour) << "the window colour";
         // The shadow is offset from the frame: the right-hand strip is probed from row 2 and the
         // bottom strip at column 3, while the top right corner keeps the attribute of the screen
         // beneath.
         EXPECT_EQ(h.attr(at(2, c.width).first, c.width), SHADOW);
         EXPECT_EQ(h.attr(at(c.height, 3).first, 3), SHADOW);
         EXPECT_EQ(h.attr(at(1, c.width).first, c.width), 0x07) << "see-through corner";
     }).key(keys::ESC);
    // This must equal CAR's category, because the category tables are expected to show both this
    // text on row 4 and that car on their first row.
    records::ROS.CATEGORY = "BOXCAR";  // the category tables' category-type
    REQUEST = kit::CHANGE;
    run(c.def());
    // Without this a run that ended before the checkpoint could pass with none of the layout
    // checked.
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 2);
    // The script sends nothing but ESC, so no form may have been called.
    EXPECT_TRUE(calls.empty());
    // Screen row 2 held the window's top border, so blanks there show that the border is gone.
    EXPECT_EQ(h.text(2, 1, 80), std::string(80, ' ')) << "the window restores what it covered";
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(EightTables, RosterWindows, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace roster_test
