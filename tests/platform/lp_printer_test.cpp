/*
 * Checks the path of a print job: CupsText turns PC codes into UTF-8, adds the form feeds that
 * full pages need and measures the widest line, and LpPrinter hands the result to the lp command
 * with matching options. The conversion is tested alone first. The FakeLp tests then put a shell
 * script named lp first on PATH, which records what it is given or fails in a chosen way, so that
 * no real printer is involved. Expected output is often computed with converted(), so those tests
 * rely on the conversion tests before them.
 */
#include "platform/lp_printer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using platform::CupsText;
using platform::LpPrinter;

// The job as the text filter gets it, in one piece.
std::string converted(std::string_view job) {
    // A fresh converter for each job, since it carries the line count and the widest line from one
    // call to the next.
    CupsText text;
    std::string out;
    text.convert(job, out);
    return out;
}

std::string lines(int n, std::string_view each = "\r\n") {
    std::string s;
    for (int i = 0; i < n; ++i) s += each;
    return s;
}

// ---- The hand-off to the text filter ------------------------------------------

struct ConversionCase {
    const char* name;
    std::string job;
    std::string expected;
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, KeepsTheLayoutAndSpeaksUtf8) { EXPECT_EQ(converted(GetParam().job), GetParam().expected); }

const std::string PAGE = lines(65) + "\r\n\r";  // 66 line feeds, then the head back at column 1

// After 66 line feeds the page is full, but its form feed is held back until a byte other than a
// carriage return follows. In PAGE + PAGE the second page's first carriage return therefore passes
// before the form feed, which is why the expected text goes on with PAGE.substr(1). If the job
// ends or brings its own form feed first, none is added; otherwise a blank sheet would come out.
// The string with a NUL has its length, 9, given because a literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Jobs, Conversion,
    ::testing::Values(
        ConversionCase{"AccentsAndPcGraphicsBecomeTheirCharacters", "Caf\x82 \xAB \x9B\xC9\xCD\xBB\r\n",
                       "Café ½ ¢╔═╗\r\n"},
        ConversionCase{"CodeZeroIsABlankAndOtherControlCodesTheirGlyphs", std::string("a\0b\x01\x1B[1m\x7F", 9),
                       "a b☺←[1m⌂"},
        ConversionCase{"CarriageReturnLineFeedAndFormFeedStay", "a\rb\nc\fd", "a\rb\nc\fd"},
        ConversionCase{"A66LinePageWithoutFormFeedGetsOneBeforeTheNextPage", PAGE + "next\r\n", PAGE + "\fnext\r\n"},
        // The form feed goes before the first byte after the page that is not a
        // carriage return.
        ConversionCase{"TheLastPageGetsNoFormFeedAfterIt", PAGE + PAGE, PAGE + "\r\f" + PAGE.substr(1)},
        ConversionCase{"APageEndingWithItsOwnFormFeedGetsNoOther", PAGE + "\r\f\rnext", PAGE + "\r\f\rnext"},
        ConversionCase{"ALineFeedAfterAFullPageStartsTheNextPage", lines(67, "\n"), lines(66, "\n") + "\f\n"},
        ConversionCase{"AFormFeedStartsTheLineCountAgain", "\n\f" + lines(66, "\n") + "x",
                       "\n\f" + lines(66, "\n") + "\fx"},
        ConversionCase{"AShortPageEndedByAFormFeedIsLeftAlone", lines(14) + "\r\f\r", lines(14) + "\r\f\r"},
        // A print-out that leaves the paper on its last line: the end of the
        // job ends its one sheet.
        ConversionCase{"AShortJobWithoutFormFeedGetsNone", "\r" + lines(23) + "\r\r", "\r" + lines(23) + "\r\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CupsTextTest, TakesTheJobInPiecesAsWellAsWhole) {
    // Holds full pages, a form feed of its own and codes that grow in UTF-8, so that cuts fall
    // inside a line count and between a full page and the byte that decides on its form feed.
    const std::string job = "\r" + PAGE + "Caf\x82\x01\r\n" + PAGE + "\r\f" + lines(70, "\n");
    const std::string whole = converted(job);
    // Runs up to and including the size, so an empty first and an empty last piece are tried too.
    for (std::size_t cut = 0; cut <= job.size(); ++cut) {
        CupsText text;
        std::string out;
        text.convert(std::string_view(job).substr(0, cut), out);
        text.convert(std::string_view(job).substr(cut), out);
        ASSERT_EQ(out, whole) << "cut at " << cut;
    }
}

// A job, its widest line in columns, and the characters per inch that must follow from it.
struct WidthCase {
    const char* name;
    std::string job;
    int widest;
    const char* cpi;
};

class Width : public ::testing::TestWithParam<WidthCase> {};

TEST_P(Width, TheWidestLineChoosesTheCharactersPerInch) {
    CupsText text;
    std::string out;
    text.convert(GetParam().job, out);
    EXPECT_EQ(text.widest_line(), GetParam().widest);
    EXPECT_EQ(text.cpi(), GetParam().cpi);
}

// The step lies between 80 columns, still 10.5, and 81, which takes 17. Columns are counted, not
// UTF-8 bytes: 79 letters and an accented one make 80. A carriage return goes back to column 1, so
// 60 letters printed over 60 are 60 wide, not 120. "PAGE   1" has 8 characters, and 117 + 8 = 125.
INSTANTIATE_TEST_SUITE_P(
    Jobs, Width,
    ::testing::Values(WidthCase{"Empty", "", 0, "10.5"},
                      WidthCase{"EightyColumns", "\r" + std::string(80, '=') + "\r\n", 80, "10.5"},
                      WidthCase{"EightyOneColumns", "ab\r\n" + std::string(81, 'x') + "\r\n", 81, "17"},
                      WidthCase{"APrintOutWithPageAt118To125", std::string(117, ' ') + "PAGE   1\r\n\r\f\r", 125, "17"},
                      WidthCase{"AnAccentedLetterIsOneColumn", std::string(79, 'x') + "\x82\r\n", 80, "10.5"},
                      WidthCase{"ACarriageReturnStartsAtColumnOneAgain",
                                std::string(60, 'a') + "\r" + std::string(60, 'b') + "\n" + std::string(60, 'c'), 60,
                                "10.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- lp itself ---------------------------------------------------------------

// A temporary folder with a fake `lp` of the test's own, put first on PATH.
class FakeLp : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.path();
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
    }
    // PATH belongs to the whole process, so later tests would otherwise look for lp in a folder
    // that is gone.
    void TearDown() override { setenv("PATH", old_path_.c_str(), 1); }
    // The script changes into the folder first, so the plain names it writes, such as job and
    // args, are where read() looks. The old PATH stays behind the folder because the scripts need
    // cat, sleep and dd.
    void install_lp(const std::string& body) {
        fs::path lp = dir_ / "lp";
        std::ofstream(lp) << "#!/bin/sh\ncd \"" << dir_.string() << "\"\n" << body << "\n";
        fs::permissions(lp, fs::perms::owner_all);
        setenv("PATH", (dir_.string() + ":" + old_path_).c_str(), 1);
    }
    // A file the script never wrote reads as an empty string, so the comparison after it fails
    // instead of this call.
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    harness::TempFolder folder_;
    fs::path dir_;
    std::string old_path_;
};

std::string every_byte() {
    std::string s;
    // Two rounds, so that code 255 is also followed by code 0.
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s + "\r\n\f";
}

TEST_F(FakeLp, TheJobGoesToLpConvertedWithTheOptionsOfTheTextFilter) {
    // Writes one argument to a line, which shows where each begins and ends, and then keeps the
    // job as it came in.
    install_lp("printf '%s\\n' \"$@\" > args\ncat > job");
    LpPrinter printer;
    const std::string job = "\r" + std::string(80, '-') + "\r\nCaf\x82\r\n";
    ASSERT_TRUE(printer.submit(job)) << printer.fault();
    EXPECT_EQ(read("job"), converted(job));
    EXPECT_EQ(read("args"),
              "-s\n-o\ndocument-format=text/plain\n-o\ncpi=10.5\n-o\nlpi=6.4\n"
              "-o\npage-left=18\n-o\npage-right=18\n-o\npage-top=18\n-o\npage-bottom=18\n");
    EXPECT_EQ(printer.fault(), "");
}

// The README tells the user what the program gives lp: its command is the
// device's.
TEST(LpArguments, AreTheCommandTheReadmeShows) {
    std::ifstream in(CARLEDGER_README);
    ASSERT_TRUE(in) << CARLEDGER_README;
    std::string command, line;
    bool in_section = false, continued = false;
    while (std::getline(in, line)) {
        // A heading of the second level switches the section on or off, so an lp command shown
        // elsewhere in the README is not taken.
        if (line.rfind("## ", 0) == 0) in_section = line == "## Printing";
        if (!in_section || !(continued || line.rfind("    lp ", 0) == 0)) continue;
        // A trailing backslash carries the command on to the next line. It is cut off before the
        // line is joined, or it would count as a word.
        continued = !line.empty() && line.back() == '\\';
        command += line.substr(0, line.size() - (continued ? 1 : 0)) + " ";
    }
    std::istringstream words(command);
    std::vector<std::string> shown;
    for (std::string w; words >> w;) shown.push_back(w);
    std::vector<std::string> given = platform::lp_arguments("10.5");
    // lp_arguments() leaves out the command's own name, which the README shows.
    given.insert(given.begin(), "lp");
    EXPECT_EQ(shown, given);
}

TEST_F(FakeLp, AWideJobIsPrintedAt17CharactersAnInch) {
    install_lp("printf '%s\\n' \"$@\" > args\ncat > job");
    LpPrinter printer;
    ASSERT_TRUE(printer.submit(std::string(117, ' ') + "PAGE   1\r\n\r\f\r"));
    EXPECT_NE(read("args").find("-o\ncpi=17\n"), std::string::npos) << read("args");
}

TEST_F(FakeLp, EveryByteArrivesAndNoControlCodeButTheLayoutOnes) {
    install_lp("cat > job");
    LpPrinter printer;
    ASSERT_TRUE(printer.submit(every_byte()));
    const std::string got = read("job");
    EXPECT_EQ(got, converted(every_byte()));
    for (char c : got) {
        // UTF-8 bytes from 0x80 up would be negative in a signed char and pass for control codes.
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 || c == '\r' || c == '\n' || c == '\f') << "control code " << int(u);
    }
}

TEST_F(FakeLp, AJobLargerThanAnyBufferIsTakenWhole) {
    install_lp("cat > job");
    LpPrinter printer;
    std::string job;
    // Comes to more than 200,000 bytes, well past the 64 KiB that a Linux pipe holds by default.
    for (int page = 0; page < 3000; ++page) job += std::string(66, '\n') + "page " + std::to_string(page) + "\r";
    ASSERT_TRUE(printer.submit(job)) << printer.fault();
    // Compared inside EXPECT_TRUE, so a failure does not print both jobs in full.
    EXPECT_TRUE(read("job") == converted(job));
}

struct FaultCase {
    const char* name;
    const char* lp;     // the fake lp's script
    const char* fault;  // what fault() begins with
};

class LpFault : public FakeLp, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LpFault, IsAPrinterFaultThatSaysWhy) {
    install_lp(GetParam().lp);
    LpPrinter printer;
    // 1048576 letters and two line-end bytes, none changed by the conversion: the 1048578 that the
    // messages below count.
    EXPECT_FALSE(printer.submit(std::string(1 << 20, 'x') + "\r\n"));
    EXPECT_FALSE(printer.out_of_paper());
    EXPECT_EQ(printer.fault().rfind(GetParam().fault, 0), 0u) << printer.fault();
}

// An exit status of zero is not enough for success: the last two commands end well but leave some
// of the job unread, which must be reported and not lost silently. When lp fails with a message,
// that message is the fault; without one, its status or signal is named.
INSTANTIATE_TEST_SUITE_P(
    Commands, LpFault,
    ::testing::Values(FaultCase{"FailingWithItsErrorText",
                                "cat > /dev/null\necho 'lp: No default destination' >&2\nexit 1",
                                "lp: No default destination"},
                      FaultCase{"FailingSilently", "cat > /dev/null\nexit 3", "lp ended with status 3"},
                      FaultCase{"EndedBySignal", "kill -9 $$", "lp ended by signal 9"},
                      FaultCase{"TakingNothingAndExitingZero", "exit 0", "lp took 0 of the job's 1048578 bytes"},
                      FaultCase{"TakingPartAndExitingZero", "dd bs=1000 count=1 of=job 2>/dev/null\nexit 0",
                                "lp took 1000 of the job's 1048578 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FakeLp, AMissingCommandIsAFault) {
    // The folder alone is on PATH and no script was installed, so even an lp on the test machine
    // is not found.
    setenv("PATH", dir_.c_str(), 1);
    LpPrinter printer;
    EXPECT_FALSE(printer.submit("line\r\n"));
    EXPECT_EQ(printer.fault(), "lp not found (install cups-client)");
    EXPECT_EQ(printer.name(), "PRN");
}

TEST_F(FakeLp, OutputOfTheCommandDoesNotReachTheScreen) {
    install_lp("cat > /dev/null\necho 'request id is PRN-1'\necho oops >&2");
    LpPrinter printer;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Kept in a variable and checked after both captures have ended, so that a failure message is
    // not captured as well.
    bool ok = printer.submit("x");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

// Gone, or ended and waiting to be reaped by whoever adopted it.
bool process_gone(pid_t pid) {
    // Tries for about two seconds, 200 times 10 ms, since a killed process need not vanish at
    // once.
    for (int i = 0; i < 200; ++i) {
        // Signal 0 sends nothing and just asks whether the process exists.
        if (kill(pid, 0) != 0) return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string pid_field, name, state;
        // The third field of the stat file is the state. A process in state Z has ended but keeps
        // its number until it is reaped, so kill() would still find it.
        if (stat >> pid_field >> name >> state && state == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST_F(FakeLp, ACommandThatHangsIsEndedAtTheTimeLimitWithWhatItStarted) {
    // The shell starts a second process and notes its number. Ending the shell alone would leave
    // that sleep running, so the whole group of processes has to go.
    install_lp("sleep 60 &\necho $! > sleeper\nwait");
    LpPrinter printer(std::chrono::milliseconds(300));
    platform::PrintSpool job;
    job.append("line\r\n");
    int waits = 0;
    const auto start = std::chrono::steady_clock::now();
    // The callback is called again and again while lp runs; returning true means to keep waiting.
    EXPECT_FALSE(printer.submit_spool(job, [&] {
        ++waits;
        return true;
    }));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_GT(waits, 5);  // the program went on looking at the keyboard
    EXPECT_EQ(printer.fault(), "lp did not finish within 300 ms");
    const pid_t sleeper = std::atoi(read("sleeper").c_str());
    // atoi() gives 0 for a missing file, and kill() with 0 would ask about the test's own process
    // group.
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(process_gone(sleeper));
}

TEST_F(FakeLp, WaitingEndsAtOnceWhenTheCallerStopsIt) {
    // With exec the shell becomes the sleep, so there is a single process to end.
    install_lp("exec sleep 60");
    LpPrinter printer;  // 30 s
    platform::PrintSpool job;
    job.append("line\r\n");
    int waits = 0;
    const auto start = std::chrono::steady_clock::now();
    // Gives true, true, then false at the third call; exactly three calls show that it is not
    // asked again after that.
    EXPECT_FALSE(printer.submit_spool(job, [&] { return ++waits < 3; }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(printer.fault(), "printing was stopped while lp was still running");
}

TEST_F(FakeLp, ASpooledJobIsSentWholeEachTime) {
    // Appends, so the file ends up holding both jobs one after the other.
    install_lp("cat >> job");
    LpPrinter printer;
    platform::PrintSpool job;
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    job.append(bytes);
    ASSERT_TRUE(printer.submit_spool(job, [] { return true; }));
    // The spool must be read from its start again; going on from where the first run stopped would
    // send nothing.
    ASSERT_TRUE(printer.submit_spool(job, [] { return true; }));
    EXPECT_TRUE(read("job") == converted(bytes) + converted(bytes));
}

}  // namespace
