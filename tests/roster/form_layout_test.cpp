// The two record forms as the user first sees them: every text, field and
// colour at its place.
#include <string>
#include <vector>

#include "form_fixture.h"
#include "kit/procedures.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace roster_forms {
namespace {

namespace keys = screen::keys;

// One expected run of cells on a single row, starting at row and col, both counted from 1.
struct Cell {
    int row, col;
    std::string text;   // UTF-8
    // A text mode attribute: background in the high hex digit, foreground in the low one, so 0x1F
    // is bright white on blue and 0x70 is black on light grey.
    std::uint8_t attr;  // of every cell of the text
};

// Compares each run's text and then the colour of each of its cells. The checks are EXPECTs, so
// one run of the test reports every wrong cell instead of stopping at the first.
void expect_cells(const harness::Harness& h, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        // The width must count screen cells, not UTF-8 bytes: "╔═" is six bytes in UTF-8 but two
        // in code page 437, one for each cell.
        const int width = static_cast<int>(harness::cp437_of(c.text).size());
        EXPECT_EQ(h.utf8(c.row, c.col, width), c.text) << "at " << c.row << "," << c.col << "\n" << h.dump();
        for (int i = 0; i < width; ++i)
            EXPECT_EQ(h.attr(c.row, c.col + i), c.attr) << "colour at " << c.row << "," << c.col + i;
    }
}

// Repeats a whole string because a box-drawing character takes several bytes in UTF-8, which the
// count-and-char constructor of std::string cannot repeat. A count of zero gives an empty string.
std::string times(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FormLayoutTest : public RecordFormTest {};

// SHORTFORM stands at screen row 2, column 1: window row r is screen row r + 1.
TEST_F(FormLayoutTest, ShortFormShowsTheRecordInItsWindow) {
    // A four-digit number, so that the comma in "1,234" is checked as well.
    store(full_record(1234));
    prepare(1234, kit::CHANGE);
    // The script has to be queued before the form is called, since the form returns only once it
    // is left. The checkpoint looks at the screen while the form is open, and the key after it
    // closes the form. Field texts are padded to the full field width, 6 + 24 = 30 cells for the
    // category, so the blanks and their colour are checked too.
    h.checkpoint([&] {
         // clang-format off
        expect_cells(h, {
            {2, 1, "╔═", 0x1B},
            {2, 3, "F-1 = HELP", 0x1F},
            {2, 13, times("═", 27), 0x1B},
            {2, 49, "═╗", 0x1B},
            {2, 40, "ESC =EXIT", 0x1F},
            {3, 1, "║", 0x1B},
            {3, 50, "║", 0x1B},
            {3, 3, "MODEL RAILROAD EQUIPMENT VIEW/EDIT RECORD FORM", 0x1F},
            {4, 18, " STANDARD LEVEL ", 0x4E},
            {5, 18, " (rin:   1,234) ", 0x74},
            {5, 33, " ", 0x74},
            {6, 11, screen::centre("Record will be Changed", 30), 0x1F},
            {7, 4, "  Equipment Category-Type            Scale  ", 0x71},
            {8, 4, "  ", 0x71},
            {8, 6, "BOXCAR" + std::string(24, ' '), 0x07},  // being edited
            {8, 42, "HO  ", 0x70},
            {10, 6, "Model Manufacturer", 0x71},
            {10, 27, "ATHEARN" + std::string(13, ' '), 0x70},
            {12, 6, "Equipment Model", 0x71},
            {12, 27, "40FT BOX" + std::string(12, ' '), 0x70},
            {14, 6, "Model railroad reporting marks", 0x71},
            {14, 41, "UP    ", 0x70},
            {15, 22, "and Number", 0x71},
            {15, 35, "      123456", 0x70},
            {15, 47, " ", 0x71},
            {16, 1, "╠" + times("═", 48) + "╣", 0x1B},
            {17, 4, "F-10 to SAVE                    F-5 to PRINT", 0x1E},
            {18, 1, "╚" + times("═", 48) + "╝", 0x1B},
        });
         // clang-format on
         // The shadow: dark grey over the cells beneath, corners see-through.
         EXPECT_TRUE(h.all_attr(3, 51, 16, 1, 0x08));
         // The window covers rows 2 to 18 and columns 1 to 50. Its shadow is column 51 from row 3
         // down to row 18, then row 19 from column 3 for 49 cells, which ends at column 51.
         EXPECT_TRUE(h.all_attr(19, 3, 1, 49, 0x08));
         // The three cells the shadow must leave alone: the one beside the top border and the two
         // at the left of the row beneath.
         EXPECT_EQ(h.attr(2, 51), 0x07);
         EXPECT_EQ(h.attr(19, 1), 0x07);
         EXPECT_EQ(h.attr(19, 2), 0x07);
         // The cursor waits at the start of the category, the same field that has the editing
         // colour 0x07 above.
         EXPECT_EQ(h.cursor().row, 8);
         EXPECT_EQ(h.cursor().col, 6);
     }).key(keys::CTRL_ESC);
    SHORTFORM();
    // Shows that the form took the whole script; otherwise a form that returned early could skip
    // the checkpoint and its checks unnoticed.
    EXPECT_TRUE(h.script_done());
    // The screen beneath is back.
    EXPECT_EQ(h.row_text(5), std::string(80, ' '));
}

// RECORDFORM has no position: in a fresh screen it opens at row 1, column 1.
TEST_F(FormLayoutTest, RecordFormShowsEveryFieldInItsWindow) {
    store(full_record(1234));
    prepare(1234, kit::CHANGE);
    // Numbers stand at the right of their fields, so 98765 in 12 cells has 7 blanks before it,
    // while text starts at the left. The expected values come from full_record, and a change there
    // has to be made here too.
    h.checkpoint([&] {
         // clang-format off
        expect_cells(h, {
            {1, 1, "╔═", 0x13},
            {1, 13, times("═", 49), 0x13},
            {1, 73, "╗", 0x13},
            {1, 3, "F-1 = HELP", 0x1B},
            {1, 62, "ESC = EXIT", 0x1B},
            {2, 1, "║", 0x13},
            {2, 2, " ", 0x70},
            {2, 14, "MODEL RAILROAD EQUIPMENT VIEW/UPDATE RECORD FORM", 0x1F},
            {3, 31, "DELUXE VERSION", 0x4E},
            {4, 23, screen::centre("Record will be Changed", 30), 0x1F},
            {5, 10, "Equipment Category-Type", 0x71},
            {5, 36, "BOXCAR" + std::string(24, ' '), 0x07},  // being edited
            {6, 29, "MODEL INFORMATION", 0x4F},
            {7, 12, "Scale", 0x71},
            {7, 18, "HO  ", 0x70},
            {7, 26, "Railroad", 0x71},
            {7, 35, "UP    ", 0x70},
            {7, 45, "Number", 0x71},
            {7, 52, "      123456", 0x70},
            {9, 6, "Manufacturer", 0x71},
            {9, 19, "ATHEARN" + std::string(13, ' '), 0x70},
            {9, 43, "Model", 0x71},
            {9, 49, "40FT BOX" + std::string(12, ' '), 0x70},
            {10, 4, std::string(67, '-'), 0x70},
            {11, 9, "Material", 0x71},
            {11, 18, "PLASTIC   ", 0x70},
            {11, 34, "Paint/Color", 0x71},
            {11, 46, "BOXCAR RED" + std::string(10, ' '), 0x70},
            {13, 5, "Cost $", 0x71},
            {13, 11, " 1,234.50", 0x70},
            {13, 22, "Location", 0x71},
            {13, 31, "SHELF 3" + std::string(13, ' '), 0x70},
            {13, 53, "Value $", 0x71},
            {13, 60, " 12,345.00", 0x70},
            {15, 27, "PROTOTYPE INFORMATION", 0x4F},
            {16, 4, "Manufacturer", 0x71},
            {16, 17, "PULLMAN" + std::string(13, ' '), 0x70},
            {16, 43, "Model", 0x71},
            {16, 49, "PS-1" + std::string(16, ' '), 0x70},
            {17, 5, "(press F-2 for Roadname table)", 0x31},
            {18, 13, "Railroad", 0x71},
            {18, 23, "SP    ", 0x70},
            {18, 42, "Number", 0x71},
            {18, 50, "       98765", 0x70},
            {20, 4, "Notes", 0x71},
            {20, 11, "BOUGHT AT THE SPRING SHOW" + std::string(35, ' '), 0x70},
            {21, 11, "NEEDS KADEE COUPLERS" + std::string(40, ' '), 0x70},
            {22, 11, "WEATHERED" + std::string(51, ' '), 0x70},
            {23, 3, "press F-10 to SAVE          (RIN:", 0x1E},
            {23, 37, " 1,234", 0x1E},
            {23, 43, ")         press F-5 to print", 0x1E},
            {24, 1, "╚" + times("═", 71) + "╝", 0x13},
        });
         // clang-format on
         EXPECT_TRUE(h.all_attr(2, 74, 24, 1, 0x08));
         // The window ends at row 24 and column 73, so the shadow takes column 74 from row 2 to
         // row 25 and row 25 from column 3 to column 74. The two strips share the corner cell.
         EXPECT_TRUE(h.all_attr(25, 3, 1, 72, 0x08));
         EXPECT_EQ(h.attr(1, 74), 0x07);
         EXPECT_EQ(h.attr(25, 1), 0x07);
         EXPECT_EQ(h.cursor().row, 5);
         EXPECT_EQ(h.cursor().col, 36);
     }).key(keys::CTRL_ESC);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
}

// What each form shows for an add: the new number, empty fields, zeros in
// their shapes and the add message.
TEST_F(FormLayoutTest, AnAddShowsTheNewNumberAndEmptyFields) {
    // Nothing is stored first: the number exists only in the buffer, and the form has to show it
    // from there.
    prepare_add(7);
    h.checkpoint([&] {
         // The six cells, columns 26 to 31, that hold " 1,234" in the change test above.
         EXPECT_EQ(h.text(5, 26, 6), "     7");
         EXPECT_EQ(h.text(6, 11, 30), screen::centre("Record will be Added", 30));
         EXPECT_EQ(h.text(8, 6, 30), std::string(30, ' '));
         // A zero is shown as a digit at the right edge, not as a blank field: 11 blanks and "0"
         // fill the 12 cells.
         EXPECT_EQ(h.text(15, 35, 12), std::string(11, ' ') + "0");
     }).key(keys::CTRL_ESC);
    SHORTFORM();
    EXPECT_TRUE(h.script_done());
    // Leaving with Ctrl+Esc keeps the request as it was; a completed add would have set it to
    // DONE.
    EXPECT_EQ(REQUEST, kit::ADD);
}

TEST_F(FormLayoutTest, AnAddInRecordFormShowsZerosInTheirShapes) {
    // The smallest number that needs a comma.
    prepare_add(1000);
    h.checkpoint([&] {
         EXPECT_EQ(h.text(23, 37, 6), " 1,000");
         EXPECT_EQ(h.text(4, 23, 30), screen::centre("Record will be Added", 30));
         EXPECT_EQ(h.text(7, 52, 12), std::string(11, ' ') + "0");
         // Money keeps its two decimals even at zero: 5 blanks and "0.00" fill 9 cells here, and 6
         // blanks fill the 10 of the next field.
         EXPECT_EQ(h.text(13, 11, 9), "     0.00");
         EXPECT_EQ(h.text(13, 60, 10), "      0.00");
         EXPECT_EQ(h.text(20, 11, 60), std::string(60, ' '));
     }).key(keys::CTRL_ESC);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::ADD);
    // SetUp adds lookup entries but no roster record, so a count of 0 shows that the abandoned add
    // wrote nothing.
    EXPECT_EQ(roster_count(), 0);
}

}  // namespace
}  // namespace roster_forms
