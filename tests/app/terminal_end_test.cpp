// A terminal that reports a quit or its loss ends the program the way its
// other ends do: the windows close as the end passes, main gets it with its
// status, and a record being written is left whole.
#include <gtest/gtest.h>

#include "app/devices.h"
#include "app/startup.h"
#include "harness/harness.h"
#include "records/error_state.h"
#include "records/fault_injection.h"
#include "records/record_file.h"
#include "screen/screen.h"

namespace {

namespace keys = screen::keys;

struct Report {
    int key;
    bool terminal_lost;
};
constexpr Report REPORTS[] = {{keys::QUIT, false}, {keys::TERMINAL_LOST, true}};

class TerminalEndTest : public harness::ScreenTest {
protected:
    void TearDown() override {
        records::testing::disarm_disk_fault();
        records::set_disk_fault_hook(nullptr);
        records::close_all();
    }
};

// What program_body() ends with; fails when it ends otherwise.
screen::EndProgram end_of(void (*body)()) {
    try {
        body();
    } catch (const screen::EndProgram& end) {
        return end;
    }
    ADD_FAILURE() << "the program did not end";
    return {};
}

TEST_F(TerminalEndTest, AtTheMainMenuTheProgramEndsWithStatus0) {
    for (const Report& r : REPORTS) {
        h.checkpoint([&] { EXPECT_EQ(h.text(3, 30, 23), "CARLEDGER - Version 1.1"); }).key(r.key);
        const screen::EndProgram end = end_of(program_body);
        EXPECT_EQ(end.status, 0) << r.key;
        EXPECT_EQ(end.terminal_lost, r.terminal_lost) << r.key;
        EXPECT_TRUE(h.script_done());
        // The main menu's window has put back the blank screen of start-up.
        EXPECT_TRUE(h.all_attr(1, 1, 25, 80, 0x07)) << h.dump();
        EXPECT_EQ(h.row_text(3), std::string(80, ' '));
        records::close_all();
        screen::reset();
    }
}

// A loop that only looks at the keyboard (a report between its lines) ends too.
TEST_F(TerminalEndTest, LookingForAKeyEndsTheProgram) {
    for (const Report& r : REPORTS) {
        h.key(r.key);
        const screen::EndProgram end = end_of([] { screen::key_waiting(); });
        EXPECT_EQ(end.terminal_lost, r.terminal_lost) << r.key;
        EXPECT_EQ(end.status, 0);
        // the report stays for the next reader (which takes it off the script)
        EXPECT_EQ(end_of([] { screen::read_key(); }).terminal_lost, r.terminal_lost);
        EXPECT_TRUE(h.script_done());
    }
}

// Reported in the device-error window of a failed write: the end passes
// through the record service as Abort's does, with nothing half written.
TEST_F(TerminalEndTest, DuringAFailedWriteNothingIsHalfWritten) {
    connect_disk_faults();
    for (const Report& r : REPORTS) {
        records::SCALES().create();
        ASSERT_EQ(records::error_code(), 0);
        h.checkpoint([&] { EXPECT_EQ(h.text(9, 14, 30), "Error on disk C: during write "); }).key(r.key);
        records::testing::arm_disk_fault({.on = records::testing::FaultOn::Write, .after = 0, .count = 100});
        records::SCA.SCALE = "N";
        const screen::EndProgram end = end_of([] { records::SCALES().add(); });
        EXPECT_EQ(end.terminal_lost, r.terminal_lost) << r.key;
        records::testing::disarm_disk_fault();
        records::close_all();

        records::SCALES().open();
        ASSERT_EQ(records::error_code(), 0);
        records::SCALES().set(records::SCA_MODSCALE);
        records::SCALES().next();
        EXPECT_NE(records::error_code(), 0) << "a record was stored";
        records::close_all();
        std::filesystem::remove("SCALES.DAT");
    }
}

}  // namespace
