// A report over a damaged key ends at the damage, shown in the stop
// window, and prints what it read instead of running on for ever.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include "kit/procedures.h"
#include "roster_fixture.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

class DamagedKeyReport : public printed::RosterTest {};

TEST_F(DamagedKeyReport, EndsAtTheDamageWithTheStopWindowAndPrintsWhatItRead) {
    for (int i = 0; i < 3; ++i) add({"BOX CAR", "ATHEARN", "40 FT", "HO", "ATSF", 100});
    records::close_all();
    // Record 2 under another position copy: with plain SQLite and the file's
    // triggers off, as only damage can.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("ROSTER.DAT", &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE records SET position_copy = 9 WHERE position = 2", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    records::ROSTER().open();
    ASSERT_EQ(records::error_code(), 0);

    h.checkpoint([&] {
         EXPECT_EQ(h.text(13, 18, 46), screen::centre("'ROSTER.DAT - Error: INVALID KEY FILE'", 46));
     }).key(screen::keys::ENTER);
    SHORTCATLIST();
    EXPECT_TRUE(h.script_done());
    const std::string& job = the_job();
    // Records 1 and 3 come before the damage in the key's order.
    int details = 0;
    for (std::size_t at = job.find("40 FT"); at != std::string::npos; at = job.find("40 FT", at + 1)) ++details;
    EXPECT_EQ(details, 2);
}

}  // namespace
