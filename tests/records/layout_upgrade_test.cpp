// Files written in the previous layout open: the first opening upgrades
// each in place, in one transaction, keeping every record and note and
// making every key anew; a file that cannot be upgraded is left as it was.
#include "layout1_files.h"
#include "record_folder.h"

namespace records::test {
namespace {

class LayoutUpgrade : public RecordFolder {
protected:
    static std::string cats() {
        std::string s;
        RRCAT().set(CAT_RRCATEGORY);
        while (!RRCAT().eof()) {
            RRCAT().next();
            s += CAT.CATEGORY.clip() + "|";
        }
        return s;
    }
    // Record number and notes of every roster record in one order.
    static std::string roster_in(Key key) {
        std::string s;
        ROSTER().set(key);
        for (int steps = 0; steps < 10 && !ROSTER().eof(); ++steps) {
            ROSTER().next();
            if (error_code() != 0) return s + "error " + std::to_string(error_code());
            s += std::to_string(ROS.RECORDNUMBER.units) + ":" + ROS.NOTES.clip() + " ";
        }
        return s;
    }
};

TEST_F(LayoutUpgrade, EveryFileOfThePreviousLayoutOpensWithItsRecordsAndNotes) {
    struct Case {
        RecordFile& file;
        const char* script;
    };
    const Case cases[] = {{RRCAT(), RRCAT_LAYOUT1},
                          {ROSTER(), ROSTER_LAYOUT1},
                          {SCALES(), SCALES_LAYOUT1},
                          {ROADNAME(), ROADNAME_LAYOUT1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.name());
        sql(c.file.name(), c.script);
        c.file.open();
        ASSERT_EQ(error_code(), 0) << error_text();
        c.file.close();
        EXPECT_EQ(query(c.file.name(), "PRAGMA user_version"), std::vector<std::string>{"2"});
        EXPECT_EQ(query(c.file.name(), "SELECT name FROM layout WHERE kind = 'version'"),
                  std::vector<std::string>{"2"});
        EXPECT_EQ(query(c.file.name(), "SELECT count(*) FROM records"),
                  std::vector<std::string>{c.file.name() == "ROSTER.DAT" ? "3" : "2"});
        EXPECT_EQ(query(c.file.name(), "SELECT count(*) FROM sqlite_schema WHERE type = 'trigger'"),
                  std::vector<std::string>{"2"});
        EXPECT_EQ(query(c.file.name(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        // The upgraded file opens as a file of this layout.
        c.file.open();
        EXPECT_EQ(error_code(), 0) << error_text();
        close_all();
    }
    RRCAT().open();
    EXPECT_EQ(cats(), "Box Car|CABOOSE|");
    CAT.CATEGORY = "box car";
    RRCAT().get(CAT_RRCATEGORY);
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(RRCAT().position(), 1);

    ROSTER().open();
    // Record 1's position copy was 5; the upgrade made its keys anew, so it
    // reads once, in its place, in every order.
    EXPECT_EQ(roster_in(ROS_AUTONUMBER), "1:first notes 2: 3:third notes ");
    EXPECT_EQ(roster_in(ROS_MODCATTYPE), "1:first notes 3:third notes 2: ");
    EXPECT_EQ(roster_in(ROS_MODROADNAME), "2: 3:third notes 1:first notes ");
    ROS.RECORDNUMBER.units = 3;
    ROSTER().get(ROS_AUTONUMBER);
    EXPECT_EQ(ROSTER().position(), 3);
    EXPECT_EQ(ROS.NOTES.clip(), "third notes");
}

TEST_F(LayoutUpgrade, AFileThatCannotBeUpgradedIsLeftAsItWas) {
    struct Case {
        const char* what;
        const char* change;
        int code;
    };
    const Case cases[] = {
        {"record numbers that repeat", "UPDATE records SET RECORDNUMBER = 1 WHERE position = 2", 40},
        {"a field of another width", "UPDATE layout SET width = 21 WHERE name = 'PROMFGR'", 47},
        {"no notes", "DROP TABLE notes", 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("ROSTER.DAT");
        sql("ROSTER.DAT", ROSTER_LAYOUT1);
        sql("ROSTER.DAT", c.change);
        const std::string before = bytes_of("ROSTER.DAT");
        ROSTER().open();
        EXPECT_EQ(error_code(), c.code) << error_text();
        close_all();
        EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
        EXPECT_FALSE(std::filesystem::exists("ROSTER.DAT-wal"));
    }
}

TEST_F(LayoutUpgrade, AMissingOrDamagedKeyOfThePreviousLayoutIsMadeAnew) {
    // A key dropped as the previous layout's instructions said: the upgrade
    // makes every key anyway.
    sql("ROSTER.DAT", ROSTER_LAYOUT1);
    sql("ROSTER.DAT", "DROP INDEX STANDARD");
    ROSTER().open();
    ASSERT_EQ(error_code(), 0) << error_text();
    EXPECT_EQ(roster_in(ROS_STANDARD), "2: 3:third notes 1:first notes ");
    close_all();

    // A key index whose pages are damaged cannot be dropped: the opening
    // reports the damaged key, and building the keys copies the records into
    // a file of this layout.
    std::filesystem::remove("ROSTER.DAT");
    sql("ROSTER.DAT", ROSTER_LAYOUT1);
    overwrite_root_page("ROSTER.DAT", "MODCATTYPE");
    ROSTER().open();
    EXPECT_EQ(error_code(), 38);
    ROSTER().build_keys();
    ASSERT_EQ(error_code(), 0) << error_text();
    EXPECT_EQ(roster_in(ROS_MODCATTYPE), "1:first notes 3:third notes 2: ");
    close_all();
    EXPECT_EQ(query("ROSTER.DAT", "PRAGMA user_version"), std::vector<std::string>{"2"});
    ROSTER().open();
    EXPECT_EQ(error_code(), 0);
}

}  // namespace
}  // namespace records::test
