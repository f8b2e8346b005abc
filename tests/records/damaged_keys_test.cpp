// Damaged keys: every read step moves to another record or ends, a step
// that cannot is reported as 38 "INVALID KEY FILE" and leaves the file past
// both ends; a damaged key met in use, or present after an unclean end, is
// found by the next opening and mended by building the keys.
#include <sys/wait.h>

#include <functional>

#include "record_folder.h"

namespace records::test {
namespace {

constexpr int RECORDS = 6;

class DamagedKeys : public RecordFolder {
protected:
    // Six roster records of one category-type (equal values in MODCATTYPE),
    // closed, with no log beside them.
    void make_roster() {
        static std::string made;  // the same file for every case
        if (!made.empty()) {
            write_file("ROSTER.DAT", made);
            return;
        }
        create(ROSTER());
        for (int i = 1; i <= RECORDS; ++i) {
            ROSTER().clear();
            ROS.RECORDNUMBER.units = i;
            ROS.CATEGORY = "BOX CAR";
            ROS.MODROAD = i % 2 ? "ATSF" : "UP";
            ROS.NOTES = "notes " + std::to_string(i);
            ROSTER().add();
            ASSERT_EQ(error_code(), 0);
        }
        close_all();
        ASSERT_FALSE(std::filesystem::exists("ROSTER.DAT-wal"));
        made = bytes_of("ROSTER.DAT");
    }

    struct Walk {
        std::string positions;  // the positions read, in order
        int error = 0;          // the error that ended the walk (33 at the end)
        int steps = 0;
    };
    // Reads the whole order as a loop of the program does, testing the flag
    // before each read; gives up after far more steps than there are records.
    static Walk walk(Key key, bool forward) {
        Walk w;
        ROSTER().set(key);
        while (w.steps < 4 * RECORDS && !(forward ? ROSTER().eof() : ROSTER().bof())) {
            ++w.steps;
            forward ? ROSTER().next() : ROSTER().previous();
            if (error_code() != 0) {
                w.error = error_code();
                return w;
            }
            w.positions += std::to_string(ROSTER().position()) + " ";
        }
        w.error = w.steps < 4 * RECORDS ? 33 : -1;
        return w;
    }

    // Makes the first entry of a key's index the highest in value, so that
    // the entries stand out of order, without SQLite noticing.
    static void first_entry_out_of_order(const std::string& index) {
        int page = std::stoi(query("ROSTER.DAT", "PRAGMA page_size")[0]);
        int root = std::stoi(query("ROSTER.DAT", "SELECT rootpage FROM sqlite_schema WHERE name = '" + index + "'")[0]);
        std::string bytes = bytes_of("ROSTER.DAT");
        const std::size_t at = static_cast<std::size_t>(root - 1) * static_cast<std::size_t>(page);
        ASSERT_EQ(bytes[at], '\x0A') << "a leaf page of an index";
        const std::size_t first_cell =
            at + (static_cast<unsigned char>(bytes[at + 8]) << 8 | static_cast<unsigned char>(bytes[at + 9]));
        const std::size_t key = bytes.find("BOX CAR", first_cell);
        ASSERT_LT(key, at + static_cast<std::size_t>(page));
        bytes.replace(key, 3, "ZZZ");
        write_file("ROSTER.DAT", bytes);
    }

    // Index entries without their rows: the table's pages are swapped with
    // those of an empty table, so every entry names a row that is not there.
    static void entries_without_rows() {
        sql_without_triggers("ROSTER.DAT", "CREATE TABLE spare AS SELECT * FROM records WHERE 0");
        const std::string records = query("ROSTER.DAT", "SELECT rootpage FROM sqlite_schema WHERE name = 'records'")[0];
        const std::string spare = query("ROSTER.DAT", "SELECT rootpage FROM sqlite_schema WHERE name = 'spare'")[0];
        sql_without_triggers("ROSTER.DAT",
                             "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET rootpage = CASE name "
                             "WHEN 'records' THEN " +
                                 spare + " ELSE " + records + " END WHERE name IN ('records', 'spare')");
    }

    // A use of the file that ends without closing it, as a program killed
    // while it holds the file: record 1 written again, its log left behind.
    static void as_after_an_unclean_end() {
        pid_t child = fork();
        if (child == 0) {
            ROSTER().open();
            ROSTER().get(std::int64_t{1});
            ROSTER().put();
            _exit(error_code() == 0 ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_GT(std::filesystem::file_size("ROSTER.DAT-wal"), 0u);
    }
};

TEST_F(DamagedKeys, AStepThatWouldNotMoveOnIsAnInvalidKeyFileAndEndsTheLoop) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        Key key;
    };
    const Case cases[] = {
        {"a position copy changed behind the file's back",
         [] { sql_without_triggers("ROSTER.DAT", "UPDATE records SET position_copy = 9 WHERE position = 2"); },
         ROS_MODCATTYPE},
        {"key entries out of order", [] { first_entry_out_of_order("MODCATTYPE"); }, ROS_MODCATTYPE},
        {"key entries without their rows", [] { entries_without_rows(); }, ROS_MODCATTYPE},
        {"key entries without their rows, by record number", [] { entries_without_rows(); }, ROS_AUTONUMBER},
    };
    for (const Case& c : cases) {
        for (bool forward : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (forward ? ", forwards" : ", backwards"));
            std::filesystem::remove("ROSTER.DAT");
            make_roster();
            c.damage();
            ROSTER().open();
            ASSERT_EQ(error_code(), 0) << "found at open: " << error_text();
            Walk w = walk(c.key, forward);
            EXPECT_EQ(w.error, 38) << "read " << w.positions;
            EXPECT_LE(w.steps, RECORDS);
            EXPECT_EQ(error_text(), "INVALID KEY FILE");
            // The file stands past both ends: a loop that reads on stops.
            EXPECT_TRUE(ROSTER().eof());
            EXPECT_TRUE(ROSTER().bof());
            ROSTER().next();
            EXPECT_EQ(error_code(), 33);
            close_all();
        }
    }
}

TEST_F(DamagedKeys, SeeksAndSkipsOverADamagedKeyEndToo) {
    make_roster();
    sql_without_triggers("ROSTER.DAT", "UPDATE records SET position_copy = 9 WHERE position = 2");
    ROSTER().open();
    // A table refilling its page from a row: set at the value and position
    // of record 4, then read on (4, 6, then record 2 under position 9); and
    // skipping over the damage.
    ROS.CATEGORY = "BOX CAR";
    ROS.MODMFGR = "";
    ROS.MODROAD = "UP";
    ROS.MODNUMBER.units = 0;
    ROS.MODSCALE = "";
    std::string read;
    ROSTER().set_by_value(ROS_MODCATTYPE, 4);
    for (int steps = 0; steps < 4 * RECORDS && !ROSTER().eof(); ++steps) {
        ROSTER().next();
        if (error_code() != 0) break;
        read += std::to_string(ROSTER().position()) + " ";
    }
    EXPECT_EQ(read, "4 6 ");
    EXPECT_EQ(error_code(), 38);
    ROSTER().set(ROS_MODCATTYPE);
    ROSTER().skip(RECORDS + 2);
    EXPECT_EQ(error_code(), 38);
    EXPECT_TRUE(ROSTER().eof());
}

TEST_F(DamagedKeys, ADamagedKeyMetInUseIsFoundByTheNextOpeningAndMendedByTheBuild) {
    make_roster();
    first_entry_out_of_order("MODCATTYPE");
    ROSTER().open();
    ASSERT_EQ(error_code(), 0);
    ASSERT_EQ(walk(ROS_MODCATTYPE, true).error, 38);
    close_all();

    ROSTER().open();
    EXPECT_EQ(error_code(), 38);
    EXPECT_EQ(error_text(), "INVALID KEY FILE");
    ROSTER().build_keys();
    ASSERT_EQ(error_code(), 0) << error_text();
    for (bool forward : {true, false}) {
        Walk w = walk(ROS_MODCATTYPE, forward);
        EXPECT_EQ(w.error, 33);
        EXPECT_EQ(w.positions, forward ? "1 3 5 2 4 6 " : "6 4 2 5 3 1 ");
    }
    ROS.RECORDNUMBER.units = 4;
    ROSTER().get(ROS_AUTONUMBER);
    EXPECT_EQ(ROS.NOTES.clip(), "notes 4");
    close_all();
    // Mended: the mark is gone, and the whole check finds nothing.
    ROSTER().open();
    EXPECT_EQ(error_code(), 0);
    close_all();
    as_after_an_unclean_end();
    ROSTER().open();
    EXPECT_EQ(error_code(), 0) << error_text();
}

TEST_F(DamagedKeys, AfterAnUncleanEndEveryKeyValueIsCheckedAgainstItsRecord) {
    struct Case {
        const char* what;
        const char* change;
        int code;  // of the opening
    };
    const Case cases[] = {
        {"a key value changed", "UPDATE records SET key_STANDARD = x'00' WHERE position = 3", 38},
        {"a position copy changed", "UPDATE records SET position_copy = 1 WHERE position = 5", 38},
        {"a field changed without its keys", "UPDATE records SET MODROAD = 'BN' WHERE position = 6", 38},
        // A key to be made, as the file's triggers leave it: made at open.
        {"a key value emptied", "UPDATE records SET key_MODELINFO = NULL WHERE position = 4", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("ROSTER.DAT");
        make_roster();
        sql_without_triggers("ROSTER.DAT", c.change);
        as_after_an_unclean_end();
        ROSTER().open();
        EXPECT_EQ(error_code(), c.code) << error_text();
        if (c.code != 0) ROSTER().build_keys();
        ASSERT_EQ(error_code(), 0) << error_text();
        Walk w = walk(ROS_STANDARD, true);
        EXPECT_EQ(w.error, 33);
        EXPECT_EQ(w.steps, RECORDS);
        close_all();
        as_after_an_unclean_end();
        ROSTER().open();
        EXPECT_EQ(error_code(), 0) << error_text();
        close_all();
    }
}

}  // namespace
}  // namespace records::test
