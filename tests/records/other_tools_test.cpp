// Record files changed by other SQLite tools: the file itself holds the
// position copy, rows added or changed get their keys at the next opening
// without a rebuild, and the README's recipe for editing with sqlite3 works
// as written.
#include <cstdio>
#include <cstdlib>

#include "record_folder.h"

namespace records::test {
namespace {

// Tests write small record files, close them, change them with SQL from outside the record
// classes, then open them again and compare what is read in key order with an expected string.
// Reading goes through the shared buffers ROS and CAT, so a helper that reads also overwrites what
// a test put there. Direct queries on the closed file check what was really stored.
class OtherTools : public RecordFolder {
protected:
    // Three roster records with notes and one category-type, closed.
    void make_files() {
        create(RRCAT());
        CAT.CATEGORY = "Box Car";
        RRCAT().add();
        create(ROSTER());
        const char* roads[] = {"ATSF", "UP", "SP"};
        // Record i also lands at position i, which later SQL relies on: position 2 is the UP
        // record with number 2.
        for (int i = 1; i <= 3; ++i) {
            ROSTER().clear();
            ROS.RECORDNUMBER.units = i;
            ROS.CATEGORY = "Box Car";
            ROS.MODSCALE = "HO";
            ROS.MODROAD = roads[i - 1];
            ROS.NOTES = "notes " + std::to_string(i);
            ROSTER().add();
            ASSERT_EQ(error_code(), 0);
        }
        close_all();
    }
    // Record numbers (and notes) of the roster in one order.
    static std::string roster_in(Key key) {
        std::string s;
        ROSTER().set(key);
        // The flag looks ahead, so the loop ends without a failed read. The limit of 20 steps
        // makes an order that runs in circles end as a wrong string instead of a hanging test.
        for (int steps = 0; steps < 20 && !ROSTER().eof(); ++steps) {
            ROSTER().next();
            if (error_code() != 0) return s + "error " + error_text();
            s += std::to_string(ROS.RECORDNUMBER.units) + ROS.MODROAD.clip() + ":" + ROS.NOTES.clip() + " ";
        }
        return s;
    }
    static std::string cats() {
        std::string s;
        RRCAT().set(CAT_RRCATEGORY);
        while (!RRCAT().eof()) {
            RRCAT().next();
            s += CAT.CATEGORY.clip() + "|";
        }
        return s;
    }
    // The commands of the README's recipe for changing a file with another
    // tool: its indented sqlite3 lines.
    static std::vector<std::string> readme_recipe() {
        // A file that cannot be opened gives no lines, so the list stays empty and the test stops
        // at its check for that.
        std::ifstream in(CARLEDGER_README);
        std::vector<std::string> commands;
        std::string line;
        bool in_section = false;
        while (std::getline(in, line)) {
            // A subheading starting with ### does not match, as its third character is not a
            // space, so it does not end the section.
            if (line.rfind("## ", 0) == 0) in_section = line == "## Record files";
            if (in_section && line.rfind("    sqlite3 ", 0) == 0) commands.push_back(line.substr(4));
        }
        return commands;
    }
};

TEST_F(OtherTools, TheReadmeRecipeWorksAsWritten) {
    if (std::system("sqlite3 -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "the sqlite3 command is not installed";
    make_files();
    const std::vector<std::string> recipe = readme_recipe();
    ASSERT_FALSE(recipe.empty());
    for (const std::string& command : recipe) {
        SCOPED_TRACE(command);
        ASSERT_EQ(std::system((command + " 2>&1").c_str()), 0);
    }

    RRCAT().open();
    ASSERT_EQ(error_code(), 0) << error_text();
    EXPECT_EQ(cats(), "Box Car|Tank Car|");
    ROSTER().open();
    ASSERT_EQ(error_code(), 0) << error_text();
    // The recipe must leave record 2 gone, record 3 with road BN and its old notes, and a new
    // record 7 without notes. Numbers and roads then sort alike, so the three keys give one
    // string.
    EXPECT_EQ(roster_in(ROS_AUTONUMBER), "1ATSF:notes 1 3BN:notes 3 7UP: ");
    EXPECT_EQ(roster_in(ROS_MODROADNAME), "1ATSF:notes 1 3BN:notes 3 7UP: ");
    EXPECT_EQ(roster_in(ROS_MODCATTYPE), "1ATSF:notes 1 3BN:notes 3 7UP: ");
    ROS.RECORDNUMBER.units = 7;
    ROSTER().get(ROS_AUTONUMBER);
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(ROS.CATEGORY.clip(), "Tank Car");
    close_all();
    // IS NOT also compares NULL, so a row with no copy counts as a mismatch, where <> would pass
    // over it.
    EXPECT_EQ(query("ROSTER.DAT",
                    "SELECT count(*) FROM records WHERE position_copy IS NOT position OR "
                    "key_STANDARD IS NULL OR key_AUTONUMBER IS NULL"),
              std::vector<std::string>{"0"});
}

TEST_F(OtherTools, ThePositionCopyCannotBeChangedByAnotherTool) {
    make_files();
    // The edit that once made reading loop.
    sql("ROSTER.DAT", "DROP INDEX STANDARD; UPDATE records SET position_copy = 5 WHERE position = 1");
    EXPECT_EQ(query("ROSTER.DAT", "SELECT position_copy FROM records WHERE position = 1"),
              std::vector<std::string>{"1"});
    ROSTER().open();
    // Without the STANDARD index the opening ends with error 46; build_keys mends that and leaves
    // the file ready to read with no second open.
    EXPECT_EQ(error_code(), 46);
    ROSTER().build_keys();
    ASSERT_EQ(error_code(), 0);
    EXPECT_EQ(roster_in(ROS_MODCATTYPE), "1ATSF:notes 1 3SP:notes 3 2UP:notes 2 ");
    EXPECT_EQ(roster_in(ROS_STANDARD), "1ATSF:notes 1 3SP:notes 3 2UP:notes 2 ");
}

TEST_F(OtherTools, RowsChangedByAnotherToolGetTheirKeysAtTheNextOpening) {
    struct Case {
        const char* what;
        const char* change;
        const char* by_road;  // ROS_MODROADNAME order after the opening
    };
    // clang-format off
    const Case cases[] = {
        {"a field changed", "UPDATE records SET MODROAD = 'AA' WHERE RECORDNUMBER = 3",
         "3AA:notes 3 1ATSF:notes 1 2UP:notes 2 "},
        {"key bytes changed", "UPDATE records SET key_MODROADNAME = x'FF' WHERE RECORDNUMBER = 1",
         "1ATSF:notes 1 3SP:notes 3 2UP:notes 2 "},
        {"a record added with its own position", "INSERT INTO records (position, RECORDNUMBER, MODROAD) VALUES (9, 4, 'BN')",
         "1ATSF:notes 1 4BN: 3SP:notes 3 2UP:notes 2 "},
        {"a record copied with its keys and position copy",
         "CREATE TEMP TABLE copied AS SELECT * FROM records WHERE position = 2; "
         "UPDATE copied SET position = 4, RECORDNUMBER = 5; INSERT INTO records SELECT * FROM copied",
         "1ATSF:notes 1 3SP:notes 3 2UP:notes 2 5UP: "},
        {"a record deleted", "DELETE FROM records WHERE RECORDNUMBER = 1", "3SP:notes 3 2UP:notes 2 "},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("ROSTER.DAT");
        std::filesystem::remove("RRCAT.DAT");
        make_files();
        sql("ROSTER.DAT", c.change);
        ROSTER().open();
        ASSERT_EQ(error_code(), 0) << error_text();
        // The order must follow from the fields, not from stored key bytes: a kept x'FF' would
        // sort record 1 behind the letters, but ATSF still comes first. The copied row brings the
        // keys of position 2, yet reads as 5UP after 2UP, from its own later position 4.
        EXPECT_EQ(roster_in(ROS_MODROADNAME), c.by_road);
        close_all();
        EXPECT_EQ(query("ROSTER.DAT", "SELECT count(*) FROM records WHERE key_MODROADNAME IS NULL"),
                  std::vector<std::string>{"0"});
        ROSTER().open();
        EXPECT_EQ(error_code(), 0);
        close_all();
    }
}

TEST_F(OtherTools, ARecordNumberRepeatedByAnotherToolStopsTheOpeningUntilMended) {
    make_files();
    sql("ROSTER.DAT", "INSERT INTO records (RECORDNUMBER, MODROAD) VALUES (2, 'BN')");
    // Taken after the outside insert and before the opening, so the later comparison shows that
    // the refused opening left the file as it was.
    const std::string before = bytes_of("ROSTER.DAT");
    ROSTER().open();
    EXPECT_EQ(error_code(), 40);
    EXPECT_EQ(error_text(), "CREATES DUPLICATE KEY");
    close_all();
    EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
    // The row is picked by road, since number 2 now matches two rows.
    sql("ROSTER.DAT", "UPDATE records SET RECORDNUMBER = 4 WHERE MODROAD = 'BN'");
    ROSTER().open();
    ASSERT_EQ(error_code(), 0) << error_text();
    EXPECT_EQ(roster_in(ROS_AUTONUMBER), "1ATSF:notes 1 2UP:notes 2 3SP:notes 3 4BN: ");
}

}  // namespace
}  // namespace records::test
