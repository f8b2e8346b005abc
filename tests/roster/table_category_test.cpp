// The category tables: only the records of one category-type, whose first
// and last records act as the ends of the file; what the fill reads beyond
// them; adding with the category-type filled in; a change that takes a
// record out of the category-type; the category-type line; an empty
// category-type. MODCATTABLE opens at screen row 2, column 1: the
// category-type line on screen row 5 from column 37, the page rows on screen
// rows 8-17 with the manufacturer at column 3.
#include <algorithm>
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

// Rows 8 to 17 are 8 plus ten rows, the text runs 20 columns from column 3, and page() looks for
// the highlight in column 2.
constexpr PageAt MODCAT_PAGE{8, 10, 3, 20, 2};

// Two digits keep text order equal to number order: without the zero, M2 would sort after M10 and
// the expected pages would not match.
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// BOXCAR has neighbours on both sides in key order, while AUTORACK begins the file and FLATCAR
// ends it, so both kinds of boundary can be tested. The 2 + 25 + 3 + 1 cars use 31 record numbers,
// which is why tests that add a car expect number 32.
class CategoryTable : public RosterTest {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        for (int n = 1; n <= 2; ++n) add(Car{.category = "AUTORACK", .mfgr = "A" + std::to_string(n)});
        for (int n = 1; n <= 25; ++n) add(Car{.category = "BOXCAR", .mfgr = "M" + two(n)});
        for (int n = 1; n <= 3; ++n) add(Car{.category = "CABOOSE", .mfgr = "C" + std::to_string(n)});
        add(Car{.category = "FLATCAR", .mfgr = "F1"});
    }
    std::string rows() const { return page(MODCAT_PAGE); }
    std::string category_line() const { return h.text(5, 37, 30); }
    void run_for(const std::string& category) {
        records::ROS.CATEGORY = category;
        REQUEST = kit::CHANGE;
        run(roster::modcat_table());
        EXPECT_EQ(REQUEST, 2);
    }
};

const std::string BOX_FIRST = "*M01 M02 M03 M04 M05 M06 M07 M08 M09 M10";
// With 25 cars and ten rows the last page begins at M16, and Ctrl+PgDn puts the highlight on its
// last row.
const std::string BOX_LAST = "M16 M17 M18 M19 M20 M21 M22 M23 M24 *M25";

// One browsing case: the keys are pressed in order from the opening page, then the page must equal
// rows. The category is also the text expected on the category-type line, so "boxcar" must appear
// there in small letters.
struct EdgeCase {
    const char* name;
    const char* category;
    std::vector<int> keys;
    std::string rows;
};

// GoogleTest prints the parameter through this when a case fails.
std::ostream& operator<<(std::ostream& os, const EdgeCase& c) { return os << c.name; }

// clang-format off
const std::vector<EdgeCase> EDGES = {
    {"OpensOnTheFirstRecordsOfTheCategoryType", "BOXCAR", {}, BOX_FIRST},
    {"SmallLettersNameTheSameCategoryType", "boxcar", {}, BOX_FIRST},
    {"CtrlPgDnShowsItsLastRecords", "BOXCAR", {keys::CTRL_PGDN}, BOX_LAST},
    {"PgDnOnTheLastPageStaysInIt", "BOXCAR", {keys::CTRL_PGDN, keys::PGDN}, BOX_LAST},
    {"DownOnTheLastRowStaysInIt", "BOXCAR", {keys::CTRL_PGDN, keys::DOWN}, BOX_LAST},
    {"PgDnStopsAtItsEnd", "BOXCAR", {keys::PGDN, keys::PGDN},
     "*M16 M17 M18 M19 M20 M21 M22 M23 M24 M25"},
    {"CtrlPgUpShowsItsFirstRecordsNotTheFilesFirst", "BOXCAR", {keys::CTRL_PGDN, keys::CTRL_PGUP}, BOX_FIRST},
    {"UpOnTheFirstRowStaysInIt", "BOXCAR", {keys::UP}, BOX_FIRST},
    {"PgUpOnTheFirstPageStaysInIt", "BOXCAR", {keys::PGUP}, BOX_FIRST},
    {"AShortCategoryTypeLeavesTheRowsBelowBlank", "CABOOSE", {keys::PGDN, keys::CTRL_PGDN, keys::DOWN}, "C1 C2 *C3"},
    {"TheFilesFirstCategoryType", "AUTORACK", {keys::UP, keys::CTRL_PGUP}, "*A1 A2"},
    {"TheFilesLastCategoryType", "FLATCAR", {keys::DOWN, keys::PGDN, keys::CTRL_PGDN}, "*F1"},
};
// clang-format on

class CategoryEdges : public CategoryTable, public ::testing::WithParamInterface<EdgeCase> {};

// The checkpoint runs inside run_for(), after the case's keys and before Esc closes the table.
// Browsing keys must not open the form either, hence the empty call list.
TEST_P(CategoryEdges, NeverShowAnotherCategoryType) {
    const EdgeCase& c = GetParam();
    for (int k : c.keys) h.key(k);
    h.checkpoint([&] {
         EXPECT_EQ(rows(), c.rows);
         std::string line = category_line();
         line.erase(line.find_last_not_of(' ') + 1);
         EXPECT_EQ(line, c.category);
     }).key(keys::ESC);
    run_for(c.category);
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(calls.empty());
}

// The case name becomes part of the test name, so it may hold only letters, digits and underscores
// and must not repeat.
INSTANTIATE_TEST_SUITE_P(MODCATTABLE, CategoryEdges, ::testing::ValuesIn(EDGES),
                         [](const auto& info) { return std::string(info.param.name); });

// The counter exists only while the table runs, so it is read inside checkpoints. Each one
// compares with the count saved by the one before: a fill of CABOOSE costs its three records plus
// the one that shows the category-type has ended.
TEST_F(CategoryTable, AFillReadsAtMostOneRecordBeyondTheCategoryType) {
    long reads = 0;
    h.checkpoint([&] { reads = counted()->reads(); }).key(keys::CTRL_PGDN).checkpoint([&] {
        EXPECT_EQ(counted()->reads() - reads, 4) << "three records and the first of FLATCAR";
        reads = counted()->reads();
    });
    h.key(keys::CTRL_PGUP)
        .checkpoint([&] {
            EXPECT_EQ(counted()->reads() - reads, 4) << "three records and the last of BOXCAR";
            EXPECT_EQ(rows(), "*C1 C2 C3");
        })
        .key(keys::ESC);
    run_for("CABOOSE");
    EXPECT_TRUE(h.script_done());
}

// C0 sorts before C1, so the new car must come up highlighted on the first row, not at the end
// where it was added.
TEST_F(CategoryTable, InsOpensTheFormWithTheCategoryTypeAndTheNextNumber) {
    form = [] { add_record(Car{.category = "CABOOSE", .mfgr = "C0"}); };
    h.key(keys::INS).checkpoint([&] { EXPECT_EQ(rows(), "*C0 C1 C2 C3"); }).key(keys::ESC);
    run_for("CABOOSE");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, 1);
    EXPECT_EQ(calls[0].category, "CABOOSE");
    EXPECT_EQ(calls[0].number, 32);
}

// Four Downs lead from M01 to M05, and Enter opens the form on it. Once saved as FLATCAR the car
// no longer belongs to the list, and 24 cars remain to fill the page.
TEST_F(CategoryTable, AChangeToAnotherCategoryTypeTakesTheRecordOffAndShowsTheLastPage) {
    form = [] { change_record(Car{.category = "FLATCAR", .mfgr = "M05"}); };
    h.keys({keys::DOWN, keys::DOWN, keys::DOWN, keys::DOWN, keys::ENTER})
        .checkpoint([&] {
            std::string shown = rows();
            EXPECT_EQ(shown.find("M05"), std::string::npos) << shown;
            // Dropping the asterisk leaves the position of the highlight open; only the rows are
            // checked.
            shown.erase(std::remove(shown.begin(), shown.end(), '*'), shown.end());
            EXPECT_EQ(shown, "M16 M17 M18 M19 M20 M21 M22 M23 M24 M25");
        })
        .key(keys::ESC);
    run_for("BOXCAR");
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, 2);
    EXPECT_EQ(roster(records::ROS_MODCATTYPE, [] { return records::ROS.CATEGORY.clip(); }).back(), "FLATCAR");
}

// The form here changes only the category buffer and leaves REQUEST alone, as a form does that
// saved nothing. The line must still come from the category-type being listed.
TEST_F(CategoryTable, TheLineShowsTheListedCategoryTypeWhateverTheFormLeftInTheCategoryBuffer) {
    form = [] { records::CAT.CATEGORY = "FLATCAR"; };
    h.key(keys::ENTER)
        .checkpoint([&] {
            // Comparing all 30 columns, 6 letters and 24 blanks, also catches remains of a longer
            // text.
            EXPECT_EQ(category_line(), "BOXCAR" + std::string(24, ' '));
            EXPECT_TRUE(h.all_attr(5, 37, 1, 30, 0x71));
        })
        .key(keys::ESC);
    run_for("BOXCAR");
    EXPECT_EQ(records::ROS.CATEGORY.clip(), "BOXCAR") << "left for the category window";
}

// The models are not in alphabetical order, which would put FOURTH second, so the expected row
// order can come only from the order of adding. "Gondola" must count as equal to "GONDOLA" to be
// listed at all.
TEST_F(CategoryTable, RowsOfEqualKeysFollowTheirRecordPositions) {
    for (const char* model : {"FIRST", "SECOND", "THIRD"})
        add(Car{.category = "GONDOLA", .mfgr = "SAME", .model = model});
    add(Car{.category = "Gondola", .mfgr = "SAME", .model = "FOURTH"});
    h.checkpoint([&] { EXPECT_EQ(page(PageAt{8, 10, 27, 20, 2}), "*FIRST SECOND THIRD FOURTH"); }).key(keys::ESC);
    run_for("GONDOLA");
    EXPECT_TRUE(h.script_done());
}

// An empty string from rows() means that no row has text and none is highlighted, since page()
// would keep a highlighted blank row. The last check is that the table has cleared its line from
// the screen.
TEST_F(CategoryTable, AnEmptyCategoryTypeWaitsAndEscLeavesWithoutTheForm) {
    h.checkpoint([&] {
         EXPECT_EQ(rows(), "");
         EXPECT_EQ(category_line(), "TANKCAR" + std::string(23, ' '));
     }).key(keys::ESC);
    run_for("TANKCAR");
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(h.text(5, 1, 80), std::string(80, ' '));
}

TEST_F(CategoryTable, AnEmptyCategoryTypeOpensTheAddFormOnAKeyAndLeavesWhenNothingIsAdded) {
    h.key(keys::DOWN);
    run_for("TANKCAR");
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, 1);
    EXPECT_EQ(calls[0].category, "TANKCAR");
    EXPECT_EQ(calls[0].number, 32);
    EXPECT_EQ(h.text(5, 1, 80), std::string(80, ' '));
}

// A letter key opens the add form just as Down does. Once a car exists the table stays open, so
// this script needs the Esc.
TEST_F(CategoryTable, TheFirstRecordAddedToAnEmptyCategoryTypeIsShownHighlighted) {
    form = [] { add_record(Car{.category = "TANKCAR", .mfgr = "T1"}); };
    h.key('x').checkpoint([&] { EXPECT_EQ(rows(), "*T1"); }).key(keys::ESC);
    run_for("TANKCAR");
    EXPECT_TRUE(h.script_done());
}

// STANDARDCAT lists one category-type in the order of manufacturer,
// reporting marks, road number and scale, although the manufacturer is not
// shown. Its page rows stand on screen rows 7-17, the model at column 35.
TEST_F(CategoryTable, StandardCatOrdersACategoryTypeByTheManufacturerItDoesNotShow) {
    // FOURTH is added first and has mark AA, so neither order of adding nor order of marks alone
    // would put it last; only the manufacturer does.
    add({Car{.road = "AA", .category = "GONDOLA", .mfgr = "ZETA", .model = "FOURTH"},
         Car{.road = "ZZ", .category = "GONDOLA", .mfgr = "ALPHA", .model = "SECOND"},
         Car{.road = "AA", .number = 9, .category = "GONDOLA", .mfgr = "ALPHA", .model = "FIRST"},
         Car{.road = "BB", .category = "GONDOLA", .mfgr = "ALPHA", .model = "THIRD"}});
    // ALPHA's cars by marks AA, BB, ZZ; then ZETA's.
    h.type("gon")
        .checkpoint([&] {
            // GONDOLA is the last category-type: the last page, its first car highlighted.
            const std::string shown = page(PageAt{7, 11, 35, 20, 3});
            // Rows above the highlighted one are cut off. Without a highlight substr() throws,
            // which fails the test.
            EXPECT_EQ(shown.substr(shown.find('*')), "*FIRST THIRD SECOND FOURTH") << shown;
        })
        .key(keys::ESC);
    run(roster::standardcat_table());
    EXPECT_TRUE(h.script_done());
}

}  // namespace
}  // namespace roster_test
