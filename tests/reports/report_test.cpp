// The report layer: page breaks, footer padding, page numbers and fields.
#include "reports/report.h"

#include <gtest/gtest.h>

#include <string>

#include "records/fields.h"
#include "reports/print_job.h"
#include "reports/print_structure.h"

namespace {

using namespace reports;

// The job with its control bytes made visible: carriage return ^, line feed /.
std::string shown(std::string_view bytes) {
    std::string out;
    // Other bytes pass through unchanged, so ^ and / in an expected string stand for control bytes
    // as long as no structure prints those characters itself.
    for (char c : bytes) out += c == '\r' ? '^' : c == '\n' ? '/' : c;
    return out;
}

// Reading also empties the shared job, so a second call in the same test sees just the bytes
// printed since the first.
std::string take_job() {
    std::string bytes = shown(job());
    job().clear();
    return bytes;
}

class ReportLayer : public ::testing::Test {
protected:
    // The job outlives a single test, so it is emptied before and after; leftover bytes would turn
    // up at the front of the next comparison.
    void SetUp() override { job().clear(); }
    void TearDown() override { job().clear(); }

    // The page number is filled in at print time, in a field three wide: page 1 gives "H  1" and
    // page 999 gives "H999". Reports receive the heading and footer by pointer, and the fixture
    // keeps them alive longer than the reports inside a test.
    const PrintStructure heading{line({{1, "H"}, {2, page_number()}})};  // "H  1"
    const PrintStructure footer{raw("F\r\n")};
    const PrintStructure one{line({{1, "a"}})};
    const PrintStructure two{line({{1, "b"}}), line({{1, "b"}})};
    const PrintStructure three{blank_line(), line({{1, "c"}}), blank_line()};
};

TEST_F(ReportLayer, LineCountIsTheNumberOfLineFeeds) {
    EXPECT_EQ(one.lines(), 1);
    EXPECT_EQ(three.lines(), 3);
    // Carriage returns do not count: one of them, four line feeds and another make four lines.
    EXPECT_EQ(PrintStructure{raw("\r\n\n\n\n\r")}.lines(), 4);
    EXPECT_EQ(PrintStructure{raw("\r")}.lines(), 0);
    EXPECT_EQ(shown(three.image()), "^/c^/^/");
}

TEST_F(ReportLayer, OpeningPrintsTheFirstPageHeadingOnce) {
    Report r(5, &heading, &footer);
    r.open();
    r.open();
    EXPECT_EQ(take_job(), "H  1^/");
    EXPECT_EQ(r.page_number(), 1);
    EXPECT_EQ(r.body_lines(), 0);
    EXPECT_TRUE(r.is_open());
}

TEST_F(ReportLayer, PrintingOnAClosedReportOpensItFirst) {
    Report r(5, &heading, &footer);
    r.print(two);
    EXPECT_EQ(take_job(), "H  1^/b^/b^/");
    EXPECT_EQ(r.body_lines(), 2);
}

TEST_F(ReportLayer, AStructureThatFillsThePageExactlyStaysOnIt) {
    Report r(5, &heading, &footer);
    r.print(three);
    r.print(two);
    EXPECT_EQ(r.page_number(), 1);
    // 3 + 2 reaches the page length of 5 without exceeding it, so no break comes before the second
    // structure.
    EXPECT_EQ(r.body_lines(), 5);
    EXPECT_EQ(take_job(), "H  1^/^/c^/^/b^/b^/");
}

TEST_F(ReportLayer, AStructureThatDoesNotFitBreaksThePageWithAPaddedFooter) {
    Report r(5, &heading, &footer);
    r.print(three);
    r.print(one);
    r.print(two);  // 4 + 2 > 5: footer padded by one line feed, then page 2
    // The break sends a carriage return, 5 - 4 = 1 line feed, the footer and the next heading. The
    // body count then starts again and holds just the two lines of the last structure.
    EXPECT_EQ(take_job(),
              "H  1^/^/c^/^/a^/"
              "^/F^/"
              "H  2^/b^/b^/");
    EXPECT_EQ(r.page_number(), 2);
    EXPECT_EQ(r.body_lines(), 2);
}

TEST_F(ReportLayer, ClosingPadsTheLastPageToItsLength) {
    Report r(5, &heading, &footer);
    r.print(one);
    r.close();
    // One of five body lines is used, so 5 - 1 = 4 line feeds stand between the carriage return
    // and the footer.
    EXPECT_EQ(take_job(),
              "H  1^/a^/"
              "^////F^/");
    EXPECT_FALSE(r.is_open());
    r.close();  // a closed report stays closed and prints nothing
    EXPECT_EQ(take_job(), "");
}

TEST_F(ReportLayer, APageThatOverflowedGetsNoFooterAtTheNextBreak) {
    Report r(2, &heading, &footer);
    r.print(three);  // longer than the page: the first page ends empty
    r.print(three);  // 3 + 3 > 2 and the count has passed 2: heading only
    r.close();       // passed: no padding
    // At the first print 0 + 3 > 2, so page 1 gets two line feeds and its footer. The second break
    // finds the count at 3, past the length of 2, and skips the footer. Closing with the same
    // count still prints the footer, after a carriage return without line feeds.
    EXPECT_EQ(take_job(),
              "H  1^/"
              "^//F^/"
              "H  2^/^/c^/^/"
              "H  3^/^/c^/^/"
              "^F^/");
}

TEST_F(ReportLayer, WithoutAPageLengthTheReportNeverBreaks) {
    Report r(0, &heading, &footer);
    for (int i = 0; i < 100; ++i) r.print(two);
    EXPECT_EQ(r.page_number(), 1);
    EXPECT_EQ(r.body_lines(), 200);
    // Drops the heading and the 200 body lines, so that the closing bytes are compared alone.
    job().clear();
    r.close();
    EXPECT_EQ(take_job(), "^F^/");
}

TEST_F(ReportLayer, HeadingAndFooterGivenToPrintActAsPageHeadingAndFooter) {
    Report r(5, &heading, &footer);
    r.print(one);
    r.print(footer);
    // One body line, four line feeds of padding and one footer line. The count stays at 6 until
    // the heading starts page 2 and sets it back to 0.
    EXPECT_EQ(r.body_lines(), 1 + 4 + 1);
    r.print(heading);
    EXPECT_EQ(r.body_lines(), 0);
    EXPECT_EQ(take_job(),
              "H  1^/a^/"
              "^////F^/"
              "H  2^/");
}

TEST_F(ReportLayer, AReportWithoutHeadingOrFooterPrintsOnlyItsStructures) {
    Report r(2, nullptr, nullptr);
    r.print(two);
    r.print(one);  // a page break with nothing to print for it
    r.close();
    EXPECT_EQ(take_job(), "b^/b^/a^/");
    // 2 + 1 > 2 still counts a new page, although neither the break nor the close sends a byte.
    EXPECT_EQ(r.page_number(), 2);
}

TEST_F(ReportLayer, TheTinyReportSendsOneCarriageReturn) {
    send_carriage_return();
    EXPECT_EQ(job(), "\r");
}

TEST_F(ReportLayer, PageNumbersAbove999PrintAsAsterisks) {
    Report r(1, &heading, nullptr);
    // With a page length of 1 each print after the first breaks the page, so 1000 prints end on
    // page 1000, whose four digits do not fit the three-wide field.
    for (int i = 0; i < 1000; ++i) r.print(one);
    EXPECT_EQ(r.page_number(), 1000);
    const std::string& bytes = job();
    EXPECT_NE(bytes.find("H999\r\na\r\nH***\r\na\r\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "H***\r\na\r\n");
}

TEST_F(ReportLayer, FieldsAreFilledFromTheirSourcesWhenPrinted) {
    records::Text<6> marks("UP");
    records::Text<4> cut("ABCD");
    records::Decimal<13, 0> road(1234);
    std::int64_t cents = 123450;
    // The fields refer to the variables instead of copying their values: s is built once, and the
    // second print shows what was assigned in between.
    const PrintStructure s{
        line({{2, text(marks)}, {9, "|"}, {10, text(cut, 2)}, {12, "|"}}),
        line({{1, number(road, screen::SHAPE_ROAD)}, {13, "|"}, {14, number(cents, 2, screen::SHAPE_9)}}),
        line({{3, report_date()}, {24, "|"}}),
    };
    Report r(0, nullptr, nullptr);
    // The date field takes its value from the report that prints it, not from the structure.
    r.date = {1991, 3, 5};
    r.print(s);
    EXPECT_EQ(take_job(),
              " UP     |AB|^/"
              "        1234| 1,234.50^/"
              "  March 5, 1991        |^/");
    marks = "SP";
    road.units = 0;
    cents = 0;
    r.date = {1992, 12, 25};
    r.print(s);
    EXPECT_EQ(take_job(),
              " SP     |AB|^/"
              "           0|     0.00^/"
              "  December 25, 1992    |^/");
}

TEST_F(ReportLayer, TextBytesGoOutAsStoredExceptCodeZeroWhichPrintsBlank) {
    records::Text<5> value;
    value.c = {'\0', '\x81', '\xdb', '\0', 'z'};
    const PrintStructure s{line({{1, text(value)}, {6, "|"}})};
    Report r(0, nullptr, nullptr);
    r.print(s);
    // Compared as raw bytes, because the codes above 127 must arrive untouched. The blank after
    // \xdb is the printed form of the second zero, and it also ends the hex escape.
    EXPECT_EQ(job(), std::string(" \x81\xdb z|\r\n"));
}

}  // namespace
