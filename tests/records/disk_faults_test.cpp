// Disk faults during reads and writes: the fault reaches the device-error
// hook before the operation reports; Retry does the operation again, Fail
// reports ACCESS DENIED. Whatever the answer and wherever the fault falls,
// the file opens afterwards and holds exactly the writes that succeeded.
#include <functional>

#include "record_folder.h"

namespace records::test {
namespace {

using testing::FaultOn;
using testing::FaultPlan;

// Each test starts from a roster of three "old" records and a hook that logs the faults it is
// given and answers them from a script. Tests set `answers` and clear `faults` before they arm a
// plan, since both carry over from one round of a loop to the next.
class DiskFaults : public RecordFolder {
protected:
    void SetUp() override {
        RecordFolder::SetUp();
        create(ROSTER());
        for (int i = 1; i <= 3; ++i) write_record(i, "old", [] { ROSTER().add(); });
        set_disk_fault_hook([this](const DiskFault& f) {
            faults.push_back(f);
            // An unscripted fault is answered Fail, so a test that scripts one Retry cannot go on
            // retrying without end.
            FaultAnswer a = answers.empty() ? FaultAnswer::Fail : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return a;
        });
    }
    // Fills the record buffer from `paint` and then runs `op` on it. The notes are derived from
    // the paint, which lets reopened() tell whether a record and its notes come from the same
    // write.
    static void write_record(int number, const std::string& paint, const std::function<void()>& op) {
        if (op) {
            ROSTER().clear();
            ROS.RECORDNUMBER.units = number;
            ROS.MODPAINT = paint;
            ROS.NOTES = "notes of " + paint;
            op();
        }
    }
    // The roster after closing and opening again: "number:paint" in number order.
    static std::string reopened() {
        // The file closes while a plan not yet used up is still armed; the opening and reading
        // below then meet no faults.
        close_all();
        testing::disarm_disk_fault();
        ROSTER().open();
        EXPECT_EQ(error_code(), 0) << error_text();
        std::string s;
        ROSTER().set(ROS_AUTONUMBER);
        while (!ROSTER().eof()) {
            ROSTER().next();
            // A put that stored only the record or only its notes would show here as a mismatch.
            EXPECT_EQ(ROS.NOTES.clip(), "notes of " + ROS.MODPAINT.clip());
            s += std::to_string(ROS.RECORDNUMBER.units) + ":" + ROS.MODPAINT.clip() + " ";
        }
        return s;
    }
    std::vector<DiskFault> faults;
    std::vector<FaultAnswer> answers;
};

// `run` is called with the fault already armed, so whatever it does on the disk falls under the
// plan.
struct WriteOp {
    const char* what;
    std::function<void()> run;
    const char* after;  // the roster once the operation has been done
};

const char* const untouched = "1:old 2:old 3:old ";

std::vector<WriteOp> write_ops() {
    return {
        {"add",
         [] {
             ROSTER().clear();
             ROS.RECORDNUMBER.units = 4;
             ROS.MODPAINT = "new";
             ROS.NOTES = "notes of new";
             ROSTER().add();
         },
         "1:old 2:old 3:old 4:new "},
        {"put",
         [] {
             // This read comes after arming, but the plans in fault_kinds wait for a write or a
             // sync, so the fault is left for the put.
             ROSTER().get(2);
             ROS.MODPAINT = "new";
             ROS.NOTES = "notes of new";
             ROSTER().put();
         },
         "1:old 2:new 3:old "},
        {"delete",
         [] {
             ROSTER().get(2);
             ROSTER().remove();
         },
         "1:old 3:old "},
    };
}

struct Fault {
    const char* what;
    FaultPlan plan;
};
// The second member is how many calls pass before the fault, so 0 strikes the first one. Only the
// disk-full plan sets the last member.
const Fault fault_kinds[] = {
    {"write error", {FaultOn::Write, 0, 1, false}},
    {"disk full", {FaultOn::Write, 0, 1, true}},
    {"sync error", {FaultOn::Sync, 0, 1, false}},
};

TEST_F(DiskFaults, RetryDoesTheWriteOnce) {
    for (const Fault& f : fault_kinds) {
        for (const WriteOp& op : write_ops()) {
            SCOPED_TRACE(std::string(f.what) + " during " + op.what);
            faults.clear();
            answers = {FaultAnswer::Retry};
            testing::arm_disk_fault(f.plan);
            op.run();
            EXPECT_EQ(error_code(), 0) << error_text();
            // Asserted, not expected, because the next lines index the first fault.
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_TRUE(faults[0].writing);
            // All three kinds of write fault reach the hook as the same general failure; a read
            // fault comes as a CRC error.
            EXPECT_EQ(faults[0].kind, DiskFaultKind::GeneralFailure);
            EXPECT_EQ(reopened(), op.after);
            close_all();
            // The retried operation has changed the roster, so the next round needs a new one.
            // reopened() leaves the file open, which is why it is closed before it is deleted.
            std::filesystem::remove("ROSTER.DAT");
            SetUp();
        }
    }
}

// The rounds share one file: as each write fails, the roster is still `untouched` when the next
// begins.
TEST_F(DiskFaults, FailReportsAccessDeniedAndWritesNothing) {
    for (const Fault& f : fault_kinds) {
        for (const WriteOp& op : write_ops()) {
            SCOPED_TRACE(std::string(f.what) + " during " + op.what);
            faults.clear();
            answers = {FaultAnswer::Fail};
            testing::arm_disk_fault(f.plan);
            op.run();
            EXPECT_EQ(error_code(), 5);
            EXPECT_EQ(error_text(), "ACCESS DENIED");
            EXPECT_EQ(faults.size(), 1u);
            testing::disarm_disk_fault();
            // The file is usable at once, and holds nothing of the failed write.
            ROSTER().get(1);
            EXPECT_EQ(error_code(), 0);
            EXPECT_EQ(reopened(), untouched);
        }
    }
}

// Moves the fault one call later each round until the add finishes without meeting it. If an add
// made five writes, rounds 0 to 4 would be struck and round 5 would end the loop. No answers are
// scripted, so the hook says Fail.
TEST_F(DiskFaults, AFaultAtAnyWriteOfAnAddLeavesAllOrNothing) {
    for (FaultOn on : {FaultOn::Write, FaultOn::Sync}) {
        for (int after = 0;; ++after) {
            SCOPED_TRACE("fault at call " + std::to_string(after));
            close_all();
            std::filesystem::remove("ROSTER.DAT");
            SetUp();
            testing::arm_disk_fault({on, after, 1, false});
            write_record(4, "new", [] { ROSTER().add(); });
            // Both values are taken before reopened(), which opens the file again and disarms the
            // plan.
            int code = error_code();
            bool injected = testing::disk_faults_injected() > 0;
            // What the file must hold follows from the code the add reported, not from whether a
            // fault was injected.
            EXPECT_EQ(reopened(), code == 0 ? "1:old 2:old 3:old 4:new " : untouched);
            if (!injected) break;
            // Stops the loop if the fault never ceases to be reached.
            ASSERT_LT(after, 100);
        }
    }
}

TEST_F(DiskFaults, ReadFaultsReachTheHookToo) {
    // Enough records that reading the middle of the key needs the disk.
    create(RRCAT());
    close_all();
    sql("RRCAT.DAT",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
        "INSERT INTO records SELECT i, 'Category ' || (99999 + i), x'', i FROM n");
    RRCAT().build_keys();
    close_all();
    // Opened afresh, so that the reads below do not start from what building the keys left in
    // memory.
    RRCAT().open();
    ASSERT_EQ(error_code(), 0);
    for (FaultAnswer answer : {FaultAnswer::Retry, FaultAnswer::Fail}) {
        SCOPED_TRACE(answer == FaultAnswer::Retry ? "retry" : "fail");
        faults.clear();
        answers = {answer};
        testing::arm_disk_fault({FaultOn::Read, 0, 1, false});
        // Set by value and position reads nothing: the fault comes in next.
        bool retry = answer == FaultAnswer::Retry;
        // Record i holds "Category " and 99999 + i, so "Category 100300" is record 301 and
        // "Category 100200" is record 201. Each answer gets its own place in the key, far from the
        // other, so the second read needs the disk again.
        CAT.CATEGORY = retry ? "Category 100300" : "Category 100200";
        RRCAT().set_by_value(CAT_RRCATEGORY, retry ? 301 : 201);
        ASSERT_EQ(error_code(), 0);
        RRCAT().next();
        testing::disarm_disk_fault();
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_FALSE(faults[0].writing);
        EXPECT_EQ(faults[0].kind, DiskFaultKind::CrcError);
        if (answer == FaultAnswer::Retry) {
            EXPECT_EQ(error_code(), 0);
            EXPECT_EQ(CAT.CATEGORY.clip(), "Category 100300");
        } else {
            EXPECT_EQ(error_code(), 5);
            // After the failed read no record is current.
            EXPECT_EQ(RRCAT().position(), 0);
            RRCAT().next();  // the disk is back: the read works again, from where it was
            EXPECT_EQ(error_code(), 0);
            EXPECT_EQ(CAT.CATEGORY.clip(), "Category 100200");
        }
    }
}

// With no hook to ask, the outcome is the same as for the answer Fail.
TEST_F(DiskFaults, WithoutAHookAFaultFails) {
    set_disk_fault_hook(nullptr);
    testing::arm_disk_fault({FaultOn::Write, 0, 1, false});
    write_record(4, "new", [] { ROSTER().add(); });
    EXPECT_EQ(error_code(), 5);
    EXPECT_EQ(reopened(), untouched);
}

}  // namespace
}  // namespace records::test
