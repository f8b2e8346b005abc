// The harness itself: the script's pauses and checkpoints, the fake clock,
// the capturing printer, the temporary folder.
#include <filesystem>
#include <fstream>

#include "harness/harness.h"
#include "reports/print_job.h"
#include "screen/screen.h"

using namespace screen;

namespace {

// Adds nothing to the shared fixture, whose member h is the harness; it gives these tests their
// own suite name.
class HarnessTest : public harness::ScreenTest {};

}  // namespace

TEST_F(HarnessTest, PausesLetTimePassBeforeTheNextKey) {
    h.clock.set_time(10, 0);
    std::int32_t start = time_of_day();
    h.type("ab").pause(60).key('c');
    EXPECT_EQ(read_key(), 'a');
    // Looking does not consume: the same 'b' is still there for the next read.
    EXPECT_EQ(key_waiting(), 'b');
    EXPECT_EQ(read_key(), 'b');
    // A polling loop in the manner of the type-ahead locator.
    std::int32_t since = time_of_day();
    int waiting = 0;
    // The pause of 60 outlasts the limit of 50, so the loop gives up with no key seen.
    while ((waiting = key_waiting()) == 0 && time_of_day() - since <= 50) {
    }
    EXPECT_EQ(waiting, 0);
    EXPECT_GE(time_of_day() - start, 60);
    EXPECT_EQ(read_key(), 'c');
}

TEST_F(HarnessTest, PollingWithNothingTypedStillComesToAnEnd) {
    std::int32_t since = time_of_day();
    // The body is empty, so the loop can end only because the fake clock moves on during polling.
    while (key_waiting() == 0 && time_of_day() - since <= 50) {
    }
    EXPECT_GT(time_of_day() - since, 50);
    // Reading past the end of the script throws instead of waiting forever.
    EXPECT_THROW(read_key(), harness::ScriptEnd);
}

TEST_F(HarnessTest, CheckpointsRunWhenTheProgramNextWaitsForAKey) {
    int ran = 0;
    show(1, 1, "before");
    // Queued here but run inside read_key, after the second show, so it sees the later text.
    h.checkpoint([&] {
         ++ran;
         EXPECT_EQ(h.text(1, 1, 5), "after");
         EXPECT_EQ(h.terminal.presents(), 2);  // both status lines, shown as they were written
         EXPECT_EQ(h.terminal.presented()[0].ch, 'a');
     }).key('x');
    // The trailing blank overwrites the last letter of "before".
    show(1, 1, "after ");
    EXPECT_EQ(key_waiting(), 0);  // a checkpoint first: nothing typed yet
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(read_key(), 'x');
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(h.script_done());
}

TEST_F(HarnessTest, ClockRollsOverMidnight) {
    h.clock.set_date({1992, 2, 28});
    h.clock.set_time(23, 59, 59, 90);
    h.clock.advance(20);
    EXPECT_EQ(today(), (platform::Date{1992, 2, 29}));
    // 20 hundredths after 23:59:59.90 is 10 past midnight; the clock has moved one more by this
    // reading.
    EXPECT_EQ(time_of_day(), 11);
}

TEST_F(HarnessTest, PrinterKeepsEveryJobAndFailsWhenTold) {
    platform::PrinterDevice* p = reports::printer();
    ASSERT_EQ(p, &h.printer);
    // The next two submissions fail and report missing paper; the third succeeds and clears that
    // state. Attempts count all three, jobs only the one accepted.
    h.printer.fail_next(2, true);
    EXPECT_FALSE(p->submit("job 1"));
    EXPECT_TRUE(p->out_of_paper());
    EXPECT_FALSE(p->submit("job 1"));
    // The explicit length keeps the zero byte and what follows; a plain C string would end after
    // "job ".
    EXPECT_TRUE(p->submit(std::string("job\0\x0c", 5)));
    EXPECT_FALSE(p->out_of_paper());
    EXPECT_EQ(h.printer.attempts, 3);
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    EXPECT_EQ(h.printer.jobs[0], std::string("job\0\x0c", 5));
}

// Each character is one byte on the display but three in UTF-8, so the two forms are compared
// separately.
TEST_F(HarnessTest, DisplayReadsBackAsCodePage437AndUtf8) {
    show(2, 1, "\xC9\xCD\xBB\xB2");
    EXPECT_EQ(h.text(2, 1, 4), "\xC9\xCD\xBB\xB2");
    EXPECT_EQ(h.utf8(2, 1, 4), "╔═╗▓");
    EXPECT_EQ(harness::cp437_of("╔═╗▓"), "\xC9\xCD\xBB\xB2");
    EXPECT_NE(h.dump().find(" 2|╔═╗▓"), std::string::npos);
}

TEST(TempFolder, IsTheCurrentFolderAndIsRemovedAfterwards) {
    const auto before = std::filesystem::current_path();
    std::filesystem::path made;
    {
        // The inner scope makes the destructor run before the last two checks.
        harness::TempFolder folder;
        made = folder.path();
        EXPECT_EQ(std::filesystem::current_path(), made);
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the folder goes.
        std::ofstream("ROSTER.DAT") << "x";
        EXPECT_TRUE(std::filesystem::exists(made / "ROSTER.DAT"));
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_FALSE(std::filesystem::exists(made));
}
