// Backup sets: made when the files changed, at most ten kept, exact and
// sound copies, a failing disk that changes nothing, a kill that leaves no
// half set, and a restore that a kill cannot leave half done.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "records/backup.h"
#include "records/batch.h"
#include "records/error_state.h"
#include "records/fault_injection.h"
#include "records/record_file.h"
#include "tests/records/record_folder.h"

namespace records::test {
namespace {

namespace fs = std::filesystem;
// Must stay in the order of the File values, because the disk fault test fills a vector in this
// order and reads it back by static_cast<int>(f).
constexpr File FILES[] = {File::RRCAT, File::ROSTER, File::SCALES, File::ROADNAME};

// The fixture for backup and restore: it makes the four record files, changes them and looks at
// what is in BACKUP/. The backup setting is cleared before and after each test, so neither the
// caller's environment nor an earlier test can switch automatic sets off.
class Backups : public RecordFolder {
protected:
    void SetUp() override {
        RecordFolder::SetUp();
        unsetenv(BACKUPS_SETTING);
    }
    void TearDown() override {
        unsetenv(BACKUPS_SETTING);
        RecordFolder::TearDown();
    }

    // An ASSERT in a helper leaves just the helper, so a file that does not open is reported here
    // while the calling test goes on.
    static void open_all() {
        for (File f : FILES) {
            file(f).open();
            ASSERT_EQ(error_code(), 0) << file(f).name() << ": " << error_text();
        }
    }
    // The four files with a category-type, a scale, a railroad and n roster
    // records with notes, closed.
    static void make_files(int n = 2) {
        create(RRCAT());
        CAT.CATEGORY = "BOX CAR";
        RRCAT().add();
        create(SCALES());
        SCA.SCALE = "HO";
        SCALES().add();
        create(ROADNAME());
        ROA.ROADNAMES = "SANTA FE";
        ROA.RPTMARK = "ATSF";
        ROADNAME().add();
        create(ROSTER());
        begin_batch(File::ROSTER);
        for (int i = 1; i <= n; ++i) add_car(i);
        commit_batch(File::ROSTER);
        close_all();
    }
    // The values follow from the number, and the expected rows further down rely on that: car 3
    // has record number 3, model number 1003 and the notes "car 3". The roster must be open.
    static void add_car(int number) {
        ROSTER().clear();
        ROS.RECORDNUMBER.units = number;
        ROS.CATEGORY = "BOX CAR";
        ROS.MODSCALE = "HO";
        ROS.MODROAD = "ATSF";
        ROS.MODNUMBER.units = 1000 + number;
        ROS.NOTES = "car " + std::to_string(number);
        ROSTER().add();
        ASSERT_EQ(error_code(), 0) << error_text();
    }
    // Keeps the order of backup_sets, which the tests take to be oldest first: they compare it
    // with the sets in the order made and read the newest from the end.
    static std::vector<std::string> set_names() {
        std::vector<std::string> names;
        for (const BackupSet& s : backup_sets()) names.push_back(s.name);
        return names;
    }
    // A query on a copy in a set.
    static std::vector<std::string> in_set(const std::string& set, const char* name, const std::string& select) {
        return query("BACKUP/" + set + "/" + name, select);
    }
    // Everything left in BACKUP/ beside the sets that count.
    static std::vector<std::string> leftovers() {
        std::vector<std::string> names = set_names(), extra;
        // With an error code given, a missing BACKUP folder yields an empty listing instead of an
        // exception, so there are then no leftovers.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator("BACKUP", ec)) {
            std::string n = e.path().filename().string();
            if (std::find(names.begin(), names.end(), n) == names.end()) extra.push_back(n);
        }
        return extra;
    }
    // The roster as one string to compare, such as "1 1001 car 1;2 1002 car 2;", in order of
    // position. A record without notes needs the coalesce, since joining a NULL would make its
    // whole row NULL.
    static std::string roster_rows(const std::string& path) {
        std::string rows;
        // clang-format off
        for (const std::string& r : query(path, "SELECT RECORDNUMBER || ' ' || MODNUMBER || ' ' || "
                                                "coalesce((SELECT NOTES FROM notes n WHERE n.position = "
                                                "records.position), '') FROM records ORDER BY position"))
            rows += r + ";";
        // clang-format on
        return rows;
    }
};

// Each step acts on the files and sets that the steps before it left, so their order matters.
// Seven steps make a set, which stays below the limit of ten; with more than ten, old sets would
// go and the count of sets would no longer match.
TEST_F(Backups, ASetIsMadeOnlyWhenTheFilesChangedSinceTheNewest) {
    make_files();
    struct Step {
        const char* change;
        std::function<void()> make;
        bool makes_a_set;
    };
    const std::vector<Step> steps = {
        {"first set", [] {}, true},
        {"nothing changed", [] {}, false},
        {"nothing changed again", [] {}, false},
        {"a record added", [] { add_car(3); }, true},
        {"a record changed",
         [] {
             ROSTER().get(1);
             ROS.MODNUMBER.units = 77;
             ROSTER().put();
         },
         true},
        {"a record deleted",
         [] {
             ROSTER().get(1);
             ROSTER().remove();
         },
         true},
        {"another tool deletes",
         [] {
             // The files are closed around the SQL, so the change reaches the database without
             // passing through the record code. A backup must notice it all the same.
             close_all();
             sql("RRCAT.DAT", "DELETE FROM records");
             open_all();
         },
         true},
        {"another tool inserts",
         [] {
             close_all();
             sql("SCALES.DAT", "INSERT INTO records (SCALE) VALUES ('N')");
             open_all();
         },
         true},
        {"another tool changes notes",
         [] {
             close_all();
             sql("ROSTER.DAT", "UPDATE notes SET NOTES = 'new'");
             open_all();
         },
         true},
        {"nothing changed at the end", [] {}, false},
    };
    std::size_t sets = 0;
    for (const Step& step : steps) {
        // Every step opens and closes the files, so the unchanged steps also show that opening and
        // closing alone do not count as a change.
        open_all();
        step.make();
        BackupResult r = make_automatic_backup();
        if (step.makes_a_set) ++sets;
        EXPECT_EQ(r.outcome, step.makes_a_set ? Backup::Made : Backup::Unchanged) << step.change << " " << r.reason;
        EXPECT_EQ(backup_sets().size(), sets) << step.change;
        close_all();
    }
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(Backups, ElevenChangesKeepTheTenNewestSets) {
    make_files();
    std::vector<std::string> made;
    for (int i = 0; i < 11; ++i) {
        open_all();
        add_car(10 + i);
        BackupResult r = make_automatic_backup();
        ASSERT_EQ(r.outcome, Backup::Made) << r.reason;
        made.push_back(r.set);
        close_all();
    }
    // Eleven sets were made, so the first has gone and made[1] is now the oldest.
    EXPECT_EQ(set_names(), std::vector<std::string>(made.begin() + 1, made.end()));
    EXPECT_TRUE(leftovers().empty());
    // The newest holds the last change; the oldest kept the second.
    EXPECT_EQ(in_set(made.back(), "ROSTER.DAT", "SELECT count(*) FROM records")[0], "13");
    // Two cars at the start and one more before each set: the second set holds 2 + 2 = 4 and the
    // eleventh 2 + 11 = 13.
    EXPECT_EQ(in_set(made[1], "ROSTER.DAT", "SELECT count(*) FROM records")[0], "4");
}

TEST_F(Backups, ASetHoldsSoundCopiesOfExactlyTheRecordsOfItsMoment) {
    make_files(50);
    open_all();
    // Writes still in the log are in the copy.
    add_car(51);
    ROSTER().get(2);
    ROSTER().remove();
    close_all();
    // The expected content is read from the closed file just before the set is made, then the
    // files are opened again for the backup.
    const std::string at_the_moment = roster_rows("ROSTER.DAT");
    open_all();
    BackupResult r = make_automatic_backup();
    ASSERT_EQ(r.outcome, Backup::Made) << r.reason;
    // Added after the set, so that the live roster differs from the copy and the two comparisons
    // below cannot both pass by reading the same file.
    add_car(52);
    close_all();

    for (File f : FILES) {
        const std::string name(file(f).name());
        EXPECT_EQ(in_set(r.set, name.c_str(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"}) << name;
    }
    EXPECT_EQ(roster_rows("BACKUP/" + r.set + "/ROSTER.DAT"), at_the_moment);
    EXPECT_NE(roster_rows("ROSTER.DAT"), at_the_moment);
    const BackupSet s = backup_sets().back();
    // 50 cars, plus car 51, less the one removed, and each of them has notes.
    EXPECT_EQ(s.records[static_cast<int>(File::ROSTER)], 50);
    EXPECT_EQ(s.notes, 50);
    EXPECT_EQ(s.records[static_cast<int>(File::RRCAT)], 1);
}

// Every case starts from one good set and a change not yet backed up. As each attempt fails, that
// change is still waiting for the next case, and for the last backup, which works again without a
// fault.
TEST_F(Backups, AFailingDiskMakesNoSetAndLeavesTheRecordFilesAsTheyWere) {
    struct Case {
        const char* fault;
        ::records::testing::FaultPlan plan;
        const char* reason;
    };
    // The plans whose last flag is true are expected to be reported as a full disk, the others as
    // a disk error.
    const Case cases[] = {
        {"full disk", {::records::testing::FaultOn::Write, 0, 1000000, true}, "DISK FULL"},
        {"full disk later in the set", {::records::testing::FaultOn::Write, 40, 1000000, true}, "DISK FULL"},
        {"write error", {::records::testing::FaultOn::Write, 0, 1000000, false}, "DISK ERROR"},
        {"sync error", {::records::testing::FaultOn::Sync, 0, 1000000, false}, "DISK ERROR"},
    };
    make_files(200);
    open_all();
    ASSERT_EQ(make_automatic_backup().outcome, Backup::Made);
    add_car(300);
    close_all();
    for (const Case& c : cases) {
        open_all();
        std::vector<std::string> before;
        // Taken after the opening, so that bytes changed by opening the files are not blamed on
        // the failed backup.
        for (File f : FILES) before.push_back(bytes_of(file(f).name()));
        ::records::testing::arm_disk_fault(c.plan);
        BackupResult r = make_automatic_backup();
        const int injected = ::records::testing::disk_faults_injected();
        ::records::testing::disarm_disk_fault();
        // Guards the test itself: a plan that never struck would say nothing about failures.
        EXPECT_GT(injected, 0) << c.fault;
        EXPECT_EQ(r.outcome, Backup::Failed) << c.fault;
        EXPECT_EQ(r.reason, c.reason) << c.fault;
        for (File f : FILES) EXPECT_EQ(bytes_of(file(f).name()), before[static_cast<int>(f)]) << c.fault;
        // The one set from before the faults is still there, and the failed one left nothing
        // beside it.
        EXPECT_EQ(backup_sets().size(), 1u) << c.fault;
        EXPECT_TRUE(leftovers().empty()) << c.fault;
        // The files go on working.
        ROSTER().get(1);
        EXPECT_EQ(error_code(), 0) << c.fault;
        close_all();
    }
    open_all();
    EXPECT_EQ(make_automatic_backup().outcome, Backup::Made);
}

TEST_F(Backups, TheSettingOffOrFilesWithoutRecordsMakeNoSet) {
    make_files();
    setenv(BACKUPS_SETTING, "0", 1);
    open_all();
    EXPECT_EQ(make_automatic_backup().outcome, Backup::Off);
    EXPECT_FALSE(fs::exists("BACKUP"));
    // Only "0" turns them off; a set by hand is made anyway.
    EXPECT_EQ(make_backup_now().outcome, Backup::Made);
    setenv(BACKUPS_SETTING, "1", 1);
    // A change is needed here, or the automatic backup would answer Unchanged after the set just
    // made by hand.
    add_car(5);
    EXPECT_EQ(make_automatic_backup().outcome, Backup::Made);
    close_all();

    // New files without records in place of the old ones: now even a backup by hand is refused,
    // and the two sets made above stay.
    for (File f : FILES) fs::remove(file(f).name());
    for (File f : FILES) create(file(f));
    EXPECT_EQ(make_automatic_backup().outcome, Backup::Empty);
    EXPECT_EQ(make_backup_now().outcome, Backup::Empty);
    EXPECT_EQ(backup_sets().size(), 2u);
}

TEST_F(Backups, AboveTheLimitNoSetIsMadeByItselfButOneByHandIs) {
    make_files();
    // A roster of the limit and more, as the file system counts it (the
    // pages past the database's own end are never read).
    fs::resize_file("ROSTER.DAT", static_cast<std::uintmax_t>(AUTOMATIC_LIMIT) + 4096);
    open_all();
    // The size alone refuses the automatic set, before the BACKUP folder is made. The set by hand
    // still holds just the two real records.
    EXPECT_EQ(make_automatic_backup().outcome, Backup::TooLarge);
    EXPECT_FALSE(fs::exists("BACKUP"));
    BackupResult r = make_backup_now();
    ASSERT_EQ(r.outcome, Backup::Made) << r.reason;
    EXPECT_EQ(in_set(r.set, "ROSTER.DAT", "SELECT count(*) FROM records")[0], "2");
}

// Microseconds that body takes.
template <typename Body>
int time_of(Body body) {
    auto start = std::chrono::steady_clock::now();
    body();
    // At least 1, because callers take a random number modulo this time and a 0 would divide by
    // zero.
    return std::max(
        1,
        static_cast<int>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count()));
}

// Runs body in a child process, which is killed after `after` microseconds
// (or ends by itself); answers whether the kill came first.
template <typename Body>
bool killed_in(Body body, int after) {
    pid_t child = fork();
    if (child == 0) {
        body();
        // _exit ends the child at once, without the exit handlers and static destructors it
        // inherited from the test program.
        _exit(0);
    }
    usleep(static_cast<useconds_t>(after));
    // A child that has already ended keeps its process id until waitpid, so the signal cannot hit
    // another process. Its status then shows a normal exit and the answer is false.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// Kills a child that makes one set after another, at random moments, and checks after each kill
// that the sets listed are complete and the record files unchanged.
TEST_F(Backups, AKillWhileASetIsWrittenLeavesNoHalfSetAndSoundFiles) {
    make_files(1000);
    const std::string rows = roster_rows("ROSTER.DAT");
    // The time of one opening, backup and closing gives the scale for the kills: the delays run
    // from 0 to just under twice that, so that they fall in different phases of the work.
    const int lasts = time_of([] {
        open_all();
        make_backup_now();
        close_all();
    });
    std::mt19937 random(7);
    int kills = 0, cut_off = 0;
    for (int round = 0; round < 12; ++round) {
        kills += killed_in(
            [] {
                open_all();
                for (;;) make_backup_now();
            },
            static_cast<int>(random() % static_cast<unsigned>(2 * lasts)));
        // A set that was cut off may lie in BACKUP/ but must not be listed. Those listed must pass
        // the integrity check and hold all 1000 cars.
        for (const BackupSet& s : backup_sets()) {
            for (File f : FILES) {
                const std::string name(file(f).name());
                ASSERT_EQ(in_set(s.name, name.c_str(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"})
                    << s.name << " " << name;
            }
            ASSERT_EQ(s.records[static_cast<int>(File::ROSTER)], 1000) << s.name;
        }
        ASSERT_LE(backup_sets().size(), static_cast<std::size_t>(KEPT_SETS));
        cut_off += !leftovers().empty();
        // The killed child never closed its files, so they must open again and still hold the same
        // rows.
        open_all();
        close_all();
        ASSERT_EQ(roster_rows("ROSTER.DAT"), rows);
    }
    EXPECT_GE(kills, 8);
    EXPECT_GE(cut_off, 3);  // kills that came while a set was being written
    // The next set clears what the kills left.
    open_all();
    EXPECT_EQ(make_backup_now().outcome, Backup::Made);
    // The message is evaluated only when the check fails, so [0] is never read from an empty list.
    EXPECT_TRUE(leftovers().empty()) << leftovers()[0];
}

// After the set is made the roster has a record removed, one added and one changed, and the scales
// get a row by SQL. The restore must undo all four and keep the state with those changes as
// another set, named by r.before.
TEST_F(Backups, RestorePutsTheSetBackAndKeepsTheFilesOfBeforeAsASet) {
    make_files(3);
    open_all();
    const std::string set = make_automatic_backup().set;
    ROSTER().get(1);
    ROSTER().remove();
    add_car(4);
    ROSTER().get(2);
    ROS.NOTES = "changed";
    ROSTER().put();
    close_all();
    sql("SCALES.DAT", "INSERT INTO records (SCALE) VALUES ('N')");
    const std::string changed = roster_rows("ROSTER.DAT");

    RestoreResult r = restore_backup_set(set);
    ASSERT_EQ(r.outcome, Restore::Done) << r.reason;
    // No log of the files of before is left to be replayed into the new ones.
    for (File f : FILES) {
        EXPECT_FALSE(fs::exists(std::string(file(f).name()) + ".restore"));
        EXPECT_FALSE(fs::exists(std::string(file(f).name()) + "-wal"));
    }
    EXPECT_FALSE(fs::exists("BACKUP/RESTORING"));
    // Compared with the set and also with fixed text, so a copy damaged in the same way on both
    // sides would still show.
    EXPECT_EQ(roster_rows("ROSTER.DAT"), roster_rows("BACKUP/" + set + "/ROSTER.DAT"));
    EXPECT_EQ(roster_rows("ROSTER.DAT"), "1 1001 car 1;2 1002 car 2;3 1003 car 3;");
    EXPECT_EQ(roster_rows("BACKUP/" + r.before + "/ROSTER.DAT"), changed);
    // Just HO is left: the row added by SQL is undone like the changes made through the record
    // code.
    EXPECT_EQ(query("SCALES.DAT", "SELECT count(*) FROM records")[0], "1");
    // They open as any file does, and the roster's keys find its records.
    open_all();
    ROS.RECORDNUMBER.units = 3;
    ROSTER().get(ROS_AUTONUMBER);
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(ROS.NOTES.clip(), "car 3");
    close_all();

    EXPECT_EQ(restore_backup_set("no such set").outcome, Restore::NoSuchSet);
    // A path that leads out of BACKUP/ gets the same answer as an unknown name.
    EXPECT_EQ(restore_backup_set("../" + set).outcome, Restore::NoSuchSet);
}

TEST_F(Backups, RestoreThroughALinkPutsTheFileAtItsTargetAndKeepsTheLink) {
    make_files(2);
    fs::create_directory("elsewhere");
    // The roster moves to another folder while closed, and a relative link takes its place under
    // the old name.
    fs::rename("ROSTER.DAT", "elsewhere/ROSTER.DAT");
    fs::create_symlink("elsewhere/ROSTER.DAT", "ROSTER.DAT");
    open_all();
    const std::string set = make_automatic_backup().set;
    add_car(3);
    close_all();

    RestoreResult r = restore_backup_set(set);
    ASSERT_EQ(r.outcome, Restore::Done) << r.reason;
    // A rename onto ROSTER.DAT would replace the link by a plain file, so the link, its target and
    // the content behind it are each checked.
    EXPECT_TRUE(fs::is_symlink("ROSTER.DAT"));
    EXPECT_EQ(fs::read_symlink("ROSTER.DAT"), "elsewhere/ROSTER.DAT");
    EXPECT_FALSE(fs::exists("elsewhere/ROSTER.DAT.restore"));
    EXPECT_EQ(roster_rows("elsewhere/ROSTER.DAT"), "1 1001 car 1;2 1002 car 2;");
    EXPECT_EQ(roster_rows("BACKUP/" + r.before + "/ROSTER.DAT"), "1 1001 car 1;2 1002 car 2;3 1003 car 3;");
}

TEST_F(Backups, RestoreIsRefusedWhileAnotherProcessHoldsTheFiles) {
    make_files();
    open_all();
    const std::string set = make_automatic_backup().set;
    add_car(9);
    close_all();
    const std::string rows = roster_rows("ROSTER.DAT");
    // Two pipes fix the order: the child reports on ready once it holds the files, then waits on
    // done until the restore has been tried. Without them the restore could run before the child
    // opens the files or after it ends.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    if (child == 0) {
        open_all();
        ROSTER().get(1);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    RestoreResult r = restore_backup_set(set);
    (void)!write(done[1], &c, 1);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(r.outcome, Restore::InUse);
    EXPECT_EQ(roster_rows("ROSTER.DAT"), rows);
    // A refused restore does not save the files of before either, so there is still one set.
    EXPECT_EQ(backup_sets().size(), 1u);
    // Nor while this process holds them.
    open_all();
    EXPECT_EQ(restore_backup_set(set).outcome, Restore::InUse);
}

// Restores are killed at random moments, each followed by an opening. In both sets the number of
// cars equals the number of category-types, so unequal counts would mean files from two different
// sets side by side.
TEST_F(Backups, ARestoreKilledAtAnyMomentLeavesOneSetWholeAfterTheNextOpening) {
    // Set A: one roster record and one category-type; set B: two of each.
    make_files(1);
    open_all();
    const std::string a = make_automatic_backup().set;
    add_car(2);
    CAT.CATEGORY = "TANK CAR";
    RRCAT().add();
    const std::string b = make_automatic_backup().set;
    close_all();
    // Times one whole restore, which also leaves the files as in set A for the first round.
    const int lasts = time_of([&] { restore_backup_set(a); });
    std::mt19937 random(11);
    int kills = 0, finished = 0;
    (void)a;
    (void)b;
    for (int round = 0; round < 30; ++round) {
        // The newest set whose files differ from the files as they are.
        const std::string now = query("RRCAT.DAT", "SELECT count(*) FROM records")[0];
        // Chosen by content and not by the names a and b, because a restore can add a set of the
        // files of before and old sets are dropped beyond ten. The last match wins, which is the
        // newest.
        std::string to;
        for (const BackupSet& s : backup_sets())
            if (std::to_string(s.records[static_cast<int>(File::RRCAT)]) != now) to = s.name;
        ASSERT_FALSE(to.empty());
        kills += killed_in([&] { restore_backup_set(to); }, static_cast<int>(random() % static_cast<unsigned>(lasts)));
        // The note is still there when the kill came between the commit and the end of the
        // restore; the next opening has to finish those.
        finished += fs::exists("BACKUP/RESTORING");
        open_all();  // finishes a restore cut off after its commit
        close_all();
        const std::string cats = query("RRCAT.DAT", "SELECT count(*) FROM records")[0];
        const std::string cars = query("ROSTER.DAT", "SELECT count(*) FROM records")[0];
        // One car with two category-types, or the reverse, would be a half-done restore.
        ASSERT_EQ(cats, cars) << "round " << round;
        ASSERT_EQ(query("ROSTER.DAT", "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        ASSERT_FALSE(fs::exists("BACKUP/RESTORING"));
    }
    EXPECT_GE(kills, 5);
    // Reported but not checked, since the number of kills that fall in that short span depends on
    // the timing.
    RecordProperty("finished_by_opening", finished);
}

// Builds by hand the state after a restore's commit, with an old log still beside the files, and
// lets an opening finish the work.
TEST_F(Backups, AnOpeningFinishesARestoreCutOffAfterItsCommitAndNeverReplaysTheOldLog) {
    make_files(2);
    open_all();
    const std::string set = make_automatic_backup().set;
    add_car(3);
    close_all();
    // The state a kill leaves right after the commit: a log of the files of
    // before, the copies beside the files and the note.
    pid_t child = fork();
    if (child == 0) {  // a run that ends without closing: its log keeps car 4
        open_all();
        add_car(4);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    // Without a log that holds something, the test could not show that it is not replayed.
    ASSERT_GT(fs::file_size("ROSTER.DAT-wal"), 0u);
    for (File f : FILES) {
        const std::string name(file(f).name());
        // The note below says to remove the scales, so there is no copy of them to put in place.
        if (f != File::SCALES) fs::copy_file("BACKUP/" + set + "/" + name, name + ".restore");
    }
    write_file("BACKUP/RESTORING", "put RRCAT.DAT\nput ROSTER.DAT\nremove SCALES.DAT\nput ROADNAME.DAT\n");
    // Its copy is gone although the note still lists it, so the opening must accept a put that has
    // already been done.
    fs::rename("RRCAT.DAT.restore", "RRCAT.DAT");  // one file was in place already

    // Opening the roster alone has to finish the restore for all four files.
    ROSTER().open();
    ASSERT_EQ(error_code(), 0) << error_text();
    close_all();
    EXPECT_FALSE(fs::exists("BACKUP/RESTORING"));
    EXPECT_FALSE(fs::exists("SCALES.DAT"));
    for (File f : FILES) EXPECT_FALSE(fs::exists(std::string(file(f).name()) + ".restore"));
    // Car 3 was in the files of before and car 4 in their log; neither may come back.
    EXPECT_EQ(roster_rows("ROSTER.DAT"), "1 1001 car 1;2 1002 car 2;");
}

}  // namespace
}  // namespace records::test
