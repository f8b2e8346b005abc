// The STANDARD rosters: the exact lines and bytes the printer receives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/procedures.h"
#include "printed_page.h"
#include "roster_fixture.h"

namespace {

using namespace printed;

// Columns given to at() count from 1, so the title at 24 follows 23 blanks.
const std::string CAT_TITLE = at({{24, "CARLEDGER STANDARD EQUIPMENT ROSTER"}});
const std::string CAT_COLUMNS = at({{3, "Model Manufacturer    Model                  Scale   Railroad  Road Number"}});
// The rule covers columns 3 to 77 and ends under the last digit of the road number, which starts
// at 66 and is 12 wide.
const std::string CAT_RULE = at({{3, std::string(75, '-')}});
const std::string EQUALS = std::string(80, '=');

std::vector<std::string> cat_heading(int page, std::string_view date = "March 5, 1992") {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", page);
    return {CAT_TITLE, at({{3, date}, {70, "Page"}, {75, number}}), "", CAT_COLUMNS, CAT_RULE};
}

std::string cat_group(std::string_view category) { return at({{1, "Equipment Category/Type"}, {27, category}}); }

// The category is not part of a detail line, so callers may leave it empty. The road number is
// right-aligned in 12 places: 1000 ends at column 77.
std::string cat_detail(const Equipment& e) {
    return at({{3, e.mfgr}, {25, e.model}, {48, e.scale}, {56, e.road}, {66, right(std::to_string(e.number), 12)}});
}

void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

// n must not be negative, since the conversion to size_t would turn -1 into an enormous count.
void blanks(std::vector<std::string>& to, int n) { to.insert(to.end(), static_cast<std::size_t>(n), ""); }

class ShortCatList : public RosterTest {
protected:
    // n records of one category-type, manufacturers "<prefix> 01" ... in key
    // order, added last first.
    std::vector<Equipment> group(std::string_view category, std::string_view prefix, int n) {
        std::vector<Equipment> g;
        for (int i = 1; i <= n; ++i) {
            // The zero in front keeps text order equal to number order; without it "10" would sort
            // before "2". This holds up to 99 records in a group.
            names_.push_back(std::string(prefix) + (i < 10 ? " 0" : " ") + std::to_string(i));
            models_.push_back("MODEL " + std::to_string(i));
        }
        // Start of this group's strings in the shared vectors. After a group of 12, the next one
        // begins at position 12.
        const std::size_t base = names_.size() - static_cast<std::size_t>(n);
        for (int i = 0; i < n; ++i) g.push_back({category, names_[base + i], models_[base + i], "HO", "UP", 1000 + i});
        return g;
    }
    void add_all(const std::vector<Equipment>& a, const std::vector<Equipment>& b = {}) {
        // Testing before the decrement lets the unsigned index finish at 0 without wrapping. With
        // 12 and 30 records, i runs from 29 to 0 and the shorter list joins in from 11. Both
        // groups thus go in mixed and backwards, so the printed order has to come from the key.
        for (std::size_t i = std::max(a.size(), b.size()); i-- > 0;) {
            if (i < b.size()) add(b[i]);
            if (i < a.size()) add(a[i]);
        }
    }
    // These own the text that the string_views in Equipment point to, so they must live as long as
    // the records made from them.
    std::vector<std::string> names_, models_;

    void SetUp() override {
        RosterTest::SetUp();
        // Room is set aside before any view is taken. If push_back had to reallocate, the strings
        // would move and the views of earlier groups would dangle, so a test must stay within 200
        // records in all.
        names_.reserve(200);
        models_.reserve(200);
    }
};

TEST_F(ShortCatList, WorkedPageTwelveAndThirtyRecords) {
    const auto box = group("BOX CAR", "ATHEARN", 12);
    const auto tank = group("TANK CAR", "WALTHERS", 30);
    add_all(box, tank);

    SHORTCATLIST();

    const std::string& job = the_job();
    const auto printed = lines(job);
    std::vector<std::string> expected = cat_heading(1);                         // 1-5
    append(expected, {"", cat_group("BOX CAR"), ""});                           // 6-8
    for (const auto& e : box) append(expected, {"", cat_detail(e)});            // 9-32, details on 10, 12, ... 32
    expected.push_back(EQUALS);                                                 // 33
    append(expected, {"", cat_group("TANK CAR"), ""});                          // 34-36
    for (int i = 0; i < 13; ++i) append(expected, {"", cat_detail(tank[i])});   // 38, 40, ... 62
    blanks(expected, 4);                                                        // 63-66
    append(expected, cat_heading(2));                                           // 67-71
    for (int i = 13; i < 30; ++i) append(expected, {"", cat_detail(tank[i])});  // 73, 75, ... 105
    expected.push_back(EQUALS);                                                 // 106
    // Page 2 has used 5 + 34 + 1 = 40 of its lines; the 26 left are 22 lines of padding and the
    // bottom margin of 4.
    blanks(expected, 132 - 106);
    EXPECT_TRUE(same_lines(printed, expected));

    ASSERT_EQ(printed.size(), 132u);
    // These line numbers are written out by hand, so they hold the layout in place independently
    // of how the expected list was put together.
    EXPECT_EQ(printed[7 - 1], cat_group("BOX CAR"));
    EXPECT_EQ(printed[10 - 1], cat_detail(box[0]));
    EXPECT_EQ(printed[32 - 1], cat_detail(box[11]));
    EXPECT_EQ(printed[33 - 1], EQUALS);
    EXPECT_EQ(printed[35 - 1], cat_group("TANK CAR"));
    EXPECT_EQ(printed[38 - 1], cat_detail(tank[0]));
    EXPECT_EQ(printed[62 - 1], cat_detail(tank[12]));
    EXPECT_EQ(printed[68 - 1], at({{3, "March 5, 1992"}, {70, "Page"}, {75, "  2"}}));
    EXPECT_EQ(printed[73 - 1], cat_detail(tank[13]));

    EXPECT_EQ(line_feeds(job), 2 * 66);
    EXPECT_EQ(job.find('\f'), std::string::npos);
    // A page ends with the last body line, a carriage return and the bottom
    // margin of four line feeds; the next heading starts at column 1.
    const std::size_t end1 =
        job.find(cat_detail(tank[12]) + "\r\n" + "\r" + "\r\n\n\n\n\r" + std::string(23, ' ') + "CARLEDGER");
    EXPECT_NE(end1, std::string::npos);
    EXPECT_EQ(job.substr(job.size() - 5), "\n\n\n\n\r");
}

TEST_F(ShortCatList, EmptyRosterPrintsOnePageWithOneGroupOfTheClearedBuffer) {
    SHORTCATLIST();

    // Compared byte for byte, since carriage returns that move no paper must be there too. The
    // line feeds add up to 5 for the heading, 4 for the body, 53 of padding and 4 of margin: 66.
    const std::string expected = "\r" +                // the tiny report
                                 CAT_TITLE + "\r\n" +  // page heading
                                 at({{3, "March 5, 1992"}, {70, "Page"}, {75, "  1"}}) + "\r\n" + "\r\n" + CAT_COLUMNS +
                                 "\r\n" + CAT_RULE + "\r\n" + "\r\n" + "Equipment Category/Type   " +
                                 std::string(30, ' ') + "\r\n" + "\r\n" +            // group heading
                                 EQUALS + "\r\n" +                                   // separator
                                 "\r" +                                              // final structure
                                 "\r" + std::string(57 - 4, '\n') + "\r\n\n\n\n\r";  // footer
    EXPECT_EQ(the_job(), expected);
    EXPECT_EQ(line_feeds(the_job()), 66);
}

TEST_F(ShortCatList, GroupHeadingEndingOnBodyLine57IsFollowedByItsDetailOnTheNextPage) {
    const auto box = group("BOX CAR", "ATHEARN", 25);
    const auto tank = group("TANK CAR", "WALTHERS", 1);
    add_all(box, tank);

    SHORTCATLIST();

    const auto printed = lines(the_job());
    ASSERT_EQ(printed.size(), 132u);
    // Body lines 1-54: heading, 25 details, separator; 55-57 the next heading.
    EXPECT_EQ(printed[5 + 53 - 1], cat_detail(box[24]));
    EXPECT_EQ(printed[5 + 54 - 1], EQUALS);
    EXPECT_EQ(printed[5 + 56 - 1], cat_group("TANK CAR"));
    EXPECT_EQ(printed[5 + 57 - 1], "");
    for (int l = 63; l <= 66; ++l) EXPECT_EQ(printed[l - 1], "") << "line " << l;
    // A detail at the top of a page prints on its second body line.
    EXPECT_TRUE(
        same_lines({printed.begin() + 66, printed.begin() + 74},
                   {cat_heading(2)[0], cat_heading(2)[1], "", CAT_COLUMNS, CAT_RULE, "", cat_detail(tank[0]), EQUALS}));
}

TEST_F(ShortCatList, ManufacturersShareAGroupAndACaseDifferenceStartsANewOne) {
    add({"BOX CAR", "WALTHERS", "40FT", "N", "UP", 7});
    add({"box car", "ATLAS", "50FT", "N", "ATSF", 3});  // same key value, different bytes
    // Shares its manufacturer with the record above and its category spelling with the first one.
    // The list must therefore start a second group after one ATLAS record and then keep ATLAS and
    // WALTHERS together in it.
    add({"BOX CAR", "ATLAS", "40FT", "HO", "UP", 9});

    SHORTCATLIST();

    const auto printed = lines(the_job());
    // Case differs, so the exact comparison of the group value makes a new
    // group; the key order still puts the three records together.
    std::vector<std::string> body(printed.begin() + 5, printed.begin() + 20);
    EXPECT_TRUE(
        same_lines(body, {"", cat_group("box car"), "", "", cat_detail({"", "ATLAS", "50FT", "N", "ATSF", 3}), EQUALS,
                          "", cat_group("BOX CAR"), "", "", cat_detail({"", "ATLAS", "40FT", "HO", "UP", 9}), "",
                          cat_detail({"", "WALTHERS", "40FT", "N", "UP", 7}), EQUALS, ""}));
}

// ---- SHORTMRRLIST -----------------------------------------------------------

const std::string MRR_COLUMNS = at({{2, "Equipment Category-Type         Model Manufacturer    Model / Road Number"}});

// The same five-line shape as cat_heading, but the date starts at column 2 and the page number at
// 73.
std::vector<std::string> mrr_heading(int page) {
    char number[8];
    std::snprintf(number, sizeof number, "%3d", page);
    return {CAT_TITLE, at({{2, "March 5, 1992"}, {68, "Page"}, {73, number}}), "", MRR_COLUMNS,
            at({{2, std::string(74, '-')}})};
}

std::vector<std::string> mrr_group(std::string_view marks) {
    return {"", at({{1, "Model Railroad Reporting Marks"}, {34, marks}}), ""};
}

// A record takes three lines: its texts, its road number alone, and a dashed line. Scale and
// reporting marks are not printed here. The number ends at column 75, level with the rule under
// the column titles.
std::vector<std::string> mrr_detail(const Equipment& e) {
    // clang-format off
    return {at({{2, e.category}, {34, e.mfgr}, {56, e.model}}),
            at({{64, right(std::to_string(e.number), 12)}}),
            at({{12, std::string(54, '-')}})};
    // clang-format on
}

using ShortMrrList = RosterTest;

TEST_F(ShortMrrList, GroupsByReportingMarksInStandardKeyOrder) {
    // ROS:STANDARD orders by marks, category-type, model, road number.
    const Equipment up_tank{"TANK CAR", "ATLAS", "8000 GAL", "HO", "UP", 5};
    const Equipment up_box_b{"BOX CAR", "ATHEARN", "50FT", "HO", "UP", 12};
    // ATHEARN sorts before WALTHERS, yet this record is expected first because 40FT comes before
    // 50FT: the manufacturer does not decide the order.
    const Equipment up_box_a{"BOX CAR", "WALTHERS", "40FT", "HO", "UP", 99};
    // A road number of twelve digits fills its field completely, leaving no blank in front.
    const Equipment atsf{"CABOOSE", "ATLAS", "CA-1", "N", "ATSF", 123456789012};
    add(up_tank);
    add(up_box_b);
    add(atsf);
    add(up_box_a);

    SHORTMRRLIST();

    const std::string& job = the_job();
    std::vector<std::string> expected = mrr_heading(1);
    append(expected, mrr_group("ATSF"));
    append(expected, mrr_detail(atsf));
    // The separator of this list brings a blank line with it, so ending a group costs two lines.
    append(expected, {EQUALS, ""});
    append(expected, mrr_group("UP"));
    append(expected, mrr_detail(up_box_a));
    append(expected, mrr_detail(up_box_b));
    append(expected, mrr_detail(up_tank));
    append(expected, {EQUALS, ""});
    // The lines so far are 5 of heading, 8 for ATSF and 14 for UP, 27 in all, so 39 blank ones
    // complete the page.
    blanks(expected, 66 - static_cast<int>(expected.size()));
    EXPECT_TRUE(same_lines(lines(job), expected));
    EXPECT_EQ(line_feeds(job), 66);
    EXPECT_EQ(job.find('\f'), std::string::npos);
}

TEST_F(ShortMrrList, PagesBreakOnTheLineCountAlone) {
    // Body: group heading 3 + 18 details of 3 lines = 57; the 19th goes to page 2.
    std::vector<std::string> models;
    // The models end in A to S, so their key order is the order of adding, and models[18] is the
    // record expected on page 2.
    for (int i = 0; i < 19; ++i) models.push_back("MODEL " + std::string(1, static_cast<char>('A' + i)));
    for (int i = 0; i < 19; ++i) add({"BOX CAR", "ATLAS", models[i], "HO", "UP", i});

    SHORTMRRLIST();

    const auto printed = lines(the_job());
    ASSERT_EQ(printed.size(), 132u);
    EXPECT_EQ(printed[62 - 1], at({{12, std::string(54, '-')}}));
    EXPECT_EQ(printed[63 - 1], "");
    // The group goes on without its heading being repeated: the five heading lines are followed at
    // once by the nineteenth record and then the separator.
    EXPECT_TRUE(same_lines({printed.begin() + 66, printed.begin() + 76},
                           {mrr_heading(2)[0], mrr_heading(2)[1], "", MRR_COLUMNS, at({{2, std::string(74, '-')}}),
                            mrr_detail({"BOX CAR", "ATLAS", models[18], "", "", 18})[0],
                            mrr_detail({"BOX CAR", "ATLAS", models[18], "", "", 18})[1],
                            at({{12, std::string(54, '-')}}), EQUALS, ""}));
}

}  // namespace
