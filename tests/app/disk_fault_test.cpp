// A disk fault of the record service is put to the user in the device-error
// window: Retry writes again, Abort ends the program.
#include <gtest/gtest.h>

#include "app/devices.h"
#include "harness/harness.h"
#include "records/fault_injection.h"
#include "records/record_file.h"
#include "screen/screen.h"

namespace {

using records::testing::FaultOn;

class DiskFaultTest : public harness::ScreenTest {
protected:
    void SetUp() override {
        // Routes disk faults to the window; TearDown removes the hook again so that it does not
        // outlast the test.
        connect_disk_faults();
        records::SCALES().create();
        ASSERT_EQ(records::error_code(), 0);
    }
    void TearDown() override {
        records::testing::disarm_disk_fault();
        records::set_disk_fault_hook(nullptr);
        records::close_all();
    }
    int scales_stored() {
        // Walks the whole scale key from its start and counts reads until one fails. It therefore
        // leaves an error code behind, so a test must check its own code before calling this.
        int n = 0;
        records::SCALES().set(records::SCA_MODSCALE);
        for (records::SCALES().next(); records::error_code() == 0; records::SCALES().next()) ++n;
        return n;
    }
};

TEST_F(DiskFaultTest, RetryAfterAFailedWriteStoresTheRecordOnce) {
    h.checkpoint([&] {
         EXPECT_EQ(h.text(9, 14, 30), "Error on disk C: during write ");
         EXPECT_EQ(h.attr(9, 14), 0x4F);
         EXPECT_EQ(h.text(11, 14, 7), "Action:");
     })
        .type("x")
        .type("r");  // x is not a choice: it beeps
    // With a count of 1 the first write fails and the retried one succeeds. The final count of one
    // record shows that the retry did not store it twice.
    records::testing::arm_disk_fault({.on = FaultOn::Write, .after = 0, .count = 1});
    records::SCA.SCALE = "HO";
    records::SCALES().add();

    EXPECT_EQ(records::error_code(), 0);
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(h.beeps(), 1);
    EXPECT_EQ(h.text(9, 14, 14), std::string(14, ' '));  // the screen beneath is back
    EXPECT_EQ(scales_stored(), 1);
}

TEST_F(DiskFaultTest, AbortEndsTheProgramWithNothingHalfWritten) {
    h.key('A');
    // The fault outlasts the first failure, so it still holds while the program is being ended.
    records::testing::arm_disk_fault({.on = FaultOn::Write, .after = 0, .count = 100});
    records::SCA.SCALE = "N";
    EXPECT_THROW(records::SCALES().add(), screen::EndProgram);
    // The fault is lifted and the file reopened, so the count comes from what is stored on disk.
    records::testing::disarm_disk_fault();
    records::close_all();
    records::SCALES().open();
    ASSERT_EQ(records::error_code(), 0);
    EXPECT_EQ(scales_stored(), 0);
}

}  // namespace
