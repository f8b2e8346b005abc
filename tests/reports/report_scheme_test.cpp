// The report procedure scheme: the keyboard during printing, the report
// date, the roster's current record, selected runs and printer faults.
#include "reports/report_scheme.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kit/procedures.h"
#include "printed_page.h"
#include "reports/print_job.h"
#include "reports/shared_structures.h"
#include "roster_fixture.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

using namespace printed;
namespace keys = screen::keys;
using records::ROS;

// Holds a fixture's records by index: models_ and positions_ grow together in box_cars(), so index
// i is the record made with number i + 1. make_current(4) therefore selects "MFGR 05", and
// expect_current(4) looks for it again after a run.
class ReportScheme : public RosterTest {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        // With room for 64 names, box_cars(40), the largest call here, pushes without
        // reallocation, so a reference or view into an earlier name stays valid.
        models_.reserve(64);
    }
    // n BOX CAR records, manufacturers in key order "MFGR 01" ...
    void box_cars(int n) {
        // The padding zero keeps text order equal to number order: "MFGR 09" sorts before "MFGR
        // 10". That holds up to 99.
        for (int i = 1; i <= n; ++i) {
            models_.push_back((i < 10 ? "MFGR 0" : "MFGR ") + std::to_string(i));
            positions_.push_back(add({"BOX CAR", models_.back(), "40FT", "HO", "UP", i}));
        }
    }
    // Makes the record at index i the roster's current record.
    void make_current(int i) {
        records::ROSTER().get(positions_[static_cast<std::size_t>(i)]);
        // A failed ASSERT returns from this helper but not from the test that called it.
        ASSERT_EQ(records::error_code(), 0);
    }
    // Checks the file's position and the record buffer separately, since a report could restore
    // one and leave the other on the last record it read.
    void expect_current(int i) {
        EXPECT_EQ(records::ROSTER().position(), positions_[static_cast<std::size_t>(i)]);
        EXPECT_EQ(ROS.MODMFGR.clip(), models_[static_cast<std::size_t>(i)]);
    }
    std::vector<std::string> models_;
    std::vector<std::int64_t> positions_;
};

// The expected line for record i of box_cars(). The number is right-aligned in columns 66 to 77,
// so detail(1) has its digit in column 77.
std::string detail(int i) {
    // clang-format off
    return at({{3, (i < 10 ? "MFGR 0" : "MFGR ") + std::to_string(i)}, {25, "40FT"}, {48, "HO"},
               {56, "UP"}, {66, right(std::to_string(i), 12)}});
    // clang-format on
}

TEST_F(ReportScheme, CtrlEscStopsAfterTheStructureBeingPrintedAndFinishesThePage) {
    box_cars(12);
    // Record 5 is one the stopped run does not reach, so finding it current at the end shows that
    // it was put back.
    make_current(4);
    // One check after the group heading and one after each detail; Ctrl+Esc
    // is waiting at the fourth.
    h.pause(1).pause(1).pause(1).key(keys::CTRL_ESC);

    SHORTCATLIST();

    EXPECT_TRUE(h.script_done());
    const std::string& job = the_job();
    const auto printed = lines(job);
    ASSERT_EQ(printed.size(), 66u);
    EXPECT_EQ(printed[7 - 1], at({{1, "Equipment Category/Type"}, {27, "BOX CAR"}}));
    EXPECT_EQ(printed[10 - 1], detail(1));
    EXPECT_EQ(printed[14 - 1], detail(3));
    for (int l = 15; l <= 66; ++l) EXPECT_EQ(printed[l - 1], "") << "line " << l;
    // No separator and no final carriage return: the page footer ends the job.
    EXPECT_EQ(job.substr(job.size() - (1 + 48 + 6)), "\r" + std::string(48, '\n') + "\r\n\n\n\n\r");
    expect_current(4);
}

TEST_F(ReportScheme, CtrlEscAmongOtherWaitingKeysStopsAtTheFirstCheck) {
    box_cars(3);
    h.keys({'x', keys::CTRL_ESC, keys::ESC});

    SHORTCATLIST();

    EXPECT_TRUE(h.script_done());  // every waiting key read and dropped
    const auto printed = lines(the_job());
    ASSERT_EQ(printed.size(), 66u);
    EXPECT_EQ(printed[7 - 1], at({{1, "Equipment Category/Type"}, {27, "BOX CAR"}}));
    EXPECT_EQ(printed[10 - 1], "");
}

TEST_F(ReportScheme, OtherKeysDuringPrintingAreSwallowedAndPrintingGoesOn) {
    box_cars(30);
    SHORTCATLIST();
    // Kept by value, because the list of jobs is emptied before the second run is compared with
    // it.
    const std::string undisturbed = the_job();
    h.printer.jobs.clear();

    h.keys({keys::ESC, 'q'}).pause(5).keys({keys::ESC, keys::F10, keys::ENTER});
    SHORTCATLIST();

    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(the_job(), undisturbed);
}

TEST_F(ReportScheme, ARunLeavesTheRostersCurrentRecordAsItWas) {
    box_cars(5);
    make_current(2);
    SHORTCATLIST();
    expect_current(2);
}

TEST_F(ReportScheme, APageHeadingPrintedAfterMidnightShowsTheNewDate) {
    box_cars(40);                      // two pages
    h.clock.set_time(23, 59, 59, 90);  // every keyboard check lets a hundredth pass

    SHORTCATLIST();

    const auto printed = lines(the_job());
    ASSERT_EQ(printed.size(), 132u);
    EXPECT_EQ(printed[2 - 1], at({{3, "March 5, 1992"}, {70, "Page"}, {75, "  1"}}));
    EXPECT_EQ(printed[68 - 1], at({{3, "March 6, 1992"}, {70, "Page"}, {75, "  2"}}));
}

// ---- The scheme's parameters, as the record print-outs and the selected
// rosters use them ----------------------------------------------------------

// Each prints a mark and the first 7 characters of the manufacturer.
const reports::PrintStructure RECORD_BLOCK{reports::line({{1, "#"}, {2, reports::text(ROS.MODMFGR, 7)}})};
// Seven characters take in the whole of "MFGR 01", so the mark and the name show which structure
// was printed and which record was in the buffer at that moment.
const reports::PrintStructure DETAIL{reports::line({{1, "-"}, {2, reports::text(ROS.MODMFGR, 7)}})};
const reports::PrintStructure SEPARATOR{reports::line({{1, "="}, {2, reports::text(ROS.MODMFGR, 7)}})};
// Takes nothing from the record, so its output does not depend on what the buffer holds after the
// last detail.
const reports::PrintStructure TOTAL{reports::line({{1, "T"}})};

TEST_F(ReportScheme, AStartValueAndStopTestPrintOnlyTheSelectedRecords) {
    box_cars(6);
    // Index 5 is record 6, outside the selected run, so both the start value written into the
    // buffer and the reading must be undone.
    make_current(5);
    const std::int64_t wanted = 3;
    std::vector<std::int64_t> ended_at;
    reports::run_report({
        .key = records::ROS_AUTONUMBER,
        .group = reports::group_by(ROS.RECORDNUMBER),
        .group_heading = &RECORD_BLOCK,
        .detail = &reports::CARRIAGE_RETURN,
        .group_separator = &reports::CARRIAGE_RETURN,
        .final_structure = &reports::CARRIAGE_RETURN,
        .start_value = [&] { ROS.RECORDNUMBER.units = wanted; },
        .in_run = [&] { return ROS.RECORDNUMBER.units == wanted; },
        .at_run_end = [&] { ended_at.push_back(ROS.RECORDNUMBER.units); },
    });
    // After the heading line come three carriage returns: the detail, the group separator and the
    // final structure.
    EXPECT_EQ(the_job(), "\r#MFGR 03\r\n\r\r\r");
    // The run ends by reading record 4, which fails in_run, and at_run_end is called once with
    // that record still in the buffer.
    EXPECT_EQ(ended_at, std::vector<std::int64_t>{4});
    expect_current(5);
}

// The heading and separator are supplied but .group is not, so neither "#" nor "=" may appear,
// while the final structure still does.
TEST_F(ReportScheme, WithoutAGroupValueThereAreNoHeadingsOrSeparators) {
    box_cars(3);
    int counted = 0;
    reports::run_report({
        .key = records::ROS_MODCATTYPE,
        .group_heading = &RECORD_BLOCK,
        .detail = &DETAIL,
        .group_separator = &SEPARATOR,
        .final_structure = &TOTAL,
        .after_detail = [&] { ++counted; },
    });
    EXPECT_EQ(the_job(), "\r-MFGR 01\r\n-MFGR 02\r\n-MFGR 03\r\nT\r\n");
    EXPECT_EQ(counted, 3);
}

TEST_F(ReportScheme, GroupEndsReReadTheLastRecordAndLoseNothing) {
    std::vector<std::string> mfgrs;
    for (int i = 0; i < 7; ++i) mfgrs.push_back("MFGR 0" + std::string(1, static_cast<char>('a' + i)));
    // Categories are added in turn, A B C A B C A, so the key has to gather them: A gets 0a, 0d,
    // 0g, B gets 0b, 0e and C gets 0c, 0f. Reading 0b reveals the end of A; 0g is then read again
    // for the separator, and 0b must follow neither skipped nor doubled.
    for (int i = 0; i < 7; ++i) add({i % 3 == 0 ? "A" : i % 3 == 1 ? "B" : "C", mfgrs[i], "", "", "", 0});
    reports::run_report({
        .key = records::ROS_MODCATTYPE,
        .group = reports::group_by(ROS.CATEGORY),
        .group_heading = &RECORD_BLOCK,
        .detail = &DETAIL,
        .group_separator = &SEPARATOR,
        .final_structure = &TOTAL,
    });
    // The separator is printed with the group's last record in the buffer;
    // the next heading with the first record of the next group.
    EXPECT_EQ(the_job(),
              "\r#MFGR 0a\r\n-MFGR 0a\r\n-MFGR 0d\r\n-MFGR 0g\r\n=MFGR 0g\r\n"
              "#MFGR 0b\r\n-MFGR 0b\r\n-MFGR 0e\r\n=MFGR 0e\r\n"
              "#MFGR 0c\r\n-MFGR 0c\r\n-MFGR 0f\r\n=MFGR 0f\r\nT\r\n");
}

// ---- Printer faults --------------------------------------------------------

struct FaultCase {
    const char* name;
    int key;
    bool paper_out;
    // Jobs the printer accepted, as against attempts, which also counts the refused submission.
    std::size_t jobs_taken;
    int attempts;
    int error_code;
    // Found by GoogleTest through argument-dependent lookup, so a failure shows the case's name
    // instead of the struct's bytes.
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class PrinterFault : public ReportScheme, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PrinterFault, IsPutToTheUserInTheDeviceErrorWindow) {
    const FaultCase& c = GetParam();
    box_cars(2);
    make_current(1);
    h.printer.set_name("LPT1");
    // One failure is enough: a retry then succeeds, giving two attempts and one job.
    h.printer.fail_next(1, c.paper_out);
    std::string seen_device, seen_fault;
    // The window is read while it is open, before the key answers it, as its text cannot be
    // counted on after the run. Twenty columns fit "Printer out of paper"; "Printer off-line" has
    // 16 characters and so is followed by four blanks.
    h.checkpoint([&] {
         seen_device = h.text(9, 14, 13);
         seen_fault = h.text(10, 14, 20);
     }).key(c.key);

    SHORTCATLIST();

    EXPECT_EQ(seen_device, "Error on LPT1");
    EXPECT_EQ(seen_fault, c.paper_out ? "Printer out of paper" : "Printer off-line    ");
    EXPECT_EQ(h.printer.jobs.size(), c.jobs_taken);
    EXPECT_EQ(h.printer.attempts, c.attempts);
    EXPECT_EQ(reports::error_code(), c.error_code);
    // An error text must be present exactly when the code is not 0.
    EXPECT_EQ(reports::error_text().empty(), c.error_code == 0);
    expect_current(1);
}

// Fail is given in both cases, 'F' and 'f', and with both faults. Ignore loses the job yet leaves
// the error code 0, as a successful retry does.
INSTANTIATE_TEST_SUITE_P(Answers, PrinterFault,
                         ::testing::Values(FaultCase{"RetrySubmitsAgain", 'r', false, 1, 2, 0},
                                           FaultCase{"FailRecordsTheError", 'F', false, 0, 1,
                                                     reports::PRINTER_NOT_READY},
                                           FaultCase{"FailOutOfPaper", 'f', true, 0, 1, reports::PRINTER_OUT_OF_PAPER},
                                           FaultCase{"IgnoreDropsTheJob", 'i', false, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Abort leaves the report by an exception, so SHORTCATLIST() does not return and the refused job
// is not submitted again.
TEST_F(ReportScheme, AbortInThePrinterFaultEndsTheProgram) {
    box_cars(2);
    h.printer.fail_next(1);
    h.checkpoint([] {}).key('a');
    EXPECT_THROW(SHORTCATLIST(), screen::EndProgram);
    EXPECT_TRUE(h.printer.jobs.empty());
}

}  // namespace
