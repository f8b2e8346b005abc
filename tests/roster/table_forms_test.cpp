// What the roster tables do around their record form: the number a new
// record gets, the empty roster, the 99,999 limit, and how the page is
// refreshed after an add, a change and a delete. The form is a stand-in that
// notes how it was called and carries out what the test tells it.
// MODROADTABLE opens at screen row 2, column 1: page rows on screen rows
// 7-17, the marks at column 5, the road number at column 47.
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

class TableForms : public RosterTest {
protected:
    std::string rows() const {
        std::string out;
        for (int i = 0; i < 11; ++i) {
            std::string marks = trim(h.text(7 + i, 5, 6));
            // The first row without marks ends the page, so a car with blank marks would cut the
            // list short.
            if (marks.empty()) break;
            // The bar is recognised by the cell at column 4, just left of the marks: BN 1 above a
            // highlighted UP 1 gives "BN/1 *UP/1".
            out += (out.empty() ? "" : " ") + std::string(h.attr(7 + i, 4) == BAR ? "*" : "") + marks + "/" +
                   trim(h.text(7 + i, 47, 12));
        }
        return out;
    }
    bool table_shown() const { return h.text(3, 16, 33) == "MODEL EQUIPMENT INFORMATION TABLE"; }
    // Goes through the file by record number, so the result shows which numbers are taken whatever
    // the page displays.
    static std::vector<std::string> numbers() {
        return roster(records::ROS_AUTONUMBER, [] { return std::to_string(records::ROS.RECORDNUMBER.units); });
    }
};

struct NumberCase {
    const char* name;
    std::vector<std::int64_t> numbers;  // of the cars in the file
    std::int64_t next;
};

class NextNumber : public TableForms, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NextNumber, IsTheHighestPlusOne) {
    // The record number is given outright, since 0 would mean one more than the last car added.
    // With {57, 3, 12} the answer 58 follows from the highest number, not from the last one added
    // (13), the count (4) or the first gap (1).
    for (std::int64_t n : GetParam().numbers) add(Car{.road = "UP", .number = n, .recno = n});
    h.key(keys::INS).checkpoint([&] {}).key(keys::ESC);
    run(roster::modroad_table());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, 1);
    EXPECT_EQ(calls[0].number, GetParam().next);
    EXPECT_EQ(calls[0].category, "") << "the rest of the buffer is blank";
    EXPECT_EQ(calls[0].position, 0) << "no current record";
}

INSTANTIATE_TEST_SUITE_P(Adding, NextNumber,
                         ::testing::Values(NumberCase{"LowerNumbersFree", {57, 3, 12}, 58}, NumberCase{"One", {1}, 2},
                                           NumberCase{"JustBelowTheLimit", {99998}, 99999}),
                         [](const auto& info) { return std::string(info.param.name); });

// With 99999 taken the next number would be 100000, so the form is never called, although lower
// numbers are free.
TEST_F(TableForms, AtTheHighestNumberInsBeepsAndOpensNoForm) {
    add({Car{.road = "BN", .recno = 5}, Car{.road = "UP", .recno = 99999}});
    h.key(keys::INS)
        .checkpoint([&] {
            EXPECT_EQ(h.beeps(), 1);
            EXPECT_TRUE(table_shown());
            EXPECT_EQ(rows(), "*BN/1 UP/1");
        })
        .key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(numbers(), (std::vector<std::string>{"5", "99999"}));
}

TEST_F(TableForms, AnEmptyRosterOpensTheAddFormAtOnceAndLeavingItLeavesTheTable) {
    form = [&] { EXPECT_TRUE(table_shown()) << "the form opens over the table"; };
    // The form is called with request 1, so a different value here shows that the caller's own
    // request comes back afterwards.
    REQUEST = 6;
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, 1);
    EXPECT_EQ(calls[0].number, 1);
    EXPECT_EQ(REQUEST, 6);
    EXPECT_EQ(h.text(3, 1, 80), std::string(80, ' '));
}

TEST_F(TableForms, AddingTheFirstRecordShowsItAloneHighlighted) {
    // No Ins is scripted, as the empty roster opens the form by itself. add_record keeps the
    // number already in the buffer, hence record 1.
    form = [] { add_record(Car{.road = "SP", .number = 9}); };
    h.checkpoint([&] { EXPECT_EQ(rows(), "*SP/9"); }).key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(numbers(), std::vector<std::string>{"1"});
}

TEST_F(TableForms, AddedRecordIsTheTopRowHighlightedOrOnTheLastPage) {
    for (int n = 1; n <= 20; ++n) add(Car{.road = "BN", .number = n});
    // Record numbers run on from the first loop: these cars are 21 to 40, so the added one is 41.
    for (int n = 1; n <= 20; ++n) add(Car{.road = "UP", .number = n});
    form = [] { add_record(Car{.road = "BN", .number = 15}); };
    h.key(keys::INS).checkpoint([&] {
        // Equal keys follow their positions: the new BN/15 (position 41)
        // comes after the old one, which is left above the page.
        EXPECT_EQ(rows(), "*BN/15 BN/16 BN/17 BN/18 BN/19 BN/20 UP/1 UP/2 UP/3 UP/4 UP/5");
    });
    // Up on the top row scrolls back by one record, which brings the old BN/15 into view.
    h.key(keys::UP).checkpoint([&] { EXPECT_EQ(rows().substr(0, 14), "*BN/15 BN/15 B"); }).key(keys::ESC);
    run(roster::modroad_table());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].number, 41);
}

// A page starting at the new UP/18 would have only three rows, so the last eleven of the 21
// records are shown and the bar goes to the ninth row.
TEST_F(TableForms, AddingNearTheEndShowsTheLastPageWithTheNewRecordHighlighted) {
    for (int n = 1; n <= 20; ++n) add(Car{.road = "UP", .number = n});
    form = [] { add_record(Car{.road = "UP", .number = 18}); };
    h.key(keys::INS)
        .checkpoint([&] { EXPECT_EQ(rows(), "UP/11 UP/12 UP/13 UP/14 UP/15 UP/16 UP/17 UP/18 *UP/18 UP/19 UP/20"); })
        .key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
}

TEST_F(TableForms, AFormLeftWithoutAddingChangesNothing) {
    add({Car{.road = "BN"}, Car{.road = "UP"}});
    h.keys({keys::END, keys::INS}).checkpoint([&] { EXPECT_EQ(rows(), "BN/1 *UP/1"); }).key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(numbers().size(), 2u);
}

TEST_F(TableForms, AChangedRecordBecomesTheHighlightedTopRow) {
    for (int n = 1; n <= 20; ++n) add(Car{.road = "BN", .number = n});
    form = [] { change_record(Car{.road = "BN", .number = 14}); };  // BN/2 becomes BN/14
    // Only eight records are left from the changed one on, too few for eleven rows, so the bar
    // stands on the fourth row of the last page.
    h.keys({keys::DOWN, keys::ENTER})
        .checkpoint([&] {
            // Near the end: the last page; of the two equal keys the changed
            // record (position 2) comes before the other (position 14).
            EXPECT_EQ(rows(), "BN/11 BN/12 BN/13 *BN/14 BN/14 BN/15 BN/16 BN/17 BN/18 BN/19 BN/20");
        })
        .key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, 2);
    EXPECT_EQ(calls[0].number, 2) << "the highlighted record was read for the form";
}

TEST_F(TableForms, F10OnARowChangesItToo) {
    add({Car{.road = "BN"}, Car{.road = "UP"}});
    h.keys({keys::END, keys::F10}).checkpoint([&] {}).key(keys::ESC);
    run(roster::modroad_table());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, 2);
    EXPECT_EQ(calls[0].number, 2);
}

// BN/1 stays the first row and the bar stays on the third, where BN/4 has moved up; BN/12 comes in
// at the bottom.
TEST_F(TableForms, DeletingRefillsFromTheFirstRowAndKeepsTheHighlightRow) {
    for (int n = 1; n <= 15; ++n) add(Car{.road = "BN", .number = n});
    form = [] { delete_record(); };
    h.keys({keys::DOWN, keys::DOWN, keys::DEL})
        .checkpoint([&] { EXPECT_EQ(rows(), "BN/1 BN/2 *BN/4 BN/5 BN/6 BN/7 BN/8 BN/9 BN/10 BN/11 BN/12"); })
        .key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, 3);
    EXPECT_EQ(calls[0].number, 3);
    EXPECT_EQ(numbers().size(), 14u);
}

TEST_F(TableForms, DeletingTheLastRecordOpensTheAddFormAndDecliningLeaves) {
    add(Car{.road = "BN", .recno = 8});
    form = [] {
        // The form is called twice, first for the delete and then for the add that the emptied
        // file brings about. Without this test the second call would try to delete as well;
        // returning without a new record closes the table.
        if (REQUEST == kit::REMOVE) delete_record();
    };
    h.key(keys::DEL);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].request, 1);
    EXPECT_EQ(calls[1].number, 1) << "the file is empty again";
    EXPECT_EQ(h.text(3, 1, 80), std::string(80, ' '));
}

TEST_F(TableForms, AFormLeftWithoutDeletingKeepsThePage) {
    add({Car{.road = "BN"}, Car{.road = "UP"}});
    h.keys({keys::END, keys::DEL}).checkpoint([&] { EXPECT_EQ(rows(), "BN/1 *UP/1"); }).key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_EQ(numbers().size(), 2u);
}

}  // namespace
}  // namespace roster_test
