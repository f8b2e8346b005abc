// Opening real files on disk: each refusal has its own error, a file that is
// not ours is never changed (not by open, create or build keys), missing or
// stale keys are rebuilt, and a second copy of the program is locked out.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <functional>

#include "record_folder.h"

namespace records::test {
namespace {

// Tests make a good roster, alter the closed file with SQL or raw bytes, and then look at what
// open, create and build_keys report and at what is left on disk.
class OpenErrors : public RecordFolder {
protected:
    // A roster of three records, closed, with no log beside it.
    void make_roster() {
        create(ROSTER());
        for (int i = 1; i <= 3; ++i) {
            ROSTER().clear();
            ROS.RECORDNUMBER.units = i;
            // Road order thus differs from number order: ATSF1 ATSF3 UP2, where the two ATSF
            // records have equal keys and stand by position.
            ROS.MODROAD = i == 2 ? "UP" : "ATSF";
            ROS.NOTES = "notes " + std::to_string(i);
            ROSTER().add();
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_EQ(error_code(), 0);
        }
        close_all();
        // With no log, the main file holds everything, so comparing or overwriting its bytes
        // covers the whole roster.
        ASSERT_FALSE(std::filesystem::exists("ROSTER.DAT-wal"));
    }
    // Overwrites the first page of a table or index with bytes no page has.
    static void damage(const std::string& object) { damage("ROSTER.DAT", object); }
    // The file must be closed and the object must exist, as its root page is looked up by name
    // first.
    static void damage(const std::string& path, const std::string& object) {
        int page = std::stoi(query(path, "PRAGMA page_size")[0]);
        int root = std::stoi(query(path, "SELECT rootpage FROM sqlite_master WHERE name = '" + object + "'")[0]);
        // Opened for both reading and writing, because a stream opened for writing alone would
        // empty the file.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite counts pages from 1: with pages of 4096 bytes, root page 3 starts at byte 8192.
        f.seekp(static_cast<std::streamoff>(root - 1) * page);
        std::string junk(static_cast<std::size_t>(page), '\xA5');
        f.write(junk.data(), page);
    }
    static std::vector<std::string> folder() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename());
        // Directory iteration has no set order, so the names are sorted to be comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Reads the open roster through its road key, giving road and record number together, such as
    // "ATSF1 ATSF3 UP2 ".
    static std::string roads() {
        std::string s;
        ROSTER().set(ROS_MODROADNAME);
        while (!ROSTER().eof()) {
            ROSTER().next();
            s += ROS.MODROAD.clip() + std::to_string(ROS.RECORDNUMBER.units) + " ";
        }
        return s;
    }
};

TEST_F(OpenErrors, AMissingFileIsNotFound) {
    ROSTER().open();
    EXPECT_EQ(error_code(), 2);
    EXPECT_EQ(error_text(), "FILE NOT FOUND");
    // A failed open must not leave an empty file behind, as a plain SQLite open could.
    EXPECT_TRUE(folder().empty());
    ROSTER().create();
    EXPECT_EQ(error_code(), 0);
    // An empty result without another open shows that create leaves the new file open and without
    // records.
    EXPECT_EQ(roads(), "");
}

// `make` puts the file in place itself; the loop has removed the one from the case before.
struct Foreign {
    const char* what;
    std::function<void()> make;
};

TEST_F(OpenErrors, AFileThatIsNotOursIsRefusedAndLeftAsItWas) {
    const Foreign cases[] = {
        {"a text file", [] { write_file("ROSTER.DAT", "not a database at all\n"); }},
        {"an empty file", [] { write_file("ROSTER.DAT", ""); }},
        {"another program's database",
         [] { sql("ROSTER.DAT", "CREATE TABLE records (x); INSERT INTO records VALUES (1)"); }},
        {"a later layout version",
         [this] {
             make_roster();
             // This layout is number 2, so 3 is one the program does not know.
             sql("ROSTER.DAT", "PRAGMA user_version = 3");
         }},
        {"the previous version's number over this layout",
         [this] {
             make_roster();
             // Number 1 alone would call for an upgrade, but the layout inside is not the previous
             // one, so the file is refused and not converted.
             sql("ROSTER.DAT", "PRAGMA user_version = 1");
         }},
        {"a field of another width",
         [this] {
             make_roster();
             // Only the description of the field changes; the records stay as they were. A
             // difference in the layout table is enough for a refusal.
             sql("ROSTER.DAT", "UPDATE layout SET width = 21 WHERE name = 'PROMFGR'");
         }},
        {"one key more",
         [this] {
             make_roster();
             sql("ROSTER.DAT", "INSERT INTO layout VALUES (99, 'key', 'EXTRA', 'key', 4, 0, 'MODSCALE', 1, 1)");
         }},
        {"no notes in the layout",
         [this] {
             make_roster();
             sql("ROSTER.DAT", "DELETE FROM layout WHERE kind = 'notes'");
         }},
        {"a column missing",
         [this] {
             make_roster();
             sql("ROSTER.DAT", "ALTER TABLE records DROP COLUMN LOCATION");
         }},
        {"no layout table",
         [this] {
             make_roster();
             sql("ROSTER.DAT", "DROP TABLE layout");
         }},
    };
    for (const Foreign& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("ROSTER.DAT");
        c.make();
        // Taken after the case has been set up, so that any later difference comes from the calls
        // under test.
        std::string before = bytes_of("ROSTER.DAT");
        std::vector<std::string> files = folder();
        ROSTER().open();
        EXPECT_EQ(error_code(), 47);
        EXPECT_EQ(error_text(), "INVALID RECORD DECLARATION");
        // Create must not put a new roster over a file it does not recognise.
        ROSTER().create();
        EXPECT_EQ(error_code(), 47);
        ROSTER().build_keys();
        EXPECT_EQ(error_code(), 47);
        ROSTER().next();
        // 33 here shows that none of the three refused calls left the file open.
        EXPECT_EQ(error_code(), 33);
        close_all();
        EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
        // Catches a log or a working copy left beside the file.
        EXPECT_EQ(folder(), files);
    }
}

// Here the keys have the expected names but one property differs: duplicates, case or components.
// That is reported as 42, while an extra key in the layout is 47.
TEST_F(OpenErrors, AKeyDeclaredOtherwiseIsRefusedAndLeftAsItWas) {
    const char* changes[] = {
        "UPDATE layout SET duplicates = 1 WHERE name = 'AUTONUMBER'",
        "UPDATE layout SET upper_case = 0 WHERE name = 'STANDARD'",
        "UPDATE layout SET components = 'MODROAD,MODNUMBER' WHERE name = 'MODROADNAME'",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        std::filesystem::remove("ROSTER.DAT");
        make_roster();
        sql("ROSTER.DAT", change);
        std::string before = bytes_of("ROSTER.DAT");
        ROSTER().open();
        EXPECT_EQ(error_code(), 42);
        EXPECT_EQ(error_text(), "INVALID KEY DECLARATION");
        ROSTER().create();
        EXPECT_EQ(error_code(), 42);
        ROSTER().build_keys();
        EXPECT_EQ(error_code(), 42);
        close_all();
        EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
    }
}

TEST_F(OpenErrors, AMissingKeyIsRebuiltByBuildKeys) {
    // The second and third changes leave an index of the right name, one without position_copy and
    // one that skips the record at position 1. A check by name alone would accept both.
    const char* changes[] = {
        "DROP INDEX MODROADNAME",
        "DROP INDEX MODROADNAME; CREATE INDEX MODROADNAME ON records (key_MODROADNAME)",
        "DROP INDEX MODROADNAME; CREATE INDEX MODROADNAME ON records (key_MODROADNAME, position_copy) "
        "WHERE position > 1",
        // What keeps the keys right when other tools write.
        "DROP TRIGGER records_changed",
        "DROP INDEX keys_to_make",
        "DROP TABLE state",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        std::filesystem::remove("ROSTER.DAT");
        make_roster();
        sql("ROSTER.DAT", change);
        ROSTER().open();
        EXPECT_EQ(error_code(), 46);
        EXPECT_EQ(error_text(), "KEY FILE MUST BE REBUILT");
        // Works although the open before it was refused, and leaves the roster open for roads().
        ROSTER().build_keys();
        EXPECT_EQ(error_code(), 0);
        EXPECT_EQ(roads(), "ATSF1 ATSF3 UP2 ");  // open after the build
        close_all();
        // Opening again shows that the repair is in the file, not just in memory.
        ROSTER().open();
        EXPECT_EQ(error_code(), 0);
    }
}

TEST_F(OpenErrors, BuildKeysMakesKeysFromTheFieldsAsTheyStand) {
    make_roster();
    // Fields changed by a standard tool: the stored key values are stale.
    sql("ROSTER.DAT", "UPDATE records SET MODROAD = 'BN' WHERE RECORDNUMBER = 3");
    // Called on a closed file, with no open first.
    ROSTER().build_keys();
    ASSERT_EQ(error_code(), 0);
    EXPECT_EQ(roads(), "ATSF1 BN3 UP2 ");
    // The old keys would also give ATSF1 BN3 UP2, so finding record 3 by its new road is the
    // stricter check. Lower case is used because the key ignores case.
    ROS.MODROAD = "bn";
    // A get by key compares every component, and the buffer still holds the last record read.
    // These are the values make_roster left in the fields it did not set.
    ROS.MODNUMBER.units = 0;
    ROS.CATEGORY = "";
    ROS.MODSCALE = "";
    ROSTER().get(ROS_MODROADNAME);
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(ROS.RECORDNUMBER.units, 3);
}

TEST_F(OpenErrors, BuildKeysRefusesRecordNumbersThatRepeat) {
    make_roster();
    // The numbers become 1, 2, 1, which the record number key does not allow.
    sql("ROSTER.DAT", "UPDATE records SET RECORDNUMBER = 1 WHERE RECORDNUMBER = 3");
    ROSTER().build_keys();
    EXPECT_EQ(error_code(), 40);
}

// Missing notes give 73; notes that are there but cannot be used give 60.
TEST_F(OpenErrors, MissingOrDamagedNotes) {
    struct Case {
        const char* what;
        std::function<void()> change;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"notes table gone", [] { sql("ROSTER.DAT", "DROP TABLE notes"); }, 73, "MEMO FILE NOT FOUND"},
        {"notes table of other columns",
         [] { sql("ROSTER.DAT", "DROP TABLE notes; CREATE TABLE notes (position INTEGER PRIMARY KEY, memo TEXT)"); },
         60, "INVALID MEMO FILE"},
        {"notes page damaged", [] { damage("notes"); }, 60, "INVALID MEMO FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("ROSTER.DAT");
        make_roster();
        c.change();
        ROSTER().open();
        EXPECT_EQ(error_code(), c.code);
        EXPECT_EQ(error_text(), c.text);
        ROSTER().build_keys();
        // Keys can be made again from the records, but notes cannot, so building the keys ends
        // with the same error as opening.
        EXPECT_EQ(error_code(), c.code);
        close_all();
    }
}

TEST_F(OpenErrors, ADamagedKeyIsAnInvalidKeyFileUntilRebuilt) {
    make_roster();
    damage("MODELINFO");
    ROSTER().open();
    // A damaged index is 38, unlike a missing or wrongly built one, which is 46. Building the keys
    // mends both.
    EXPECT_EQ(error_code(), 38);
    EXPECT_EQ(error_text(), "INVALID KEY FILE");
    ROSTER().build_keys();
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(roads(), "ATSF1 ATSF3 UP2 ");
    ROS.RECORDNUMBER.units = 2;
    ROSTER().get(ROS_AUTONUMBER);
    // The notes have to come through the rebuild along with the records.
    EXPECT_EQ(ROS.NOTES.clip(), "notes 2");
    close_all();
    // The rebuild leaves neither a log nor a working copy behind.
    EXPECT_EQ(folder(), std::vector<std::string>{"ROSTER.DAT"});
    ROSTER().open();
    EXPECT_EQ(error_code(), 0);
}

// A record file's name may be a symbolic link: the file is opened, made and
// rebuilt where the link points, and the link itself is never replaced.
TEST_F(OpenErrors, ALinkLeadsToItsFileAndIsNeverReplaced) {
    // Compares the link's own text. A rebuild that renamed its new file over the name ROSTER.DAT
    // would turn the link into an ordinary file.
    const auto link_kept = [](const std::string& target) {
        EXPECT_TRUE(std::filesystem::is_symlink("ROSTER.DAT"));
        EXPECT_EQ(std::filesystem::read_symlink("ROSTER.DAT"), target);
    };
    // A link to a file not made yet, in a folder that is there: made there.
    std::filesystem::create_directory("elsewhere");
    std::filesystem::create_symlink("elsewhere/ROSTER.DAT", "ROSTER.DAT");
    ROSTER().open();
    // A link whose target does not exist counts as a missing file.
    EXPECT_EQ(error_code(), 2);
    ROSTER().create();
    EXPECT_EQ(error_code(), 0) << error_text();
    ROSTER().clear();
    ROS.RECORDNUMBER.units = 1;
    ROS.MODROAD = "UP";
    ROSTER().add();
    close_all();
    link_kept("elsewhere/ROSTER.DAT");
    EXPECT_EQ(query("elsewhere/ROSTER.DAT", "SELECT MODROAD FROM records"), std::vector<std::string>{"UP"});
    // The inner parentheses keep the macro from taking the commas in the braces as separators
    // between its arguments.
    EXPECT_EQ(folder(), (std::vector<std::string>{"ROSTER.DAT", "elsewhere"}));

    // A link to a file that is there opens it; a rebuild by copy (a damaged
    // key) puts the new file where the link points.
    damage("elsewhere/ROSTER.DAT", "MODELINFO");
    ROSTER().open();
    EXPECT_EQ(error_code(), 38);
    ROSTER().build_keys();
    EXPECT_EQ(error_code(), 0) << error_text();
    EXPECT_EQ(roads(), "UP1 ");
    close_all();
    link_kept("elsewhere/ROSTER.DAT");
    EXPECT_EQ(folder(), (std::vector<std::string>{"ROSTER.DAT", "elsewhere"}));
    ROSTER().open();
    EXPECT_EQ(error_code(), 0) << error_text();
    close_all();

    // A link into a folder that is not there (a disk not mounted): creating
    // fails with PATH NOT FOUND and leaves the link.
    std::filesystem::remove("ROSTER.DAT");
    // Removing the name above took away the link only, not the file it led to.
    std::filesystem::create_symlink("/not/mounted/ROSTER.DAT", "ROSTER.DAT");
    ROSTER().open();
    // Opening cannot tell a missing folder from a missing file here and reports 2; creating
    // reports 3.
    EXPECT_EQ(error_code(), 2);
    ROSTER().create();
    EXPECT_EQ(error_code(), 3);
    EXPECT_EQ(error_text(), "PATH NOT FOUND");
    close_all();
    link_kept("/not/mounted/ROSTER.DAT");
}

// Damage to the records themselves is reported like a foreign file, with 47, and not as a key
// error.
TEST_F(OpenErrors, ADamagedRecordTableIsAnInvalidRecordDeclaration) {
    make_roster();
    damage("records");
    ROSTER().open();
    EXPECT_EQ(error_code(), 47);
}

TEST_F(OpenErrors, AFolderThatIsGoneIsPathNotFound) {
    std::filesystem::create_directory("gone");
    std::filesystem::current_path("gone");
    // The process stays in the folder after its name is gone, so no relative path can be resolved
    // there. That gives 3, where a missing file in a living folder gives 2.
    std::filesystem::remove("../gone");
    ROSTER().open();
    EXPECT_EQ(error_code(), 3);
    EXPECT_EQ(error_text(), "PATH NOT FOUND");
    ROSTER().create();
    EXPECT_EQ(error_code(), 3);
}

TEST_F(OpenErrors, TooManyOpenFiles) {
    make_roster();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // dup returns the lowest free descriptor number, the one the next open would get.
    int lowest_free = dup(0);
    ::close(lowest_free);
    rlimit tight = saved;
    // The limit is one above the highest number allowed. If 5 is the lowest free, a limit of 5
    // permits only 0 to 4, so the next open fails. Only the soft limit is lowered, since an
    // ordinary user could not raise the hard one again.
    tight.rlim_cur = static_cast<rlim_t>(lowest_free);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    ROSTER().open();
    int open_code = error_code();
    RRCAT().create();
    int create_code = error_code();
    // Restored before the checks, so that reporting a failure does not itself run out of
    // descriptors.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(open_code, 4);
    // The text is looked up by the saved code, because the current error now belongs to the create
    // of the other file.
    EXPECT_EQ(error_text_of(open_code), "TOO MANY OPEN FILES");
    EXPECT_EQ(create_code, 4);
    ROSTER().open();
    EXPECT_EQ(error_code(), 0);
}

TEST_F(OpenErrors, AFolderInPlaceOfTheFileIsAccessDenied) {
    std::filesystem::create_directory("ROSTER.DAT");
    ROSTER().open();
    EXPECT_EQ(error_code(), 5);
    EXPECT_EQ(error_text(), "ACCESS DENIED");
    ROSTER().create();
    EXPECT_EQ(error_code(), 5);
    // Create must not replace the folder with a file.
    EXPECT_TRUE(std::filesystem::is_directory("ROSTER.DAT"));
}

TEST_F(OpenErrors, AReadOnlyFileIsAccessDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "file modes do not bind root";
    create(RRCAT());
    close_all();
    std::filesystem::permissions("RRCAT.DAT", std::filesystem::perms::owner_read);
    RRCAT().open();
    // The file could still be read, but opening needs write access and does not fall back to
    // reading only.
    EXPECT_EQ(error_code(), 5);
}

TEST_F(OpenErrors, AFolderOrFileTheUserMayNotWriteIsAccessDenied) {
    // Files and folders of another user with the usual modes; root, whom
    // modes do not bind, runs the program as nobody.
    namespace fs = std::filesystem;
    // Lets other users pass through the test's own folder; without this the child, once it is
    // nobody, could not reach the two folders inside.
    fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    fs::create_directory("empty");
    fs::create_directory("full");
    fs::current_path("full");
    create(RRCAT());
    close_all();
    fs::current_path("..");
    const fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // Root drops its rights in the child and meets the modes as another user. An ordinary user
    // stays the owner, so the write permissions are taken away instead.
    const bool root = geteuid() == 0;
    if (!root) {
        fs::permissions("empty", read_only);
        fs::permissions("full", read_only);
        fs::permissions("full/RRCAT.DAT", fs::perms::owner_read);
    }
    // The child sends its error codes through this pipe, because checks made in a forked process
    // would not count in the parent.
    int answers[2];
    ASSERT_EQ(pipe(answers), 0);
    pid_t child = fork();
    if (child == 0) {
        // The group is changed first: after setuid the process would no longer have the right to
        // change it. Exit status 2 tells the parent to skip the test.
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        std::string got;
        auto note = [&] { got += std::to_string(error_code()) + " "; };
        if (chdir("empty") != 0) _exit(3);
        RRCAT().create();
        note();
        RRCAT().open();
        note();
        if (chdir("../full") != 0) _exit(3);
        RRCAT().open();
        note();
        RRCAT().create();
        note();
        if (write(answers[1], got.data(), got.size()) != static_cast<ssize_t>(got.size())) _exit(1);
        // _exit ends the child without running the test program's own exit handlers a second time.
        _exit(0);
    }
    ::close(answers[1]);
    int status = 0;
    waitpid(child, &status, 0);
    char buf[64] = {};
    // The parent has closed its write end, so this returns 0 instead of waiting if the child sent
    // nothing. The few bytes it does send fit in the pipe, so waiting for its exit first cannot
    // block it.
    ssize_t n = read(answers[0], buf, sizeof buf - 1);
    ::close(answers[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "root cannot become nobody here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Create in a folder the user may not write; open of the file that is
    // really missing there; open and create over a file the user may not
    // write.
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0)), "5 2 5 5 ");
    EXPECT_TRUE(fs::is_empty("empty"));
    // Write permission is given back so that the folders can be emptied and removed afterwards.
    fs::permissions("empty", fs::perms::owner_all);
    fs::permissions("full", fs::perms::owner_all);
}

// The first copy is a child process that opens the roster and keeps it open; the parent plays the
// second copy.
TEST_F(OpenErrors, ASecondCopyIsLockedOutUntilTheFirstEnds) {
    make_roster();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        ROSTER().open();
        char c = error_code() == 0 ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(1);
        // Holds the file open until the parent kills the process.
        for (;;) pause();
    }
    char c = 0;
    // Waits until the child has the file open, so the calls below cannot run ahead of it.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    std::string before = bytes_of("ROSTER.DAT");
    ROSTER().open();
    EXPECT_EQ(error_code(), 5);
    ROSTER().create();
    EXPECT_EQ(error_code(), 5);
    ROSTER().build_keys();
    EXPECT_EQ(error_code(), 5);
    EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
    // A killed process gets no chance to close the file, so the lock has to go with the process
    // itself. Waiting for it makes sure it is gone before the next open.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ROSTER().open();
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(roads(), "ATSF1 ATSF3 UP2 ");
}

}  // namespace
}  // namespace records::test
