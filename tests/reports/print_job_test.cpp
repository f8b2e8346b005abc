// The print job: stored control codes, a job that does not grow in memory,
// and a printer command that hangs, fails or is stopped while it works.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/procedures.h"
#include "platform/lp_printer.h"
#include "printed_page.h"
#include "reports/print_job.h"
#include "roster_fixture.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

using namespace printed;
namespace fs = std::filesystem;
namespace keys = screen::keys;

class PrintJob : public RosterTest {};

TEST_F(PrintJob, StoredControlCodesPrintAsBlanks) {
    add({"BOX\x1B[2J", "ACME\a\b", "40\tFT\x7F", "HO\x0C", "\x1BUP", 7});

    SHORTCATLIST();

    const std::string& job = the_job();
    for (char c : job) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 || c == '\r' || c == '\n') << "control code " << int(u) << " in the job";
    }
    const auto printed = lines(job);
    ASSERT_GE(printed.size(), 10u);
    EXPECT_EQ(printed[7 - 1], at({{1, "Equipment Category/Type"}, {27, "BOX [2J"}}));
    EXPECT_EQ(printed[10 - 1], at({{3, "ACME"}, {25, "40 FT\x7F"}, {48, "HO"}, {57, "UP"}, {66, right("7", 12)}}));
}

// A printer that keeps the size and the first bytes of every job offered,
// and fails the first offers when told.
class CountingPrinter : public platform::PrinterDevice {
public:
    std::string name() const override { return "PRN"; }
    bool submit(std::string_view) override { return false; }
    bool submit_spool(const platform::PrintSpool& job, const platform::KeepWaiting&) override {
        offered.push_back(job.size());
        whole = job.str();
        return failures-- <= 0;
    }
    std::vector<std::uint64_t> offered;
    std::string whole;
    int failures = 0;
};

TEST_F(PrintJob, AJobIsSpooledAsItGrowsAndRetrySendsItWhole) {
    CountingPrinter printer;
    printer.failures = 1;
    reports::set_printer(printer);
    std::string all;
    std::size_t most_held = 0;
    for (int i = 0; all.size() < 3'000'000; ++i) {
        const std::string line = "detail line " + std::to_string(i) + "\r\n";
        reports::print_bytes(line);
        all += line;
        most_held = std::max(most_held, reports::job().size());
    }
    EXPECT_LT(most_held, 65u * 1024);  // memory stays flat: the rest is in the spool file

    h.checkpoint([] {}).key('r');
    reports::submit_job();

    EXPECT_EQ(printer.offered, (std::vector<std::uint64_t>{all.size(), all.size()}));
    EXPECT_TRUE(printer.whole == all);
    EXPECT_EQ(reports::error_code(), 0);
    EXPECT_EQ(reports::job(), "");
}

// A printer that works for a while on the fake clock, calling keep_waiting()
// (whose look at the keyboard lets a hundredth pass) as often as it takes,
// and keeps what the terminal showed meanwhile.
class SlowPrinter : public platform::PrinterDevice {
public:
    SlowPrinter(harness::Harness& h, int hundredths) : h_(h), hundredths_(hundredths) {}
    std::string name() const override { return "PRN"; }
    bool submit(std::string_view) override { return false; }
    bool submit_spool(const platform::PrintSpool&, const platform::KeepWaiting& keep_waiting) override {
        for (int t = 0; t <= hundredths_; ++t) {
            if (!keep_waiting()) return false;
            shown.push_back(bottom_row());
        }
        return true;
    }
    // Row 25 as the terminal last showed it: its text and its first colour.
    std::string bottom_row() const {
        const platform::Cells& cells = h_.terminal.presented();
        std::string row;
        const std::size_t first = static_cast<std::size_t>(platform::ROWS - 1) * platform::COLS;
        for (std::size_t c = 0; c < platform::COLS; ++c) row += static_cast<char>(cells[first + c].ch);
        return row + " " + std::to_string(cells[first].attr);
    }
    std::vector<std::string> shown;  // after each hundredth

private:
    harness::Harness& h_;
    int hundredths_;
};

TEST_F(PrintJob, AWaitOfMoreThanASecondShowsTheWaitingLineUntilThePrinterReturns) {
    const std::string waiting = screen::centre("WAITING FOR THE PRINTER - F12 TO STOP", 80) + " 112";  // 0x70
    screen::show(25, 1, "the bottom row as it was");
    h.checkpoint([] {}).key('x');
    screen::read_key();  // shown as a key is awaited
    SlowPrinter slow(h, 300);
    reports::set_printer(slow);
    const std::string before = slow.bottom_row();
    const platform::Cells cells_before = screen::cells();

    reports::print_bytes("line\r\n");
    reports::submit_job();

    ASSERT_EQ(slow.shown.size(), 301u);   // shown[t]: after t hundredths
    EXPECT_EQ(slow.shown[100], before);   // one second: nothing yet
    EXPECT_EQ(slow.shown[101], waiting);  // shown at once, without a key awaited
    EXPECT_EQ(slow.shown[300], waiting);
    EXPECT_EQ(slow.bottom_row(), before);  // and gone when the printer returned
    EXPECT_EQ(screen::cells(), cells_before);
    EXPECT_EQ(reports::error_code(), 0);
}

TEST_F(PrintJob, APrinterThatReturnsWithinASecondChangesNothingOnTheScreen) {
    h.checkpoint([] {}).key('x');
    screen::read_key();
    SlowPrinter quick(h, 100);
    reports::set_printer(quick);
    const int presents = h.terminal.presents();
    const platform::Cells cells_before = screen::cells();

    reports::print_bytes("line\r\n");
    reports::submit_job();

    EXPECT_EQ(h.terminal.presents(), presents);
    EXPECT_EQ(screen::cells(), cells_before);
    EXPECT_EQ(quick.shown.size(), 101u);
}

// The real printer device over a fake `lp` of the test's own.
class HangingPrinter : public RosterTest {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        bin_ = folder.path() / "bin";
        fs::create_directories(bin_);
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
        setenv("PATH", (bin_.string() + ":" + old_path_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", old_path_.c_str(), 1);
        reports::set_printer(h.printer);
        RosterTest::TearDown();
    }
    void install_lp(const std::string& body) {
        std::ofstream(bin_ / "lp") << "#!/bin/sh\ncd \"" << bin_.string() << "\"\n" << body << "\n";
        fs::permissions(bin_ / "lp", fs::perms::owner_all);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(bin_ / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs the printer fault window's checkpoint and answers it.
    void answer_fault(char answer) {
        h.checkpoint([&] { seen_fault = h.text(10, 14, 16); }).key(answer);
    }

    fs::path bin_;
    std::string old_path_;
    std::string seen_fault;
};

TEST_F(HangingPrinter, APrinterCommandThatDoesNotFinishIsAPrinterFault) {
    install_lp("exec sleep 60");
    platform::LpPrinter lp(std::chrono::milliseconds(200));
    reports::set_printer(lp);
    answer_fault('f');
    const auto start = std::chrono::steady_clock::now();

    reports::print_bytes("line\r\n");
    reports::submit_job();

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(seen_fault, "Printer off-line");
    EXPECT_EQ(lp.fault(), "lp did not finish within 200 ms");
    EXPECT_EQ(reports::error_code(), reports::PRINTER_NOT_READY);
    EXPECT_TRUE(h.script_done());
}

TEST_F(HangingPrinter, CtrlEscWhileThePrinterWorksStopsTheWaiting) {
    install_lp("exec sleep 60");
    platform::LpPrinter lp;  // 30 s
    reports::set_printer(lp);
    h.key(keys::CTRL_ESC);
    answer_fault('i');
    const auto start = std::chrono::steady_clock::now();

    reports::print_bytes("line\r\n");
    reports::submit_job();

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(seen_fault, "Printer off-line");
    EXPECT_EQ(reports::error_code(), 0);  // ignored
    EXPECT_TRUE(h.script_done());
}

TEST_F(HangingPrinter, RetryAfterAHangSendsTheWholeRosterAgain) {
    for (int i = 0; i < 900; ++i) add({"BOX CAR", "ATLAS", "40FT", "HO", "UP", i});
    install_lp("if [ ! -e hung ]; then touch hung; exec sleep 60; fi\ncat > job");
    platform::LpPrinter lp(std::chrono::milliseconds(200));
    reports::set_printer(lp);
    CountingPrinter copy;  // the same roster, to compare with
    answer_fault('r');

    SHORTCATLIST();
    ASSERT_TRUE(h.script_done());
    EXPECT_EQ(reports::error_code(), 0);
    reports::set_printer(copy);
    SHORTCATLIST();

    ASSERT_GT(copy.whole.size(), 65u * 1024);
    platform::CupsText text;
    std::string expected;
    text.convert(copy.whole, expected);
    EXPECT_TRUE(read("job") == expected);
}

// The fault window keeps its texts and shows the printer command's reason
// on its blank row between the top border and "Error on PRN".
TEST_F(HangingPrinter, TheFaultWindowSaysWhyOnItsBlankRow) {
    struct Case {
        const char* what;
        const char* lp;      // the fake lp's body; nullptr: no lp at all
        std::string reason;  // row 8 from column 14, 51 columns
    };
    const Case cases[] = {
        {"no default destination", "cat > /dev/null\necho 'lp: Error - No default destination.' >&2\nexit 1",
         "lp: Error - No default destination."},
        {"a queue that refuses jobs",
         "cat > /dev/null\necho 'lp: Destination \"PDF\" is not accepting jobs.' >&2\necho more >&2\nexit 1",
         "lp: Destination \"PDF\" is not accepting jobs."},
        {"lp not found", nullptr, "lp not found (install cups-client)"},
        {"control codes and a long line",
         "cat > /dev/null\nprintf 'lp: \\033[2J\\033[31mred\\007 and a reason far too long to fit in the window at all\\n' >&2\n"
         "exit 1",
         "lp: [2J[31mred and a reason far too long to fit in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(bin_ / "lp");
        if (c.lp) install_lp(c.lp);
        if (!c.lp) setenv("PATH", bin_.c_str(), 1);
        platform::LpPrinter lp;
        reports::set_printer(lp);
        std::string reason, what, fault, left_of_reason, right_of_reason;
        std::uint8_t colour = 0;
        h.checkpoint([&] {
             reason = h.text(8, 14, 51);
             colour = h.attr(8, 14);
             left_of_reason = h.text(8, 13, 1);
             right_of_reason = h.utf8(8, 65, 1);
             what = h.text(9, 14, 12);
             fault = h.text(10, 14, 16);
         }).key('f');

        reports::print_bytes("line\r\n");
        reports::submit_job();

        setenv("PATH", (bin_.string() + ":" + old_path_).c_str(), 1);
        ASSERT_LE(c.reason.size(), 51u);
        EXPECT_EQ(reason, c.reason + std::string(51 - c.reason.size(), ' '));
        EXPECT_EQ(colour, 0x4F);
        EXPECT_EQ(left_of_reason, " ");
        EXPECT_EQ(right_of_reason, "║");  // the box's right side stays
        EXPECT_EQ(what, "Error on PRN");
        EXPECT_EQ(fault, "Printer off-line");
        EXPECT_EQ(reports::error_code(), reports::PRINTER_NOT_READY);
    }
    EXPECT_TRUE(h.script_done());
}

TEST_F(HangingPrinter, AFailingPrinterCommandOpensTheFaultWindow) {
    install_lp("cat > /dev/null\necho 'lp: No default destination' >&2\nexit 1");
    platform::LpPrinter lp;
    reports::set_printer(lp);
    answer_fault('f');

    reports::print_bytes("line\r\n");
    reports::submit_job();

    EXPECT_EQ(seen_fault, "Printer off-line");
    EXPECT_EQ(lp.fault(), "lp: No default destination");
    EXPECT_EQ(reports::error_code(), reports::PRINTER_NOT_READY);
}

}  // namespace
