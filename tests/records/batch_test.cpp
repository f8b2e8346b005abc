// Batches: many writes of one file as one transaction, committed whole or
// not at all, also when the process is killed before the commit.
#include <signal.h>
#include <sys/wait.h>

#include "record_folder.h"
#include "records/batch.h"

namespace records::test {
namespace {

// Each test starts from a closed-off state of one record, 1 in Red, written outside any batch. It
// then opens a batch, adds through the shared record buffer and ends or abandons the batch, and
// compares the whole reopened file with one string of number:paint/notes items.
class Batch : public RecordFolder {
protected:
    void SetUp() override {
        RecordFolder::SetUp();
        create(ROSTER());
        add(1, "Red");
    }
    static void add(int number, const char* paint) {
        ROSTER().clear();
        ROS.RECORDNUMBER.units = number;
        ROS.MODPAINT = paint;
        ROS.NOTES = paint;
        ROSTER().add();
    }
    // Every record of the file as it stands on disk, reopened.
    static std::string on_disk() {
        // Closing first makes the string come from a fresh opening. This replaces the record
        // buffer and the error code, so tests check error_code() before calling here.
        close_all();
        ROSTER().open();
        std::string s;
        ROSTER().set(ROS_AUTONUMBER);
        for (ROSTER().next(); error_code() == 0; ROSTER().next())
            s += std::to_string(ROS.RECORDNUMBER.units) + ":" + ROS.MODPAINT.clip() + "/" + ROS.NOTES.clip() + " ";
        return s;
    }
};

TEST_F(Batch, CommitWritesEveryRecordOfTheBatchAndRollbackNone) {
    begin_batch(File::ROSTER);
    ASSERT_EQ(error_code(), 0);
    add(2, "Blue");
    add(3, "Green");
    EXPECT_EQ(error_code(), 0);
    rollback_batch(File::ROSTER);
    EXPECT_EQ(on_disk(), "1:Red/Red ");
    begin_batch(File::ROSTER);
    add(2, "Blue");
    add(3, "Green");
    commit_batch(File::ROSTER);
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(on_disk(), "1:Red/Red 2:Blue/Blue 3:Green/Green ");
}

TEST_F(Batch, AFailedWriteLosesTheWholeBatchAndLaterWritesAreRefusedUntilItEnds) {
    begin_batch(File::ROSTER);
    add(2, "Blue");
    add(1, "Again");  // the record number is taken
    EXPECT_EQ(error_code(), 40);
    // Number 3 is free, so the 5 comes from the failed batch and not from a duplicate.
    add(3, "Green");
    EXPECT_EQ(error_code(), 5);
    commit_batch(File::ROSTER);
    EXPECT_EQ(error_code(), 5);
    // The batch has ended: writes commit one by one again.
    add(4, "Black");
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(on_disk(), "1:Red/Red 4:Black/Black ");
}

TEST_F(Batch, ASecondBatchOnTheSameFileIsRefusedAndAClosedFileHasNone) {
    begin_batch(File::ROSTER);
    begin_batch(File::ROSTER);
    EXPECT_EQ(error_code(), 5);
    // The refused second begin left a batch to end before the file is closed.
    rollback_batch(File::ROSTER);
    close_all();
    begin_batch(File::ROSTER);
    EXPECT_EQ(error_code(), 5);
}

TEST_F(Batch, AProcessKilledBeforeTheCommitLeavesTheFileAsItWas) {
    // Closed before the fork so that the child opens the file itself and shares no open handle
    // with the parent.
    close_all();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        ROSTER().open();
        begin_batch(File::ROSTER);
        for (int n = 2; n < 500; ++n) add(n, "Blue");
        // One check covers all 498 adds, since after a failed write the later ones are refused
        // too.
        char c = error_code() == 0 ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    kill(child, SIGKILL);
    // Waits until the child is gone, so its hold on the file has ended before the reopening.
    waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(on_disk(), "1:Red/Red ");
}

}  // namespace
}  // namespace records::test
