// The lookup tables as the user sees them: opening, the page rows, the keys
// that move through the file, adding and deleting from the table, pick mode
// and help.
#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "counting_file.h"
#include "lookup_fixture.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "tables/lookup_tables.h"
#include "tables/tables.h"

namespace tables_test {
namespace {

namespace keys = screen::keys;

bool screen_is_blank(const harness::Harness& h) {
    for (int row = 1; row <= 25; ++row)
        if (h.row_text(row) != std::string(80, ' ')) return false;
    return h.all_attr(1, 1, 25, 80, 0x07);
}

// SCALETABLE over the scales file, counting the records it reads.
CountingFile* counter = nullptr;
records::RecordFile& counted_scales() { return *counter; }

class CountedScaleTable {
public:
    CountedScaleTable() : file_(records::SCALES()), def_(tables::scale_table()) {
        counter = &file_;
        def_.file = &counted_scales;
    }
    ~CountedScaleTable() { counter = nullptr; }
    void run() { tables::run_table(def_); }
    CountingFile& file() { return file_; }

private:
    CountingFile file_;
    tables::TableDef def_;
};

// ---- The windows ----------------------------------------------------------

std::string times(const std::string& ch, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += ch;
    return out;
}

// Whole rows of the window as the layout gives them, the shadow column and
// row included.
TEST_F(LookupTest, CatTableDrawsItsWindowAtTheTopLeft) {
    add_categories({"BOXCAR"});
    h.checkpoint([&] {
         const std::string across = times("─", 34);
         EXPECT_EQ(h.utf8(1, 1, 37), "┌F-1 key = HELP" + times("─", 20) + "┐ ");
         EXPECT_EQ(h.utf8(2, 1, 37), "│ EQUIPMENT CATEGORY - TYPE TABLE  │ ");
         EXPECT_EQ(h.utf8(3, 1, 37), "│" + across + "│ ");
         EXPECT_EQ(h.utf8(4, 1, 37), "│  BOXCAR" + std::string(26, ' ') + "│ ");
         EXPECT_EQ(h.utf8(7, 1, 37), "├" + std::string(34, ' ') + "┤ ");
         EXPECT_EQ(h.utf8(23, 1, 37), "│" + std::string(34, ' ') + "│ ");
         EXPECT_EQ(h.utf8(24, 1, 37), "└" + across + "┘ ");
         EXPECT_EQ(h.utf8(25, 1, 37), std::string(37, ' '));

         // Border black on red, titles yellow on red, the bar and the page rows.
         EXPECT_TRUE(h.all_attr(1, 1, 1, 1, 0x40));
         EXPECT_TRUE(h.all_attr(1, 2, 1, 14, 0x4E));
         EXPECT_TRUE(h.all_attr(1, 16, 1, 21, 0x40));
         EXPECT_TRUE(h.all_attr(2, 3, 1, 31, 0x4E));
         EXPECT_TRUE(h.all_attr(3, 1, 1, 36, 0x40));
         EXPECT_TRUE(h.all_attr(24, 1, 1, 36, 0x40));
         EXPECT_TRUE(h.all_attr(4, 1, 20, 1, 0x40));
         EXPECT_TRUE(h.all_attr(4, 36, 20, 1, 0x40));
         EXPECT_TRUE(h.all_attr(4, 3, 1, 32, BAR));
         EXPECT_TRUE(h.all_attr(5, 3, 19, 32, ROWS));
         // The shadow: dark grey on black down the right from row 2 and along
         // the bottom from column 2; the two corners see-through.
         EXPECT_TRUE(h.all_attr(2, 37, 24, 1, 0x08));
         EXPECT_TRUE(h.all_attr(25, 2, 1, 36, 0x08));
         EXPECT_EQ(h.attr(1, 37), 0x07);
         EXPECT_EQ(h.attr(25, 1), 0x07);
     }).key(keys::ESC);
    CATTABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(screen_is_blank(h));
}

TEST_F(LookupTest, ScaleTableOpensNextToTheLastFieldWithItsWindow) {
    add_scales({"HO"});
    // No field used yet: the placing rule puts the 13 x 17 window at row 2, column 1.
    h.checkpoint([&] {
         EXPECT_EQ(h.utf8(2, 1, 1), "┌");
         EXPECT_EQ(h.text(2, 2, 14), "F-1 key = HELP");
         EXPECT_EQ(h.attr(2, 2), 0x40);
         EXPECT_EQ(h.text(3, 3, 12), "MODEL SCALES");
         EXPECT_EQ(h.attr(3, 3), 0x4E);
         EXPECT_EQ(h.utf8(4, 1, 16), "├──────────────┤");
         EXPECT_EQ(h.attr(3, 2), 0x0E);  // the window yellow on black
         EXPECT_EQ(h.text(5, 7, 4), "HO  ");
         EXPECT_TRUE(h.all_attr(5, 6, 1, 6, BAR));
         EXPECT_TRUE(h.all_attr(6, 6, 7, 6, ROWS));
         EXPECT_EQ(h.utf8(13, 1, 16), "└──────────────┘");
         EXPECT_EQ(h.attr(14, 2), 0x08);
         EXPECT_EQ(h.attr(3, 17), 0x08);
     }).key(keys::ESC);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LookupTest, NameTableShowsNamesAndMarksUnderTheirHeadings) {
    add_names({{"UNION PACIFIC", "UP"}, {"ATCHISON TOPEKA & SANTA FE", "ATSF"}});
    h.checkpoint([&] {
         EXPECT_EQ(h.text(1, 2, 14), "F-1 KEY = HELP");
         EXPECT_EQ(h.text(2, 12, 32), "RAILROAD NAMES & REPORTING MARKS");
         EXPECT_EQ(h.text(3, 17, 21), "(prototype and model)");
         EXPECT_EQ(h.utf8(4, 1, 1), "├");
         EXPECT_EQ(h.utf8(4, 53, 1), "┤");
         EXPECT_EQ(h.text(5, 3, 13), "RAILROAD NAME");
         EXPECT_EQ(h.text(5, 46, 5), "MARKS");
         EXPECT_EQ(h.attr(5, 3), 0x4F);
         EXPECT_EQ(h.text(6, 3, 26), "ATCHISON TOPEKA & SANTA FE");
         EXPECT_EQ(h.text(6, 46, 6), "ATSF  ");
         EXPECT_EQ(h.text(7, 3, 13), "UNION PACIFIC");
         EXPECT_EQ(h.text(7, 46, 6), "UP    ");
         EXPECT_TRUE(h.all_attr(6, 2, 1, 51, BAR));
         EXPECT_TRUE(h.all_attr(7, 2, 9, 51, ROWS));
         EXPECT_EQ(h.utf8(16, 1, 1), "└");
         EXPECT_EQ(h.attr(17, 54), 0x08);
     }).key(keys::ESC);
    NAMETABLE();
    EXPECT_TRUE(h.script_done());
}

// ---- An empty file, a short file -------------------------------------------

TEST_F(LookupTest, AnEmptyFileOpensTheAddFormAtOnceAndDecliningItClosesTheTable) {
    h.checkpoint([&] {
         auto [row, col] = find("MODEL SCALE:");
         EXPECT_NE(row, 0) << h.dump();
         EXPECT_NE(find("Record will be Added").first, 0) << h.dump();
     }).key(keys::ESC);
    REQUEST = 7;
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 7);
    EXPECT_TRUE(scales().empty());
    EXPECT_TRUE(screen_is_blank(h));
}

TEST_F(LookupTest, AddingTheFirstRecordOfAnEmptyFileShowsItAloneHighlighted) {
    h.type("ho").key(keys::ENTER).checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "*HO"); }).key(keys::ESC);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(scales(), std::vector<std::string>{"HO"});
}

TEST_F(LookupTest, AFileWithFewerRecordsThanRowsLeavesTheRowsBelowBlank) {
    add_categories({"FLATCAR", "BOXCAR", "CABOOSE"});
    h.checkpoint([&] {
         EXPECT_EQ(page(CAT_PAGE), "*BOXCAR CABOOSE FLATCAR");
         EXPECT_EQ(h.text(7, 3, 32), std::string(32, ' '));
         EXPECT_TRUE(h.all_attr(7, 3, 17, 32, ROWS));
     })
        .keys({keys::DOWN, keys::DOWN, keys::DOWN})
        .checkpoint([&] { EXPECT_EQ(page(CAT_PAGE), "BOXCAR CABOOSE *FLATCAR"); })
        .key(keys::PGDN)
        .checkpoint([&] { EXPECT_EQ(page(CAT_PAGE), "BOXCAR CABOOSE *FLATCAR"); })
        .key(keys::CTRL_PGUP)
        .checkpoint([&] { EXPECT_EQ(page(CAT_PAGE), "*BOXCAR CABOOSE FLATCAR"); })
        .key(keys::CTRL_PGDN)
        .checkpoint([&] { EXPECT_EQ(page(CAT_PAGE), "BOXCAR CABOOSE *FLATCAR"); })
        .key(keys::ESC);
    CATTABLE();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LookupTest, DeletingTheLastRowOfAShortPageBlanksItsRowInTheRowsColour) {
    add_categories({"FLATCAR", "BOXCAR", "CABOOSE"});
    h.keys({keys::END, keys::DEL, keys::ENTER})
        .checkpoint([&] {
            // The highlight row 3 is blank now: the bar starts on the top row.
            EXPECT_EQ(page(CAT_PAGE), "*BOXCAR CABOOSE");
            EXPECT_EQ(h.text(6, 3, 32), std::string(32, ' '));
            EXPECT_TRUE(h.all_attr(6, 3, 1, 32, ROWS));
        })
        .key(keys::ESC);
    CATTABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(categories(), (std::vector<std::string>{"BOXCAR", "CABOOSE"}));
}

TEST_F(LookupTest, DeletingTheOnlyRecordOffersTheAddFormAndDecliningItClosesTheTable) {
    add_scales({"HO"});
    h.keys({keys::DEL, keys::ENTER})
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "");
            EXPECT_NE(find("Record will be Added").first, 0) << h.dump();
        })
        .key(keys::ESC);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(scales().empty());
    EXPECT_TRUE(screen_is_blank(h));
}

// ---- Moving through a long file -------------------------------------------------

// 10, 12, ... 68: thirty scales, almost four pages of eight.
class LongScaleFile : public LookupTest {
protected:
    void SetUp() override {
        LookupTest::SetUp();
        add_scales(even_scales(10, 30));
    }
};

TEST_F(LongScaleFile, DownAtTheBottomRowScrollsOneRowAndReadsOnlyTheNewRecord) {
    CountedScaleTable table;
    h.checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "*10 12 14 16 18 20 22 24"); })
        .key(keys::END)
        .checkpoint([&] { table.file().reset(); })
        .key(keys::DOWN)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "12 14 16 18 20 22 24 *26");
            // Positioning on the bottom row reads that row's record again; the
            // one record that comes into view is the only other read.
            EXPECT_EQ(table.file().reads(), 2);
            table.file().reset();
        })
        .key(keys::DOWN)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "14 16 18 20 22 24 26 *28");
            EXPECT_EQ(table.file().reads(), 2);
        })
        .key(keys::ESC);
    table.run();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LongScaleFile, UpAtTheTopRowScrollsOneRowAndReadsOnlyTheNewRecord) {
    CountedScaleTable table;
    h.key(keys::PGDN)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "*26 28 30 32 34 36 38 40");
            table.file().reset();
        })
        .key(keys::UP)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "*24 26 28 30 32 34 36 38");
            EXPECT_EQ(table.file().reads(), 2);
        })
        .key(keys::ESC);
    table.run();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LongScaleFile, DownOnTheLastRecordAndUpOnTheFirstChangeNothing) {
    CountedScaleTable table;
    h.key(keys::UP)
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "*10 12 14 16 18 20 22 24"); })
        .key(keys::CTRL_PGDN)
        .checkpoint([&] { table.file().reset(); })
        .key(keys::DOWN)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "54 56 58 60 62 64 66 *68");
            EXPECT_LE(table.file().reads(), 1);
        })
        .key(keys::ESC);
    table.run();
    EXPECT_TRUE(h.script_done());
}

// The first or the last page again is the page on the screen: the highlight
// moves to its top or bottom row and no record is read again, until some
// other key has changed the page.
TEST_F(LongScaleFile, CtrlPgUpOnTheFirstPageAndCtrlPgDnOnTheLastOnlyMoveTheHighlight) {
    CountedScaleTable table;
    h.key(keys::END)
        .checkpoint([&] { table.file().reset(); })
        .key(keys::CTRL_PGUP)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "*10 12 14 16 18 20 22 24");
            EXPECT_EQ(table.file().reads(), 0);
        })
        .key(keys::CTRL_PGDN)
        .key(keys::HOME)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "*54 56 58 60 62 64 66 68");
            table.file().reset();
        })
        .key(keys::CTRL_PGDN)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "54 56 58 60 62 64 66 *68");
            EXPECT_EQ(table.file().reads(), 0);
        })
        .key(keys::UP)
        .key(keys::CTRL_PGDN)
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "54 56 58 60 62 64 66 *68"); })
        .key(keys::PGUP)
        .key(keys::CTRL_PGDN)
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "54 56 58 60 62 64 66 *68"); })
        .key(keys::CTRL_PGUP)
        .key(keys::PGDN)
        .checkpoint([&] { table.file().reset(); })
        .key(keys::CTRL_PGUP)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "*10 12 14 16 18 20 22 24");
            EXPECT_GT(table.file().reads(), 0);
        })
        .key(keys::ESC);
    table.run();
    EXPECT_TRUE(h.script_done());
}

// A read that reports an error has read nothing: no row is repeated or
// made up from what the buffer held.
TEST_F(LongScaleFile, AFailedReadEndsAMoveWithTheRowsReadSoFar) {
    CountedScaleTable table;
    h.key(keys::END)
        .checkpoint([&] { table.file().fail_reads_after(1); })  // the bottom row's own record reads
        .key(keys::DOWN)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "10 12 14 16 18 20 22 *24");
            table.file().fail_reads_after(3);  // the bottom row's record, 26 and 28
        })
        .key(keys::PGDN)
        .checkpoint([&] {
            EXPECT_EQ(page(SCALE_PAGE), "14 16 18 20 22 24 26 *28");
            table.file().fail_reads_after(-1);
        })
        .key(keys::DOWN)
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "16 18 20 22 24 26 28 *30"); })
        .key(keys::ESC);
    table.run();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LongScaleFile, PageKeysMoveByAPageAndKeepTheRowNumber) {
    h.keys({keys::DOWN, keys::DOWN, keys::PGDN})
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "26 28 *30 32 34 36 38 40"); })
        .keys({keys::PGDN, keys::PGDN})
        // The third page would run past the end: the last eight records.
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "54 56 *58 60 62 64 66 68"); })
        .key(keys::PGDN)
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "54 56 *58 60 62 64 66 68"); })
        .key(keys::PGUP)
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "38 40 *42 44 46 48 50 52"); })
        .keys({keys::PGUP, keys::PGUP, keys::PGUP})
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "10 12 *14 16 18 20 22 24"); })
        .key(keys::CTRL_PGDN)
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "54 56 58 60 62 64 66 *68"); })
        .key(keys::CTRL_PGUP)
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "*10 12 14 16 18 20 22 24"); })
        .key(keys::ESC);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
}

// Random moves, adds, changes and deletes over a file full of equal values:
// after every one the rows show consecutive records of the file in key order,
// a full page whenever the file holds a page, the bar on a filled row, and
// an added or changed record highlighted.
TEST_F(LookupTest, RandomKeysKeepThePageASliceOfTheFileInKeyOrder) {
    add_scales({"C", "A", "E", "B", "C", "D", "A", "E", "C", "B", "D", "A"});
    std::mt19937 random(20240611);
    const std::vector<std::string> letters{"A", "B", "C", "D", "E", "F"};
    const std::vector<int> moves{keys::DOWN, keys::UP,        keys::PGDN,      keys::PGUP,
                                 keys::HOME, keys::CTRL_PGDN, keys::CTRL_PGUP, keys::END};
    int steps = 0;
    std::string expect_lit;  // the text of the row that must be highlighted, if any
    std::string last;        // what was done, for the failure message
    std::function<void()> check_and_go_on = [&] {
        const records::Text<4> buffer = records::SCA.SCALE;
        const std::vector<std::string> file = scales();
        records::SCA.SCALE = buffer;
        std::vector<std::string> rows;
        for (int i = 0; i < SCALE_PAGE.rows; ++i) rows.push_back(records::Text<4>(h.text(5 + i, 7, 4)).clip());
        const std::size_t filled = std::min<std::size_t>(file.size(), 8);
        bool slice = false;
        for (std::size_t from = 0; from + filled <= file.size() && !slice; ++from)
            slice = std::equal(rows.begin(), rows.begin() + static_cast<long>(filled),
                               file.begin() + static_cast<long>(from));
        for (std::size_t i = filled; i < rows.size(); ++i) slice = slice && rows[i].empty();
        const int bar = bar_row(SCALE_PAGE);
        EXPECT_TRUE(slice) << last << ": " << page(SCALE_PAGE);
        EXPECT_TRUE(bar >= 1 && bar <= static_cast<int>(filled)) << last << ": " << page(SCALE_PAGE);
        if (!expect_lit.empty() && bar >= 1) {
            EXPECT_EQ(rows[static_cast<std::size_t>(bar - 1)], expect_lit) << last;
        }
        expect_lit.clear();
        if (++steps == 300 || ::testing::Test::HasFailure()) {
            h.key(keys::ESC);
            return;
        }
        const std::string value = letters[random() % letters.size()];
        switch (random() % 6) {
        case 0:
            last = "add " + value;
            h.key(keys::INS).type(value).key(keys::ENTER);
            expect_lit = value;
            break;
        case 1:
            last = "change to " + value;
            h.key(keys::ENTER).type(value).key(keys::ENTER);
            expect_lit = value;
            break;
        case 2:
            if (file.size() > 2) {
                last = "delete";
                h.keys({keys::DEL, keys::ENTER});
                break;
            }
            [[fallthrough]];
        default: {
            const int move = moves[random() % moves.size()];
            last = "key " + std::to_string(move);
            h.key(move);
        }
        }
        h.checkpoint(check_and_go_on);
    };
    h.checkpoint(check_and_go_on);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(steps, 300);
}

// ---- Adding and deleting from the table ----------------------------------------

struct AddCase {
    const char* name;
    const char* typed;
    const char* page;
    friend void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }
};

class AddingToALongFile : public LongScaleFile, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddingToALongFile, ShowsTheNewRecordHighlighted) {
    h.key(keys::INS)
        .type(GetParam().typed)
        .key(keys::ENTER)
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), GetParam().page); })
        .key(keys::ESC);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(scales().size(), 31u);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddingToALongFile,
                         ::testing::Values(AddCase{"InTheMiddleOnTheTopRow", "31", "*31 32 34 36 38 40 42 44"},
                                           AddCase{"BeforeEveryRecord", "1", "*1 10 12 14 16 18 20 22"},
                                           AddCase{"AmongTheLastOnTheLastPage", "67", "56 58 60 62 64 66 *67 68"},
                                           AddCase{"AfterEveryRecord", "99", "56 58 60 62 64 66 68 *99"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LongScaleFile, LeavingTheAddFormWithoutAddingKeepsThePage) {
    h.keys({keys::PGDN, keys::DOWN, keys::INS, keys::ESC})
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "26 *28 30 32 34 36 38 40"); })
        .key(keys::ESC);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(scales().size(), 30u);
}

TEST_F(LongScaleFile, CtrlEscInAFormComesBackToTheTableOnTheSamePage) {
    auto back_on_the_page = [&] {
        EXPECT_EQ(page(SCALE_PAGE), "10 *12 14 16 18 20 22 24");
        EXPECT_EQ(find("Record will be").first, 0) << h.dump();
    };
    h.keys({keys::DOWN, keys::ENTER, '9', keys::CTRL_ESC})
        .checkpoint(back_on_the_page)
        .keys({keys::INS, '9', keys::CTRL_ESC})
        .checkpoint(back_on_the_page)
        .keys({keys::DEL, keys::CTRL_ESC})
        .checkpoint(back_on_the_page)
        .key(keys::ESC);
    REQUEST = kit::DONE;
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 0);
    EXPECT_EQ(scales(), even_scales(10, 30));
}

TEST_F(LongScaleFile, DeletingRefillsFromTheFirstRowAndKeepsTheRowNumber) {
    h.keys({keys::DOWN, keys::DOWN, keys::DEL, keys::ENTER})
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "10 12 *16 18 20 22 24 26"); })
        // The last record of the file, confirmed with F10: the page stays
        // full and the bar on row 8.
        .keys({keys::CTRL_PGDN, keys::DEL, keys::F10})
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "52 54 56 58 60 62 64 *66"); })
        .key(keys::ESC);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    std::vector<std::string> left = scales();
    EXPECT_EQ(left.size(), 28u);
    EXPECT_EQ(std::count(left.begin(), left.end(), "14"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), "68"), 0);
}

TEST_F(LongScaleFile, ChangingARecordShowsItAtItsNewPlaceHighlighted) {
    // 12 becomes 51: the page starts at it.
    h.keys({keys::DOWN, keys::ENTER})
        .type("51")
        .key(keys::ENTER)
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "*51 52 54 56 58 60 62 64"); })
        .key(keys::ESC);
    REQUEST = kit::DONE;
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 0);
    EXPECT_EQ(scales().size(), 30u);
    EXPECT_EQ(scales()[0], "10");
    EXPECT_EQ(scales()[1], "14");
}

// ---- Pick mode -----------------------------------------------------------------------

struct PickCase {
    const char* name;
    const char* value;   // put into the buffer by the caller
    bool caller_read;    // the caller got the record by key first
    const char* page;    // the page the table opens with
    const char* picked;  // Enter picks the highlighted row
    friend void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }
};

class PickingFromALongFile : public LongScaleFile, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickingFromALongFile, OpensAtTheCallersValueAndEnterPicksIt) {
    const PickCase& c = GetParam();
    records::SCA.SCALE = c.value;
    if (c.caller_read) {
        records::SCALES().get(records::SCA_MODSCALE);
        ASSERT_EQ(records::error_code(), 0);
    } else {
        records::SCALES().get(0);
        records::SCA.SCALE = c.value;
    }
    h.checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), c.page); }).key(keys::ENTER);
    REQUEST = kit::PICK;
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 0);
    EXPECT_EQ(records::SCA.SCALE.clip(), c.picked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickingFromALongFile,
    ::testing::Values(PickCase{"ARecordReadByKey", "20", true, "*20 22 24 26 28 30 32 34", "20"},
                      PickCase{"AValueBetweenRecords", "21", false, "*22 24 26 28 30 32 34 36", "22"},
                      PickCase{"ARecordOnTheLastPage", "64", true, "54 56 58 60 62 *64 66 68", "64"},
                      PickCase{"AValueAfterEveryRecord", "99", false, "*54 56 58 60 62 64 66 68", "54"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LongScaleFile, PickModeOpensAtTheCallersRecordAmongEqualValues) {
    add_scales({"20", "20"});
    // The second of the three records holding 20, by its position.
    records::SCALES().set(records::SCA_MODSCALE);
    std::int64_t second = 0;
    int seen = 0;
    for (;;) {
        records::SCALES().next();
        if (records::error_code() != 0) break;
        if (records::SCA.SCALE.clip() == "20" && ++seen == 2) {
            second = records::SCALES().position();
            break;
        }
    }
    ASSERT_NE(second, 0);
    records::SCALES().get(second);
    h.checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "*20 20 22 24 26 28 30 32"); }).key(keys::ENTER);
    REQUEST = kit::PICK;
    SCALETABLE();
    EXPECT_EQ(REQUEST, 0);
    EXPECT_EQ(records::SCALES().position(), second);
}

TEST_F(LongScaleFile, LeavingAPickListWithoutPickingReturnsRequestFour) {
    for (int leave : {keys::ESC, keys::CTRL_ESC}) {
        records::SCA.SCALE = "30";
        records::SCALES().get(records::SCA_MODSCALE);
        h.key(keys::DOWN).key(leave);
        REQUEST = kit::PICK;
        SCALETABLE();
        EXPECT_TRUE(h.script_done()) << leave << " " << h.keys_left();
        EXPECT_EQ(REQUEST, 4) << leave;
    }
}

TEST_F(LongScaleFile, F10InPickModeOpensTheChangeFormInsteadOfPicking) {
    records::SCA.SCALE = "30";
    records::SCALES().get(records::SCA_MODSCALE);
    h.key(keys::F10)
        .checkpoint([&] {
            EXPECT_NE(find("Record will be Changed").first, 0) << h.dump();
            EXPECT_NE(find("30  ").first, 0);
        })
        .key(keys::ESC)  // leaves the form unchanged
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), "*30 32 34 36 38 40 42 44"); })
        .key(keys::ESC);
    REQUEST = kit::PICK;
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 4);
}

// Another way to the file takes the highlighted record 30 away while the
// table shows it; the buffer is blank again, as the page display left it.
struct GoneCase {
    const char* name;
    int request;
    std::vector<int> to_30;  // the keys that put the bar on 30
    int key;
    const char* page;  // the page after the key
    friend void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }
};

class ARecordGoneFromUnderTheBar : public LongScaleFile, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(ARecordGoneFromUnderTheBar, OpensNoFormAndPicksNothing) {
    const GoneCase& c = GetParam();
    if (c.request == 4) {
        records::SCA.SCALE = "30";
        records::SCALES().get(records::SCA_MODSCALE);
    }
    for (int k : c.to_30) h.key(k);
    h.checkpoint([&] {
         ASSERT_NE(page(SCALE_PAGE).find("*30"), std::string::npos);
         records::SCA.SCALE = "30";
         records::SCALES().get(records::SCA_MODSCALE);
         records::SCALES().remove();
         ASSERT_EQ(records::error_code(), 0);
         records::SCALES().clear();
     })
        .key(c.key)
        .checkpoint([&] {
            EXPECT_EQ(find("Record will be").first, 0) << h.dump();
            EXPECT_EQ(find("Press Enter to Delete").first, 0) << h.dump();
            EXPECT_EQ(page(SCALE_PAGE), c.page);
        })
        .key(keys::ESC);
    REQUEST = static_cast<std::int16_t>(c.request);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, c.request);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ARecordGoneFromUnderTheBar,
    ::testing::Values(
        // Enter and F10 position at the first record at or after the blank
        // buffer: the first page, its top row highlighted.
        GoneCase{"EnterInAPickList", 4, {}, keys::ENTER, "*10 12 14 16 18 20 22 24"},
        GoneCase{"F10InAPickList", 4, {}, keys::F10, "*10 12 14 16 18 20 22 24"},
        GoneCase{"EnterInBrowsing", 0, {keys::PGDN, keys::DOWN, keys::DOWN}, keys::ENTER, "*10 12 14 16 18 20 22 24"},
        // Del does nothing: the page stays as it was.
        GoneCase{"DelInBrowsing", 0, {keys::PGDN, keys::DOWN, keys::DOWN}, keys::DEL, "26 28 *30 32 34 36 38 40"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The read cache and the buffer on the way out --------------------------------------

struct LeaveCase {
    const char* name;
    int request;
    int key;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class LeavingTheTable : public LongScaleFile, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheTable, DropsTheQuarterOfItsKeyItAskedToKeepCached) {
    CountedScaleTable table;
    h.checkpoint([&] {
         ASSERT_EQ(table.file().hints.size(), 1u);
         EXPECT_TRUE(table.file().hints[0].first == records::SCA_MODSCALE);
         EXPECT_EQ(table.file().hints[0].second, 0.25);
     }).key(GetParam().key);
    REQUEST = static_cast<std::int16_t>(GetParam().request);
    table.run();
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(table.file().hints.size(), 2u);
    EXPECT_TRUE(table.file().hints[1].first == records::SCA_MODSCALE);
    EXPECT_EQ(table.file().hints[1].second, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTheTable,
                         ::testing::Values(LeaveCase{"Esc", 0, keys::ESC}, LeaveCase{"CtrlEsc", 0, keys::CTRL_ESC},
                                           LeaveCase{"Pick", 4, keys::ENTER}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LongScaleFile, LeavingLeavesTheBufferAsThePageDisplayOrAScrollLeftIt) {
    h.key(keys::ESC);
    SCALETABLE();
    EXPECT_EQ(records::SCA.SCALE.str(), "    ");  // every page display clears it
    h.keys({keys::END, keys::DOWN, keys::ESC});
    SCALETABLE();
    EXPECT_EQ(records::SCA.SCALE.clip(), "26");  // the record the one-row scroll read
    EXPECT_TRUE(h.script_done());
}

// ---- Help ----------------------------------------------------------------------------

TEST_F(LookupTest, F1OpensTheTableHelpAndLeavesTheSamePage) {
    std::vector<std::string> values;
    for (int i = 1; i <= 45; ++i) values.push_back("CATEGORY " + std::string(i < 10 ? "0" : "") + std::to_string(i));
    for (const std::string& v : values) {
        records::CAT.CATEGORY = v;
        records::RRCAT().add();
    }
    std::string before;
    h.keys({keys::PGDN, keys::DOWN, keys::DOWN})
        .checkpoint([&] {
            before = page(CAT_PAGE);
            EXPECT_EQ(bar_row(CAT_PAGE), 3);
        })
        .key(keys::F1)
        .checkpoint([&] {
            // From a lookup table the help window stands at row 2, column 14.
            EXPECT_EQ(h.text(3, 16, 18), "TO ADD A NEW ENTRY") << h.dump();
        })
        .key(keys::ESC)
        .checkpoint([&] {
            EXPECT_EQ(page(CAT_PAGE), before);
            EXPECT_EQ(h.text(4, 4, 11), "CATEGORY 21");
        })
        .key(keys::ESC);
    CATTABLE();
    EXPECT_TRUE(h.script_done());
}

// A table opened right after another screen was left with Esc (the category
// windows reopen the category-type table that way) waits for its own keys.
TEST_F(LookupTest, ATableOpenedRightAfterAnEscWaitsForItsOwnKeys) {
    add_categories({"BOXCAR", "CABOOSE"});
    h.key(keys::ESC);
    SCALETABLE();  // empty: its add form opens and Esc declines it
    ASSERT_EQ(screen::key_code(), keys::ESC);
    // A pick list at the category-type last added, CABOOSE.
    h.checkpoint([&] { EXPECT_EQ(page(CAT_PAGE), "BOXCAR *CABOOSE"); }).key(keys::ESC);
    REQUEST = kit::PICK;
    CATTABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 4);

    // An empty table opened so offers its add form and waits in it.
    h.checkpoint([&] { EXPECT_NE(find("MODEL SCALE:").first, 0) << h.dump(); }).key(keys::ESC);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LookupTest, KeysWithoutAMeaningChangeNothing) {
    add_categories({"BOXCAR", "CABOOSE"});
    h.key(keys::DOWN)
        .keys({'a', keys::BACKSPACE, keys::F(5)})
        .checkpoint([&] { EXPECT_EQ(page(CAT_PAGE), "BOXCAR *CABOOSE"); })
        .key(keys::ESC);
    REQUEST = kit::CHANGE;
    CATTABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 2);
    EXPECT_EQ(categories().size(), 2u);
}

}  // namespace
}  // namespace tables_test
