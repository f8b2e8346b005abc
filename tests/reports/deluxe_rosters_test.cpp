// The four DELUXE rosters: the exact lines and bytes the printer receives.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "deluxe_fixture.h"
#include "kit/procedures.h"
#include "printed_page.h"
#include "records/files.h"
#include "screen/keys.h"

namespace {

using namespace printed;
namespace keys = screen::keys;
using records::ROS;

// The expected headings print this date, and they are compared with what the reports print, so the
// date the reports read must be this one while the tests run.
constexpr std::string_view DATE = "March 5, 1992";

// Right-aligns the page number in three columns: page 1 gives two blanks and "1", so with the
// field starting at column 76 the digit stands in column 78. The buffer holds seven characters and
// the closing null; snprintf would cut a longer number short, not overrun it.
std::string page_no(int page) {
    char b[8];
    std::snprintf(b, sizeof b, "%3d", page);
    return b;
}
// Road numbers are right-aligned in twelve columns in all four rosters. Started at column 59, as
// in the category roster, the last digit falls in column 70 whatever the number's length.
std::string road_no(std::int64_t n) { return right(std::to_string(n), 12); }

// `lines` must not be `to` itself, because a vector may not insert a range of its own elements.
void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}
// Blank lines up to the end of the page that has `lines` so far.
void to_page_end(std::vector<std::string>& to) {
    while (to.size() % 66 != 0) to.emplace_back();
}

// ---- RPT_CATTYPE ------------------------------------------------------------

std::vector<std::string> cattype_heading(int page) {
    // These six lines, with the four of the bottom margin, leave 56 of the page's 66 lines for the
    // body. The counts in the tests below rest on that, so a line added here changes where pages
    // break.
    return {at({{17, "MODEL RAILROAD CARLEDGER DELUXE EQUIPMENT ROSTER"}}),
            at({{3, DATE}, {71, "Page"}, {76, page_no(page)}}),
            "",
            at({{3, "Model Manufacturer      Model                   Railroad & Number      Scale"}}),
            at({{5, "Prototype Manufacturer and Model"}}),
            at({{3, std::string(76, '-')}})};
}
// A group heading takes two body lines, the first of them blank. The category starts at column 26,
// two blanks after the 23 letters of the caption.
std::vector<std::string> cattype_group(std::string_view category) {
    return {"", at({{1, "Equipment Category/Type"}, {26, category}})};
}
// Three body lines for a record: a blank one, the model line and the prototype line. The page
// break sums count in these threes.
std::vector<std::string> cattype_detail(const Car& c) {
    return {"", at({{3, c.mfgr}, {27, c.model}, {51, c.road}, {59, road_no(c.number)}, {75, c.scale}}),
            at({{5, c.promfgr}, {26, c.promodel}})};
}

using RptCattype = DeluxeTest;

// The four records are added in nearly the reverse of the expected order, so that order can come
// only from the report's key and not from the order of adding.
TEST_F(RptCattype, FirstPageGroupsByCategoryInManufacturerMarksNumberScaleOrder) {
    const Car tank{"TANK CAR", "WALTHERS", "8000 GAL", "UP", 12, "HO", "GATX", "TYPE 17", "STEEL", 1999};
    const Car atlas{"BOX CAR", "ATLAS", "50FT", "SP", 7, "N", "PULLMAN", "PS-1", "PLASTIC", 0};
    const Car athearn_up{"BOX CAR", "ATHEARN", "40FT", "UP", 3, "HO", "ACF", "40FT BOX", "RESIN", 1234};
    // This record and athearn_up share category, manufacturer and model. Number 99 still prints
    // before number 3, which shows that the railroad marks are compared before the number.
    const Car athearn_atsf{"BOX CAR", "ATHEARN", "40FT", "ATSF", 99, "HO", "ACF", "40FT BOX", "", 0};
    add_cars({tank, atlas, athearn_up, athearn_atsf});

    RPT_CATTYPE();

    const std::string& job = the_job();
    // The body comes to 16 lines: a group heading of 2, three details of 3, a second group heading
    // of 2 and one more detail of 3. The byte check further down takes its 56 - 16 = 40 padding
    // line feeds from this.
    std::vector<std::string> expected = cattype_heading(1);
    append(expected, cattype_group("BOX CAR"));
    append(expected, cattype_detail(athearn_atsf));
    append(expected, cattype_detail(athearn_up));
    append(expected, cattype_detail(atlas));
    append(expected, cattype_group("TANK CAR"));
    append(expected, cattype_detail(tank));
    to_page_end(expected);
    EXPECT_TRUE(same_lines(lines(job), expected));
    // The separator and the end are lone carriage returns; then the body is
    // padded to its 56 lines and the four-line bottom margin follows.
    EXPECT_TRUE(job.ends_with(at({{5, "GATX"}, {26, "TYPE 17"}}) + std::string(13, ' ') + "\r\n" + "\r\r" + "\r" +
                              std::string(56 - 16, '\n') + "\r\n\n\n\n\r"));
    // The job opens with a carriage return, and the title starts at column 17, so sixteen real
    // blanks go to the printer before it. The comparison by lines would not show the carriage
    // return.
    EXPECT_EQ(job.substr(0, 17), "\r" + std::string(16, ' '));
    // One whole page and no more: 6 heading lines, 16 of body, 40 of padding and 4 of margin make
    // 66 line feeds.
    EXPECT_EQ(line_feeds(job), 66);
}

TEST_F(RptCattype, ALongCategoryGoesOnUnderTheNextPageHeading) {
    // Heading 2 lines + 18 details of 3 lines fill the 56 body lines.
    std::vector<std::string> mfgrs;
    // The nought in front of numbers below ten keeps the order of the letters the same as the
    // order of the numbers; without it "MAKER 10" would sort before "MAKER 2".
    for (int i = 1; i <= 19; ++i) mfgrs.push_back((i < 10 ? "MAKER 0" : "MAKER ") + std::to_string(i));
    std::vector<Car> cars;
    // A Car holds views into mfgrs and not copies, so mfgrs has to be complete before this loop
    // starts. Growing it afterwards could move the strings and leave the views dangling.
    for (int i = 0; i < 19; ++i) cars.push_back({"HOPPER", mfgrs[i], "2-BAY", "BN", i, "HO", "", "", "", 0});
    // Added last to first, so that a report printing in the order of adding would fail.
    for (int i = 18; i >= 0; --i) add_car(cars[i]);

    RPT_CATTYPE();

    std::vector<std::string> expected = cattype_heading(1);
    append(expected, cattype_group("HOPPER"));
    for (int i = 0; i < 18; ++i) append(expected, cattype_detail(cars[i]));
    // The page must be filled up to 66 lines before the next heading is appended, or the expected
    // second page would start too early. Here that adds 4 lines to 6 + 2 + 54 = 62.
    to_page_end(expected);
    append(expected, cattype_heading(2));
    // The nineteenth record follows the page heading directly. The category has not changed, so
    // its group heading is not expected again.
    append(expected, cattype_detail(cars[18]));
    to_page_end(expected);
    EXPECT_TRUE(same_lines(lines(the_job()), expected));
}

// With no records the job is still a full page: 6 heading lines, a blank line, the caption with 30
// blanks for the category, 54 padding line feeds and the 4 of the margin, 66 in all. The whole job
// is compared byte for byte, so blanks at the ends of lines count here.
TEST_F(RptCattype, AnEmptyRosterPrintsOneCategoryHeadingOfBlanks) {
    RPT_CATTYPE();

    std::string heading;
    for (const std::string& l : cattype_heading(1)) heading += l + "\r\n";
    EXPECT_EQ(the_job(), "\r" + heading + "\r\n" + "Equipment Category/Type  " + std::string(30, ' ') + "\r\n" +
                             "\r\r" + "\r" + std::string(54, '\n') + "\r\n\n\n\n\r");
}

// ---- RPT_ROADNAME -----------------------------------------------------------

std::vector<std::string> roadname_heading(int page) {
    // Six lines again, so this roster too has 56 body lines on a page.
    return {at({{22, "MODEL RAILROAD CARLEDGER DELUXE ROSTER"}}),
            at({{4, DATE}, {70, "Page"}, {75, page_no(page)}}),
            "",
            at({{4, "Model Railroad   Equipment Category - Type        Material           Value"}}),
            at({{4, "& Road Number    Model                               Scale"}}),
            at({{4, std::string(74, '-')}})};
}
// `value` comes in already formatted and is right-aligned in the ten columns 68 to 77, just after
// the dollar sign. The widest amount that fits is 999,999.99.
std::vector<std::string> roadname_detail(const Car& c, std::string_view value) {
    return {"", at({{8, c.road}, {21, c.category}, {54, c.material}, {67, "$"}, {68, right(value, 10)}}),
            at({{4, road_no(c.number)}, {21, c.model}, {58, c.scale}})};
}
// These four lines stay together on one page. The total has twelve columns, two more than the
// value of a single record, so 9,999,999.99 is the largest that fits.
std::vector<std::string> roadname_totals(std::string_view pieces, std::string_view value) {
    // clang-format off
    return {at({{4, std::string(74, '-')}}),
            at({{23, "Total model pieces listed is..."}, {54, right(pieces, 5)}}),
            at({{22, "Total listed value is...$"}, {48, right(value, 12)}}),
            std::string(79, '=')};
    // clang-format on
}

using RptRoadname = DeluxeTest;

TEST_F(RptRoadname, ThreeRecordsOfTenNoughtAndTwelveThirtyFourFiftyTotalThreePiecesAnd1244_50) {
    const Car up_box{"BOX CAR", "ATLAS", "40FT", "UP", 3, "HO", "", "", "PLASTIC", 1000};
    const Car atsf_tank{"TANK CAR", "ATLAS", "8000 GAL", "ATSF", 10, "N", "", "", "", 0};
    const Car up_hopper{"HOPPER", "ATHEARN", "2-BAY", "UP", 1, "HO", "", "", "BRASS", 123450};
    // The record with number 1 is added last but expected before number 3 of the same railroad, so
    // the number decides within a railroad.
    add_cars({up_box, atsf_tank, up_hopper});

    RPT_ROADNAME();

    const std::string& job = the_job();
    std::vector<std::string> expected = roadname_heading(1);
    append(expected, roadname_detail(atsf_tank, "0.00"));
    append(expected, roadname_detail(up_hopper, "1,234.50"));
    append(expected, roadname_detail(up_box, "10.00"));
    append(expected, roadname_totals("3", "1,244.50"));
    to_page_end(expected);
    EXPECT_TRUE(same_lines(lines(job), expected));
    // The tail is counted in bytes: 79 equals signs with their line end are 81, the lone carriage
    // return is 1, the padding is 43 and the margin 6. The padding follows from 13 body lines,
    // three details of 3 and 4 lines of totals: 56 - 13 = 43.
    EXPECT_EQ(job.substr(job.size() - (81 + 1 + 43 + 6)),
              std::string(79, '=') + "\r\n" + "\r" + std::string(56 - 13, '\n') + "\r\n\n\n\n\r");
}

TEST_F(RptRoadname, TotalsThatDoNotFitGoToTheNextPage) {
    // 18 details of 3 lines are 54 body lines; the 4 lines of totals follow
    // under the heading of page 2.
    std::vector<Car> cars;
    for (int i = 1; i <= 18; ++i) cars.push_back({"BOX CAR", "ATLAS", "40FT", "UP", i, "HO", "", "", "", 150});
    add_cars(cars);

    RPT_ROADNAME();

    std::vector<std::string> expected = roadname_heading(1);
    for (const Car& c : cars) append(expected, roadname_detail(c, "1.50"));
    to_page_end(expected);
    // Two body lines are still free on page 1, but the totals are not split: all four lines move
    // over. Eighteen values of 1.50 make the 27.00 shown.
    append(expected, roadname_heading(2));
    append(expected, roadname_totals("18", "27.00"));
    to_page_end(expected);
    EXPECT_TRUE(same_lines(lines(the_job()), expected));
}

// One run of the totals test. `values` and `shown` go together index by index and must be equally
// long, since the test reads shown[i] for each value.
struct TotalCase {
    // This becomes the end of the test's name in GoogleTest, so it must be unique within its suite
    // and hold nothing but letters, digits and underscores.
    const char* name;
    std::vector<std::int64_t> values;  // cents
    std::vector<std::string> shown;    // each value as printed
    std::string total;
};

class RoadnameTotals : public DeluxeTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(RoadnameTotals, AreExactWithThousandsCommasAndOverflowAsAsterisks) {
    const TotalCase& c = GetParam();
    std::vector<std::string> roads;
    // Railroad marks R0, R1 and so on make the records print in the order of `values`, because
    // this roster sorts by railroad first. That holds for up to ten values; R10 would come before
    // R2.
    for (std::size_t i = 0; i < c.values.size(); ++i) roads.push_back("R" + std::to_string(i));
    for (std::size_t i = 0; i < c.values.size(); ++i)
        add_car({"BOX CAR", "ATLAS", "40FT", roads[i], 1, "HO", "", "", "", c.values[i]});

    RPT_ROADNAME();

    const auto printed = lines(the_job());
    // The lines are picked by index below, so the test has to stop here if the job is not exactly
    // one page.
    ASSERT_EQ(printed.size(), 66u);
    // Six heading lines come first, and a detail is three lines with the value on its second, so
    // value 0 is at index 7 and value 1 at index 10. substr(66) begins at column 67, the dollar
    // sign.
    for (std::size_t i = 0; i < c.values.size(); ++i)
        EXPECT_EQ(printed[6 + 3 * i + 1].substr(66), "$" + right(c.shown[i], 10)) << "value " << i + 1;
    // Index of the dashed line above the totals. With two values it is 12, so the count of pieces
    // is at 13 and the total at 14.
    const std::size_t totals = 6 + 3 * c.values.size();
    EXPECT_EQ(printed[totals + 1].substr(53), right(std::to_string(c.values.size()), 5));
    EXPECT_EQ(printed[totals + 2], at({{22, "Total listed value is...$"}, {48, right(c.total, 12)}}));
}

// A value too wide for its column prints as asterisks but still counts in full: 999,999.99 and the
// hidden 9,000,000.00 add up to 9,999,999.99, which just fills twelve columns. One cent more gives
// 10,000,000.00, thirteen characters, and the total itself turns to asterisks.
INSTANTIATE_TEST_SUITE_P(
    Values, RoadnameTotals,
    ::testing::Values(
        TotalCase{"CentsAddUpExactly", {1, 2, 999997}, {"0.01", "0.02", "9,999.97"}, "10,000.00"},
        TotalCase{"TheWidestValueAndTotal", {99999999, 900000000}, {"999,999.99", "**********"}, "9,999,999.99"},
        TotalCase{"AValueTooWideForTenColumns", {100000000}, {"**********"}, "1,000,000.00"},
        TotalCase{"ATotalTooWideForTwelveColumns", {999999999, 1}, {"**********", "0.01"}, "************"},
        TotalCase{"NothingOfValue", {0, 0}, {"0.00", "0.00"}, "0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RptRoadname, CtrlEscMidPageFinishesThePageWithoutTotalsAndPutsTheRecordBack) {
    std::vector<Car> cars;
    for (int i = 1; i <= 10; ++i) cars.push_back({"BOX CAR", "ATLAS", "40FT", "UP", i, "HO", "", "", "", 100});
    add_cars(cars);
    // The tenth record is the current one after adding, and positions run on by one, so five back
    // is the record numbered 5. It lies beyond the three that get printed, so finding it current
    // afterwards means it was put back.
    const std::int64_t fifth = records::ROSTER().position() - 5;
    // Must come after the adding, which moves the current record itself.
    make_current(fifth);
    // A check after each detail; Ctrl+Esc is waiting at the third.
    h.pause(1).pause(1).key(keys::CTRL_ESC);

    RPT_ROADNAME();

    EXPECT_TRUE(h.script_done());
    const std::string& job = the_job();
    std::vector<std::string> expected = roadname_heading(1);
    for (int i = 0; i < 3; ++i) append(expected, roadname_detail(cars[i], "1.00"));
    to_page_end(expected);
    EXPECT_TRUE(same_lines(lines(job), expected));
    // Ctrl+Esc leaves out the totals, but the page is still padded to its end.
    EXPECT_EQ(job.find("Total"), std::string::npos);
    EXPECT_EQ(records::ROSTER().position(), fifth);
    // The buffer is checked as well as the position: the record's fields must be loaded again, not
    // just its place in the file.
    EXPECT_EQ(ROS.MODNUMBER.units, 5);
}

// ---- RPT_SELTYPE ------------------------------------------------------------

std::vector<std::string> seltype_heading(int page, std::string_view category) {
    return {at({{26, "MODEL RAILROAD CARLEDGER DELUXE"}}),
            at({{29, "SELECTED EQUIPMENT ROSTER"}}),
            at({{8, DATE}, {71, "Page"}, {76, page_no(page)}}),
            "",
            "",
            at({{1, "Equipment Category - Type is"}, {30, category}}),
            "",
            at({{8, "Model Manufacturer and Model                     Railroad"}}),
            at({{8, "Prototype Manufacturer and Model                  Number         Value"}}),
            at({{8, std::string(71, '-')}})};
}
// The manufacturer's line carries the railroad, and the prototype's line the number and value. As
// above, the blank line comes first and makes three.
std::vector<std::string> seltype_detail(const Car& c, std::string_view value) {
    return {"", at({{8, c.mfgr}, {31, c.model}, {58, c.road}}),
            at({{8, c.promfgr}, {31, c.promodel}, {54, road_no(c.number)}, {68, "$"}, {69, right(value, 10)}})};
}
std::vector<std::string> seltype_totals(std::string_view pieces, std::string_view value) {
    // clang-format off
    return {at({{8, std::string(71, '=')}}),
            at({{28, "Total items listed is"}, {50, right(pieces, 5)}}),
            at({{23, "Total value of items is $"}, {48, right(value, 12)}})};
    // clang-format on
}

using RptSeltype = DeluxeTest;

TEST_F(RptSeltype, PrintsOnlyTheSelectedCategoryTypeWithItsTotals) {
    const Car box{"BOX CAR", "ATLAS", "40FT", "UP", 3, "HO", "ACF", "40FT BOX", "", 500};
    const Car wide_van{"CABOOSE", "WALTHERS", "WIDE VISION", "UP", 25, "HO", "INT", "CA-4", "", 4550};
    const Car bay{"caboose", "ATHEARN", "BAY WINDOW", "ATSF", 999, "HO", "ATSF", "CE-1", "", 12000};
    // This category begins with the picked one but is longer. It must stay out, so the whole field
    // has to match and not just its start.
    const Car longer{"CABOOSE X", "ATLAS", "EXTENDED", "UP", 1, "N", "", "", "", 100};
    const Car tank{"TANK CAR", "ATLAS", "8000 GAL", "UP", 1, "HO", "", "", "", 700};
    add_cars({tank, wide_van, longer, box, bay});
    // Picking comes after adding because add_car clears and refills the roster buffer, which also
    // holds the selection.
    picked_category("CABOOSE");

    RPT_SELTYPE();

    std::vector<std::string> expected = seltype_heading(1, "CABOOSE");
    append(expected, seltype_detail(bay, "120.00"));  // the key takes no note of the letters' case
    append(expected, seltype_detail(wide_van, "45.50"));
    // 120.00 and 45.50 make 165.50; the other three records add nothing to the count or the value.
    append(expected, seltype_totals("2", "165.50"));
    to_page_end(expected);
    EXPECT_TRUE(same_lines(lines(the_job()), expected));
}

TEST_F(RptSeltype, EveryPageRepeatsTheCategoryTypeInItsHeading) {
    // 17 details of 3 lines are 51 of the 52 body lines; the 18th goes over.
    std::vector<std::string> mfgrs;
    for (int i = 1; i <= 18; ++i) mfgrs.push_back((i < 10 ? "MAKER 0" : "MAKER ") + std::to_string(i));
    std::vector<Car> cars;
    for (int i = 0; i < 18; ++i) cars.push_back({"GONDOLA", mfgrs[i], "52FT", "CSX", i, "HO", "", "", "", 100000});
    // FLAT CAR sorts just before GONDOLA and HOPPER just after, so the report has to start and
    // stop at the right records. Either one read by mistake would spoil the count of 18 and add a
    // cent.
    add_car({"FLAT CAR", "ATLAS", "89FT", "UP", 1, "HO", "", "", "", 1});
    add_cars(cars);
    add_car({"HOPPER", "ATLAS", "2-BAY", "UP", 1, "HO", "", "", "", 1});
    picked_category("GONDOLA");

    RPT_SELTYPE();

    std::vector<std::string> expected = seltype_heading(1, "GONDOLA");
    for (int i = 0; i < 17; ++i) append(expected, seltype_detail(cars[i], "1,000.00"));
    to_page_end(expected);
    append(expected, seltype_heading(2, "GONDOLA"));
    append(expected, seltype_detail(cars[17], "1,000.00"));
    append(expected, seltype_totals("18", "18,000.00"));
    to_page_end(expected);
    EXPECT_TRUE(same_lines(lines(the_job()), expected));
}

// ---- RPT_SELNAME ------------------------------------------------------------

std::vector<std::string> selname_heading(int page) {
    // A heading of just three lines, the last one blank, leaves 66 - 3 - 4 = 59 body lines. The
    // railroad's own heading is part of the body.
    return {at({{26, "MODEL RAILROAD CARLEDGER DELUXE"}}), at({{3, DATE}, {71, "Page"}, {76, page_no(page)}}), ""};
}
// Five body lines. The marks have the six columns 69 to 74 between the parentheses, whose places
// stay fixed however short the marks are.
std::vector<std::string> selname_railroad(std::string_view name, std::string_view marks) {
    // clang-format off
    return {at({{1, "Equipment listed for the"}, {26, name}, {68, "("}, {69, marks}, {75, ")"}}),
            "",
            at({{2, "Equipment Category - Type         Prototype                Model"}}),
            at({{12, "Road Number            Information            Information"}}),
            at({{3, std::string(76, '-')}})};
    // clang-format on
}
// Unlike the other rosters, the blank line comes last here, so the totals follow a blank line
// without one of their own.
std::vector<std::string> selname_detail(const Car& c) {
    return {at({{2, c.category}, {35, c.promfgr}, {58, c.mfgr}}),
            at({{12, road_no(c.number)}, {35, c.promodel}, {58, c.model}}), ""};
}
std::vector<std::string> selname_totals(std::string_view pieces) {
    return {at({{2, std::string(76, '=')}}),
            at({{15, "Total pieces of equipment for this railroad is"}, {62, right(pieces, 5)}})};
}

using RptSelname = DeluxeTest;

TEST_F(RptSelname, PrintsTheRailroadHeadingOnceAndCountsItsPieces) {
    const Car atsf{"BOX CAR", "ATLAS", "40FT", "ATSF", 1, "HO", "", "", "", 0};
    const Car up_2{"TANK CAR", "ATLAS", "8000 GAL", "UP", 2, "HO", "GATX", "TYPE 17", "", 0};
    const Car up_1{"HOPPER", "ATHEARN", "2-BAY", "up", 1, "N", "ACF", "CENTERFLOW", "", 0};
    // These marks start with the picked marks and go on, so this record must be left out.
    const Car upx{"BOX CAR", "ATLAS", "40FT", "UPX", 1, "HO", "", "", "", 0};
    add_cars({up_2, upx, atsf, up_1});
    picked_railroad("UNION PACIFIC", "UP");

    RPT_SELNAME();

    const std::string& job = the_job();
    std::vector<std::string> expected = selname_heading(1);
    append(expected, selname_railroad("UNION PACIFIC", "UP"));
    append(expected, selname_detail(up_1));  // marks of another case are the same railroad
    append(expected, selname_detail(up_2));
    append(expected, selname_totals("2"));
    to_page_end(expected);
    EXPECT_TRUE(same_lines(lines(job), expected));
    // The railroad's end is a lone carriage return before the totals.
    EXPECT_NE(job.find("TYPE 17" + std::string(16, ' ') + "8000 GAL" + std::string(12, ' ') + "\r\n\r\n\r " +
                       std::string(76, '=') + "\r\n"),
              std::string::npos);
}

TEST_F(RptSelname, ALongerRailroadDoesNotRepeatItsHeadingOnTheNextPage) {
    // Railroad heading 5 lines + 18 details of 3 lines fill the 59 body lines.
    std::vector<Car> cars;
    for (int i = 1; i <= 19; ++i) cars.push_back({"BOX CAR", "ATLAS", "40FT", "NYC", i, "HO", "", "", "", 0});
    add_cars(cars);
    // A record of another railroad after the nineteen, so the report has to stop on a change of
    // marks and not at the end of the file.
    add_car({"BOX CAR", "ATLAS", "40FT", "PRR", 1, "HO", "", "", "", 0});
    picked_railroad("NEW YORK CENTRAL", "NYC");

    RPT_SELNAME();

    std::vector<std::string> expected = selname_heading(1);
    append(expected, selname_railroad("NEW YORK CENTRAL", "NYC"));
    for (int i = 0; i < 18; ++i) append(expected, selname_detail(cars[i]));
    to_page_end(expected);
    // The second page has the three-line page heading and then the details at once; the railroad's
    // five lines are not expected again.
    append(expected, selname_heading(2));
    append(expected, selname_detail(cars[18]));
    append(expected, selname_totals("19"));
    to_page_end(expected);
    EXPECT_TRUE(same_lines(lines(the_job()), expected));
}

// ---- What the four have in common -------------------------------------------

struct EmptyCase {
    const char* name;
    std::function<void()> run;
    std::vector<std::string> page;  // the page before its padding
};

class EmptySelection : public DeluxeTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptySelection, PrintsTheHeadingsAndZeroTotalsOnOnePage) {
    const EmptyCase& c = GetParam();
    // The file is not empty, so it is the selection that finds nothing. GONDOLA falls between
    // these two categories, while SP sorts before both railroads.
    add_car({"BOX CAR", "ATLAS", "40FT", "UP", 1, "HO", "", "", "", 100});
    add_car({"TANK CAR", "ATLAS", "40FT", "WP", 1, "HO", "", "", "", 100});

    c.run();

    std::vector<std::string> expected = c.page;
    to_page_end(expected);
    EXPECT_TRUE(same_lines(lines(the_job()), expected));
}

// Builds an expected page inside a single expression, which the table of cases below needs, as
// append works on a named vector.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) append(out, p);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, EmptySelection,
    ::testing::Values(EmptyCase{"CategoryType",
                                [] {
                                    // Picked inside the function so that it happens after the test
                                    // has added its records. Done earlier, add_car would overwrite
                                    // the selection in the roster buffer.
                                    picked_category("GONDOLA");
                                    RPT_SELTYPE();
                                },
                                joined({seltype_heading(1, "GONDOLA"), seltype_totals("0", "0.00")})},
                      EmptyCase{"Railroad",
                                [] {
                                    picked_railroad("SOUTHERN PACIFIC", "SP");
                                    RPT_SELNAME();
                                },
                                joined({selname_heading(1), selname_railroad("SOUTHERN PACIFIC", "SP"),
                                        selname_totals("0")})}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrderCase {
    const char* name;
    std::function<void()> run;
};

class EqualKeys : public DeluxeTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(EqualKeys, PrintInTheOrderTheRecordsWereAdded) {
    // Both have the same value in every key; only the models differ.
    add_car({"REEFER", "ATLAS", "ZULU", "UP", 5, "HO", "ZULU PRO", "ZULU PRO", "", 100});
    // ALPHA is added after ZULU, so sorting by model or prototype would turn the two round. MIKE,
    // added last with the lower number 4, must come first, which shows that the key is still in
    // use.
    add_car({"REEFER", "ATLAS", "ALPHA", "UP", 5, "HO", "ALPHA PRO", "ALPHA PRO", "", 100});
    add_car({"REEFER", "ATLAS", "MIKE", "UP", 4, "HO", "MIKE PRO", "MIKE PRO", "", 100});

    GetParam().run();

    const std::string& job = the_job();
    const std::size_t mike = job.find("MIKE"), zulu = job.find("ZULU"), alpha = job.find("ALPHA");
    // Checking alpha alone is enough. npos is the largest value a position can have, so if either
    // of the others were missing, one of the two comparisons below would fail.
    ASSERT_NE(alpha, std::string::npos);
    EXPECT_LT(mike, zulu);
    EXPECT_LT(zulu, alpha);
}

// The two selected rosters pick the value the three records share, so all four reports print the
// same records and can be held to the same order.
INSTANTIATE_TEST_SUITE_P(Reports, EqualKeys,
                         ::testing::Values(OrderCase{"RPT_CATTYPE", [] { RPT_CATTYPE(); }},
                                           OrderCase{"RPT_ROADNAME", [] { RPT_ROADNAME(); }},
                                           OrderCase{"RPT_SELTYPE",
                                                     [] {
                                                         picked_category("REEFER");
                                                         RPT_SELTYPE();
                                                     }},
                                           OrderCase{"RPT_SELNAME",
                                                     [] {
                                                         picked_railroad("UNION PACIFIC", "UP");
                                                         RPT_SELNAME();
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RptSeltype, CountsStartAgainAndTheCurrentRecordComesBackForEveryRun) {
    const std::int64_t first = add_car({"BOX CAR", "ATLAS", "40FT", "UP", 1, "HO", "", "", "", 250});
    add_car({"BOX CAR", "ATLAS", "40FT", "UP", 2, "HO", "", "", "", 250});
    add_car({"TANK CAR", "ATLAS", "8000 GAL", "UP", 3, "HO", "", "", "", 250});
    // The second run would show a count or total carried over from the first, such as 4 pieces and
    // 10.00 instead of 2 and 5.00.
    for (int run = 1; run <= 2; ++run) {
        // Reading the record fills the roster buffer, so it has to come before the picking, which
        // writes the selection there.
        make_current(first);
        picked_category("BOX CAR");
        RPT_SELTYPE();
        EXPECT_EQ(records::ROSTER().position(), first);
        EXPECT_EQ(ROS.MODNUMBER.units, 1);
    }
    // Each run makes one print job of its own. The test stops here otherwise, since the jobs are
    // then read by index.
    ASSERT_EQ(h.printer.jobs.size(), 2u);
    EXPECT_EQ(h.printer.jobs[0], h.printer.jobs[1]);
    EXPECT_EQ(lines(h.printer.jobs[1])[18 - 1], seltype_totals("2", "5.00")[1]);
}

}  // namespace
