// The five help windows: every text at its place, border, shadow and pause
// band, where the windows without a position open, and the keys at the pause.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>

#include "harness/harness.h"
#include "kit/procedures.h"
#include "records/fields.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen_checks.h"
#include "tables/tables.h"

namespace {

namespace keys = screen::keys;
using namespace menus_test;

// Runs the help procedures against a scripted keyboard and inspects the screen while a window
// waits at its pause. A test first queues checks and keys on the harness, then calls the
// procedure, which uses up that script before it returns, so the queueing has to come before the
// call. Expected texts are kept in window positions and shifted by the window's origin, both
// counted from 1. A copy of the screen taken beforehand is the measure for shadows, see-through
// cells and the restored screen. The shared REQUEST variable is watched too, because some closing
// keys set it to 0.
constexpr std::uint8_t BODY = 0x0F;    // white on black
constexpr std::uint8_t BORDER = 0x4F;  // white on red
constexpr std::uint8_t PAUSE = 0x4E;   // yellow on red

// The pieces are strings, not chars, because a box-drawing character takes several bytes in UTF-8.
struct Frame {
    std::string top_left, across, top_right, down, bottom_left, bottom_right;
};
const Frame MIXED{"╒", "═", "╕", "│", "╘", "╛"};
const Frame DOUBLE{"╔", "═", "╗", "║", "╚", "╝"};

// One row of expectations for the layout test. The origin is a screen place, while the pause row,
// prompt column and texts count from the window's own top left cell, which is 1, 1.
struct HelpWindow {
    const char* name;
    void (*procedure)();
    Origin origin;      // where it opens when called with no field used before
    int height, width;  // the window, shadow included
    // False for FORMHELP2, whose 80 columns starting at column 1 fill the screen and leave no
    // column for a shadow. Its right border then stands in the window's last column.
    bool right_shadow;
    Frame frame;
    int pause_row;  // window row of the pause band, from column 2 to the inside's end
    int prompt_col;
    std::string prompt;
    std::vector<Shown> texts;  // window positions
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const HelpWindow& c, std::ostream* os) { *os << c.name; }

// clang-format off
const std::vector<Shown> TABLEHELP_TEXTS = {
    {2, 3, "TO ADD A NEW ENTRY...Press the INSert key and", BODY},
    {3, 24, "type the information in the", BODY},
    {4, 24, "proper field(s), then press", BODY},
    {5, 24, "ENTER key to save.", BODY},
    {7, 3, "TO DELETE AN ENTRY...Use", BODY},
    {7, 28, "↑", BORDER}, {7, 30, "&", BODY}, {7, 32, "↓", BORDER},
    {7, 34, "cursor keys to", BODY},
    {8, 24, "HIGHLIGHT the entry and", BODY},
    {9, 24, "press DELete key.", BODY},
    {11, 3, "TO EDIT AN ENTRY.....Access table from Main Menu,", BODY},
    {12, 24, "then use", BODY},
    {12, 33, "↑", BORDER}, {12, 35, "&", BODY}, {12, 37, "↓", BORDER},
    {12, 39, "cursor keys", BODY},
    {13, 24, "to HIGHLIGHT the entry and", BODY},
    {14, 24, "press ENTER key.", BODY},
    {16, 3, "TO IMPORT THE INFORMATION TO THE EQUIPMENT ENTRY", BODY},
    {17, 3, "FORM.....Access table from the equipment entry", BODY},
    {18, 12, "form, then use", BODY},
    {18, 27, "↑", BORDER}, {18, 29, "&", BODY}, {18, 31, "↓", BORDER},
    {18, 33, "cursor keys to", BODY},
    {19, 12, "HIGHLIGHT the correct information in", BODY},
    {20, 12, "the table and press ENTER KEY.", BODY},
};
// clang-format on

// clang-format off
const std::vector<Shown> SHORTFORMHLP_TEXTS = {
    {2, 6, "All fields on this form must be", BODY},
    {3, 3, "completed.  The information for", BODY},
    {4, 3, "the Equipment Category-Type field,", BODY},
    {5, 3, "the Scale field, and the Railroad", BODY},
    {6, 3, "(reporting marks) field must be", BODY},
    {7, 3, "entered into the appropriate", BODY},
    {8, 3, "look up table before they can be", BODY},
    {9, 3, "entered on the record form.", BODY},
    {11, 6, "You can enter information into", BODY},
    {12, 3, "the lookup tables by selecting the", BODY},
    {13, 3, "tables from the main menu, or when", BODY},
    {14, 3, "the tables pop up while working in", BODY},
    {15, 3, "the record entry form.  For help", BODY},
    {16, 3, "on using these look up tables,", BODY},
    {17, 3, "press F-1 while any of the tables", BODY},
    {18, 3, "are visible on the screen.", BODY},
};
// clang-format on

const std::vector<Shown> FORMHELP1_TEXTS = {
    {2, 5, "The six fields on the top portion of the record form, (above the solid", BODY},
    {3, 3, "line) must be completed.", BODY},
    {4, 5, "These fields and the intended uses are:", BODY},
    {5, 3, "EQUIPMENT CATEGORY-TYPE:  the information for this field must be entered", BODY},
    {6, 9, "in the Equipment look up table.  Access the table by pressing ENTER", BODY},
    {7, 9, "while the Equipment Category field is highlighted on the record form.", BODY},
    {8, 9, "For help on using the look up table and the equipment information,", BODY},
    {9, 9, "press F-1 while viewing the table on the screen.", BODY},
    {10, 3, "SCALE:  enter the scale of the model.  Enter the information into the Scale", BODY},
    {11, 9, "look up table first.  Table and help screen are accessed the same as", BODY},
    {12, 9, "with the Equipment Category-Type information.", BODY},
    {13, 3, "RAILROAD (REPORTING MARKS):  the information for the railroad which the", BODY},
    {14, 9, "model represents.  A railroad name look up table is used as noted", BODY},
    {15, 9, "above.", BODY},
    {16, 3, "MODEL MANUFACTURER:  the company which built the model. Examples would be:", BODY},
    {17, 9, "Athern, Tenshedo, Walthers, or scratch-built.", BODY},
    {18, 3, "SPECIFIC MODEL INFO:  the prototype which the original model represents.", BODY},
    {19, 3, "RAILROAD NUMBER:  enter the equipment road number which is on the model.", BODY},
};

const std::vector<Shown> FORMHELP2_TEXTS = {
    {2, 3, "The ten fields below the solid line are optional, and are intended for the", BODY},
    {3, 3, "more serious model railroader.  A short description of these fields follows:", BODY},
    {4, 3, "MATERIAL:  examples would be brass, plastic, or wood.", BODY},
    {5, 3, "PAINT/COLOR:  the color or paint scheme used on the model.", BODY},
    {6, 3, "COST:  what you paid for the model.", BODY},
    {7, 3, "LOCATION:  use if the model is someplace other than on your \"pike\".", BODY},
    {8, 3, "CURRENT VALUE:  appraised value of model (for insurance purposes with brass", BODY},
    {9, 14, "or other extensive or valuable collections).", BODY},
    {10, 3, "PROTOTYPE MANUFACTURER:  who built the actual prototype of the model.", BODY},
    {11, 3, "PROTOTYPE MODEL:  the prototype model which the model represents.", BODY},
    {12, 3, "PROTOTYPE RR (REPORTING MARKS):  must be entered on the Railroad name look", BODY},
    {13, 13, "up table first.  Access the table by pressing the F-2 key.", BODY},
    {14, 3, "PROTOTYPE RR NUMBER:  the road number of the prototype equipment.", BODY},
    {15, 3, "NOTES:  any other information you wish to record, such as source of value", BODY},
    {16, 13, "appraisal, repairs needed, etc.", BODY},
};

// The four boxed help windows; HELPPRINT is three boxes and has its own test.
// clang-format off
const std::vector<HelpWindow> BOXED = {
    {"TABLEHELP", TABLEHELP, {2, 1}, 23, 53, true, MIXED, 21, 17, "press ESCAPE to clear", TABLEHELP_TEXTS},
    {"SHORTFORMHLP", SHORTFORMHLP, {3, 37}, 21, 39, true, MIXED, 19, 10, "press ESCAPE to clear", SHORTFORMHLP_TEXTS},
    {"FORMHELP1", FORMHELP1, {2, 1}, 22, 79, true, DOUBLE, 20, 8,
     "Press F-1 for additional help information. Press ESCAPE to clear", FORMHELP1_TEXTS},
    {"FORMHELP2", FORMHELP2, {5, 1}, 19, 80, false, MIXED, 17, 31, "press ESCAPE to clear", FORMHELP2_TEXTS},
};
// clang-format on

class HelpWindowLayout : public harness::ScreenTest, public ::testing::WithParamInterface<HelpWindow> {};

// Derives the place of each part of the window from the parameter's size and origin, then compares
// the screen with it in one checkpoint that runs during the pause.
TEST_P(HelpWindowLayout, TextsBorderShadowAndPauseBand) {
    const HelpWindow& w = GetParam();
    draw_background();
    // Held by value, so that it still shows the bare background once the window is open and after
    // it has closed.
    const platform::Cells beneath = screen::cells();
    // The last window row is shadow, not box. TABLEHELP is 23 by 53 with a right shadow, so its
    // box is 22 by 52.
    const int box_h = w.height - 1;
    const int box_w = w.right_shadow ? w.width - 1 : w.width;
    const int top = w.origin.row, left = w.origin.col;
    // The check is stored here and runs inside the procedure call below. Capturing by reference
    // works because the locals outlive that call.
    h.checkpoint([&] {
         expect_shown(h, w.texts, w.origin);
         // The border.
         std::vector<Shown> frame = {
             {1, 1, w.frame.top_left + repeat(w.frame.across, box_w - 2) + w.frame.top_right, BORDER},
             {box_h, 1, w.frame.bottom_left + repeat(w.frame.across, box_w - 2) + w.frame.bottom_right, BORDER},
         };
         // The corner rows 1 and box_h are already in the list as whole lines, so the side walls
         // cover the rows between them.
         for (int row = 2; row < box_h; ++row) {
             frame.push_back({row, 1, w.frame.down, BORDER});
             frame.push_back({row, box_w, w.frame.down, BORDER});
         }
         expect_shown(h, frame, w.origin);
         // The pause band across the inside of its row, the prompt on it while the pause waits.
         const int band_row = top + w.pause_row - 1;
         // Window column 2 is screen column left + 1, and leaving out both walls makes the band
         // box_w - 2 wide. For TABLEHELP that is screen row 2 + 21 - 1 = 22 and 50 cells.
         EXPECT_TRUE(h.all_attr(band_row, left + 1, 1, box_w - 2, PAUSE));
         // The byte count of the prompt serves as its cell count, which holds as long as the
         // prompts are plain ASCII.
         EXPECT_EQ(h.text(band_row, left + w.prompt_col - 1, static_cast<int>(w.prompt.size())), w.prompt);
         // Every other inside cell is white on black (the arrows excepted).
         std::set<std::pair<int, int>> arrows;
         // An arrow is a text in the border colour and one cell wide, so its starting position is
         // enough to exclude it.
         for (const Shown& t : w.texts)
             if (t.attr == BORDER) arrows.insert({t.row, t.col});
         // This catches stray colours in the blank cells between the texts, which the text list
         // doesn't cover. The pause row is left out because it has its own colour.
         for (int row = 2; row < box_h; ++row)
             for (int col = 2; col < box_w; ++col)
                 if (row != w.pause_row && !arrows.count({row, col})) {
                     // Both systems count from 1, so adding an origin to a window position needs
                     // one taken off.
                     EXPECT_EQ(h.attr(top + row - 1, left + col - 1), BODY)
                         << "window row " << row << ", column " << col;
                 }
         // The shadow over what was beneath, and the see-through corners.
         const auto& now = screen::cells();
         // The shadow row is the window's last row: for TABLEHELP 2 + 23 - 1 = 24, just under the
         // bottom border on row 23.
         const int bottom = top + w.height - 1;
         if (w.right_shadow) {
             const int right = left + w.width - 1;
             // The right shadow starts one row below the top and runs through the bottom row, so
             // for TABLEHELP it covers rows 3 to 24 of column 53.
             EXPECT_TRUE(shadow_over(now, beneath, top + 1, right, w.height - 1, 1));
             // The cell beside the top border belongs to the window but must still show the
             // background.
             EXPECT_TRUE(unchanged(now, beneath, top, right, 1, 1));
         }
         // The bottom shadow is set in by two columns and reaches the window's last column; the
         // two cells it skips are checked next.
         EXPECT_TRUE(shadow_over(now, beneath, bottom, left + 2, 1, w.width - 2));
         EXPECT_TRUE(unchanged(now, beneath, bottom, left, 1, 2));
     }).key(keys::ESC);
    // The queued checkpoint and Esc are used up in here; without a closing key in the script the
    // procedure would have nothing to end its pause.
    w.procedure();
    // Guards against a procedure that returns early, in which case the checks in the checkpoint
    // might not have run at all.
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(unchanged(screen::cells(), beneath, 1, 1, 25, 80));
}

// The name of the row becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Windows, HelpWindowLayout, ::testing::ValuesIn(BOXED),
                         [](const auto& info) { return std::string(info.param.name); });

// A one-item menu at a screen place, chosen once, so that the place is the
// last field the user was in (a table's highlighted row, say).
class UsedField {
public:
    // The window stays open as long as this object lives, so the procedure under test opens on top
    // of it.
    UsedField(harness::Harness& h, int row, int col, int width)
        : window_{.height = 1,
                  .width = width,
                  .row = row,
                  .col = col,
                  .colour = screen::on(screen::BLACK, screen::LIGHT_GREY),
                  .items = {screen::Menu{.var = choice_}, screen::MenuItem{.text = std::string(width, 'x')}}},
          open_(screen::open(window_)) {
        // Enter is queued and used up by accept at once, so the script is empty again before the
        // test adds its own checkpoint.
        h.key(keys::ENTER);
        screen::accept();
    }

private:
    // The order of these three members matters: window_ refers to choice_, and open_ is built from
    // window_. They are destroyed in reverse, so the open window goes first.
    records::Text<32> choice_;
    screen::Window window_;
    screen::OpenWindow open_;
};

struct UsedPlace {
    const char* name;
    int row, col, width;
};
void PrintTo(const UsedPlace& c, std::ostream* os) { *os << c.name; }

class TableHelpPlace : public harness::ScreenTest, public ::testing::WithParamInterface<UsedPlace> {};

// With a field used before, TABLEHELP is expected at row 2, column 14, instead of the 2, 1 it
// takes without one. Its border then runs from screen column 14 to 65.
TEST_P(TableHelpPlace, OpensAtRowTwoColumnFourteenFromATableRow) {
    const UsedPlace& p = GetParam();
    // It has to be a named object: a temporary would be gone, with its window, before TABLEHELP is
    // called.
    UsedField used(h, p.row, p.col, p.width);
    h.checkpoint([&] {
         // clang-format off
        expect_shown(h, {{1, 1, "╒", BORDER}, {1, 52, "╕", BORDER}, {22, 1, "╘", BORDER},
                         {2, 3, "TO ADD A NEW ENTRY...Press the INSert key and", BODY},
                         {21, 17, "press ESCAPE to clear", PAUSE}},
                     {2, 14});
         // clang-format on
     }).key(keys::ESC);
    TABLEHELP();
    EXPECT_TRUE(h.script_done());
}

// The places range from row 4 to 23 and from column 2 to 36, yet the same origin is expected for
// them, so the opening place must not follow the field.
INSTANTIATE_TEST_SUITE_P(Tables, TableHelpPlace,
                         ::testing::Values(UsedPlace{"ScalesTableRow", 16, 36, 6},
                                           UsedPlace{"ScalesTableLastRow", 23, 36, 6},
                                           UsedPlace{"CategoryTableTopRow", 4, 3, 32},
                                           UsedPlace{"CategoryTableBottomRow", 23, 3, 32},
                                           UsedPlace{"NameTableRow", 10, 2, 51}),
                         [](const auto& info) { return std::string(info.param.name); });

// HELPPRINT over a stand-in for the print menu: only its three boxes and
// their shadows cover anything.
class PrintHelp : public harness::ScreenTest {};

// The window is mostly see-through, so besides the three boxes the test checks the cells that must
// still show the background.
TEST_F(PrintHelp, LeavesThePrintMenuReadableAroundItsThreeBoxes) {
    draw_background();
    const platform::Cells beneath = screen::cells();
    // Window column 3, the left wall of the boxes, is screen column 36; column 32, the right wall,
    // is 65.
    const Origin at{2, 34};
    h.checkpoint([&] {
         // clang-format off
        std::vector<Shown> texts = {
            {2, 7, "These options print the", BODY},
            {3, 5, "ENTIRE equipment roster,", BODY},
            {4, 5, "in alphabetical order by", BODY},
            {5, 5, "equipment category-type", BODY},
            {6, 5, "or by the model railroad", BODY},
            {7, 5, "reporting marks.", BODY},
            {12, 7, "These options print only", BODY},
            {13, 5, "the equipment in the roster", BODY},
            {14, 5, "for the category-type or", BODY},
            {15, 5, "model railroad reporting", BODY},
            {16, 5, "marks which you select.", BODY},
            {6, 1, "◄─┤", BORDER},
            {13, 1, "◄─┤", BORDER},
            {21, 4, "    press ESCAPE to clear   ", PAUSE},
            {21, 3, "│", BORDER},
            {21, 32, "│", BORDER},
        };
         // clang-format on
         for (int top : {1, 11, 20}) {
             // Two corners and 28 bars make 30 cells, window columns 3 to 32.
             texts.push_back({top, 3, "╒" + repeat("═", 28) + "╕", BORDER});
         }
         for (int bottom : {8, 17, 22}) texts.push_back({bottom, 3, "╘" + repeat("═", 28) + "╛", BORDER});
         // Rows 6 and 13 are missing because the pointers there end in a piece that replaces the
         // left wall. The right wall in the next line has no such gap.
         for (int row : {2, 3, 4, 5, 7, 12, 14, 15, 16}) texts.push_back({row, 3, "│", BORDER});
         for (int row : {2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16}) texts.push_back({row, 32, "│", BORDER});
         expect_shown(h, texts, at);
         // Screen rows 3 to 8 and columns 37 to 64 are window rows 2 to 7 and columns 4 to 31, the
         // space within the walls.
         EXPECT_TRUE(h.all_attr(3, 37, 6, 28, BODY));   // inside the first box
         EXPECT_TRUE(h.all_attr(13, 37, 5, 28, BODY));  // inside the second
         const auto& now = screen::cells();
         // Each box's shadow: column 33 from its second row, and the row below it from column 5.
         EXPECT_TRUE(shadow_over(now, beneath, 3, 66, 8, 1));
         // The first box ends at window row 8, screen row 9, so its shadow lies on row 10, from
         // column 38 to 66.
         EXPECT_TRUE(shadow_over(now, beneath, 10, 38, 1, 29));
         // The second box covers screen rows 12 to 18, which puts its right shadow on rows 13 to
         // 19.
         EXPECT_TRUE(shadow_over(now, beneath, 13, 66, 7, 1));
         EXPECT_TRUE(shadow_over(now, beneath, 19, 38, 1, 29));
         // The third box covers screen rows 21 to 23, so its right shadow takes rows 22 to 24.
         EXPECT_TRUE(shadow_over(now, beneath, 22, 66, 3, 1));
         EXPECT_TRUE(shadow_over(now, beneath, 24, 38, 1, 29));
         // Everything else of the window shows the print menu unchanged.
         EXPECT_TRUE(unchanged(now, beneath, 2, 34, 5, 2));  // left of the boxes, pointers aside
         // The left margin is checked in three pieces, rows 2 to 6, 8 to 13 and 15 to 24, because
         // the pointers occupy it on screen rows 7 and 14.
         EXPECT_TRUE(unchanged(now, beneath, 8, 34, 6, 2));
         EXPECT_TRUE(unchanged(now, beneath, 15, 34, 10, 2));
         EXPECT_TRUE(unchanged(now, beneath, 2, 66, 1, 1));   // right of the first top border
         EXPECT_TRUE(unchanged(now, beneath, 10, 34, 1, 4));  // between the boxes
         // Row 11 lies between the first box's shadow on row 10 and the second box's top on row
         // 12, so its full width of 33 columns stays clear.
         EXPECT_TRUE(unchanged(now, beneath, 11, 34, 1, 33));
         EXPECT_TRUE(unchanged(now, beneath, 19, 34, 1, 4));
         EXPECT_TRUE(unchanged(now, beneath, 20, 34, 1, 33));
         EXPECT_TRUE(unchanged(now, beneath, 24, 34, 1, 4));
         EXPECT_TRUE(unchanged(now, beneath, 1, 1, 1, 80));  // outside the window
         EXPECT_TRUE(unchanged(now, beneath, 2, 1, 23, 33));
         // The window's last column is 66, where the right shadows fall, so the untouched area
         // resumes at 67 and runs 14 columns to the screen edge.
         EXPECT_TRUE(unchanged(now, beneath, 2, 67, 23, 14));
     }).key(keys::ESC);
    HELPPRINT();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(unchanged(screen::cells(), beneath, 1, 1, 25, 80));
}

// The prompt's screen place is written out rather than derived. For HELPPRINT the band text starts
// at window column 4 with four blanks, so the prompt is at 34 + 8 - 1 = 41.
struct PauseOf {
    const char* name;
    void (*procedure)();
    int row, col;  // screen place of the prompt when called with no field used before
    std::string prompt;
};
void PrintTo(const PauseOf& c, std::ostream* os) { *os << c.name; }

struct Closing {
    const char* name;
    int key;
    // Tells an ending that reports done from one that leaves REQUEST as the caller had it: Enter
    // and F10 do the first, Esc and Ctrl-Esc the second.
    bool request_done;  // REQUEST set to 0
};
void PrintTo(const Closing& c, std::ostream* os) { *os << c.name; }

class HelpPauseKeys : public harness::ScreenTest, public ::testing::WithParamInterface<std::tuple<PauseOf, Closing>> {};

// Runs for each pairing of five windows with four closing keys, 20 tests. F1 is not among the keys
// tried, as FORMHELP1 answers it by opening another page.
TEST_P(HelpPauseKeys, OtherKeysBeepUpWaitsAndTheClosingKeyRestoresTheScreen) {
    const PauseOf& w = std::get<0>(GetParam());
    const Closing& closing = std::get<1>(GetParam());
    draw_background();
    const platform::Cells beneath = screen::cells();
    // A start value other than 0 is needed to see whether the closing key changed it; the check at
    // the end expects 4 where it was left alone.
    REQUEST = kit::PICK;
    // Builds a check for a given number of beeps. The count is copied into the inner lambda
    // because the parameter no longer exists when the check runs.
    auto waiting = [&](int beeps) {
        return [&, beeps] {
            EXPECT_EQ(h.text(w.row, w.col, static_cast<int>(w.prompt.size())), w.prompt);
            EXPECT_TRUE(h.all_attr(w.row, w.col, 1, static_cast<int>(w.prompt.size()), PAUSE));
            EXPECT_EQ(h.beeps(), beeps);
        };
    };
    // A checkpoint runs before the key chained to it, so its count covers the earlier keys: 0
    // before x, then 1, 2 and 3 after x, F2 and Down.
    h.checkpoint(waiting(0)).key('x');
    h.checkpoint(waiting(1)).key(keys::F2);
    h.checkpoint(waiting(2)).key(keys::DOWN);
    h.checkpoint(waiting(3)).key(keys::UP);
    // The count is still 3 here, which shows that Up was taken without a beep and without closing
    // the window.
    h.checkpoint(waiting(3)).key(closing.key);
    w.procedure();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(h.beeps(), 3);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    for (const auto& tone : h.speaker.tones) EXPECT_EQ(tone, (harness::RecordingSpeaker::Tone{150, 16}));
    EXPECT_EQ(REQUEST, closing.request_done ? 0 : 4);
    EXPECT_TRUE(unchanged(screen::cells(), beneath, 1, 1, 25, 80));
}

// The test name joins both parts, as in TABLEHELP_Esc, so it stays unique across the pairings.
INSTANTIATE_TEST_SUITE_P(
    Windows, HelpPauseKeys,
    ::testing::Combine(::testing::Values(PauseOf{"TABLEHELP", TABLEHELP, 22, 17, "press ESCAPE to clear"},
                                         PauseOf{"SHORTFORMHLP", SHORTFORMHLP, 21, 46, "press ESCAPE to clear"},
                                         PauseOf{"FORMHELP1", FORMHELP1, 21, 8,
                                                 "Press F-1 for additional help information. Press ESCAPE to clear"},
                                         PauseOf{"FORMHELP2", FORMHELP2, 21, 31, "press ESCAPE to clear"},
                                         PauseOf{"HELPPRINT", HELPPRINT, 22, 41, "press ESCAPE to clear"}),
                       ::testing::Values(Closing{"Esc", keys::ESC, false}, Closing{"Enter", keys::ENTER, true},
                                         Closing{"F10", keys::F10, true}, Closing{"CtrlEsc", keys::CTRL_ESC, false})),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

// The single beep stands for the refused F1, and the finished script shows that the window kept
// waiting until Esc.
TEST_F(PrintHelp, F1AtAPauseWithoutMoreHelpBeeps) {
    h.keys({keys::F1, keys::ESC});
    HELPPRINT();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(h.beeps(), 1);
}

class FormHelp : public harness::ScreenTest {};

TEST_F(FormHelp, F1OpensTheSecondPageAndEscThereComesBackToTheFirstPagesPause) {
    draw_background();
    const platform::Cells beneath = screen::cells();
    // Declared outside the checkpoints because the first one fills it and later ones compare with
    // it.
    platform::Cells first_page{};
    // As with the start value above, this must differ from 0 so that a change made by the second
    // page would show. The checks expect it as 2.
    REQUEST = kit::CHANGE;
    h.checkpoint([&] { first_page = screen::cells(); }).key(keys::F1);
    h.checkpoint([&] {
         expect_shown(h,
                      {{2, 3, "The ten fields below the solid line are optional, and are intended for the", BODY},
                       {17, 31, "press ESCAPE to clear", PAUSE}},
                      {5, 1});
     }).key(keys::ESC);
    h.checkpoint([&] {
         // A comparison of the full screen shows that the second page removed itself entirely,
         // shadow included, and left the first page as it was.
         EXPECT_TRUE(unchanged(screen::cells(), first_page, 1, 1, 25, 80));
         EXPECT_EQ(REQUEST, 2);
     }).key(keys::F1);
    // Enter on the second page sets REQUEST to 0 there; the first page puts it back.
    h.key(keys::ENTER);
    // Reached after Enter has closed the second page: the first page must still be open and
    // waiting, not closed along with it.
    h.checkpoint([&] {
         EXPECT_TRUE(unchanged(screen::cells(), first_page, 1, 1, 25, 80));
         EXPECT_EQ(REQUEST, 2);
     }).key(keys::ESC);
    // One call runs through the whole script, F1, Esc, F1, Enter, Esc, with the second page opened
    // twice from within the first.
    FORMHELP1();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(h.beeps(), 0);
    // The last Esc closes the first page without touching REQUEST, so the caller gets its own
    // value back.
    EXPECT_EQ(REQUEST, 2);
    EXPECT_TRUE(unchanged(screen::cells(), beneath, 1, 1, 25, 80));
}

// The form calls FORMHELP1 right after reading F1, so F1 is still the key
// code when the first page opens: the first page waits at its pause, and only
// an F1 pressed there opens the second.
TEST_F(FormHelp, TheF1ThatOpenedTheFirstPageDoesNotOpenTheSecond) {
    // The second page opens at row 5, so its window row 2 is screen row 6. The first page, opened
    // at row 2, has a different text there, so 21 cells tell the two apart.
    auto second_page_shown = [&] { return h.text(6, 3, 21) == "The ten fields below "; };
    h.key(keys::F1);
    // Takes the queued F1 from the script and leaves it as the current key code, the state a form
    // would call from.
    screen::read_key();
    // Without this precondition the test could pass without having tried a left-over F1.
    ASSERT_EQ(screen::key_code(), keys::F1);
    h.checkpoint([&] {
         EXPECT_FALSE(second_page_shown());
         expect_shown(h,
                      {{2, 5, "The six fields on the top portion of the record form, (above the solid", BODY},
                       {20, 8, "Press F-1 for additional help information. Press ESCAPE to clear", PAUSE}},
                      {2, 1});
     }).key(keys::F1);
    // A newly pressed F1 does open the second page, so the check before it isn't passing merely
    // because F1 is ignored.
    h.checkpoint([&] { EXPECT_TRUE(second_page_shown()); }).key(keys::ESC);
    h.checkpoint([&] { EXPECT_FALSE(second_page_shown()); }).key(keys::ESC);
    FORMHELP1();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(h.beeps(), 0);
}

}  // namespace
