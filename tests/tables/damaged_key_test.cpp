// A lookup table over a damaged key: the page fill stops at the damage and
// shows it in the stop window instead of reading on for ever.
#include <sqlite3.h>

#include "lookup_fixture.h"
#include "records/files.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "tables/tables.h"

namespace tables_test {
namespace {

// Gives record 2 another position copy with plain SQLite and the file's
// triggers off, as only damage can.
void damage_position_copy(const char* file) {
    records::close_all();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file, &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE records SET position_copy = 9 WHERE position = 2", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(LookupTest, AFillThatMeetsADamagedKeyStopsInTheStopWindow) {
    add_categories({"BOX CAR", "BOX CAR", "BOX CAR", "BOX CAR"});
    damage_position_copy("RRCAT.DAT");
    records::RRCAT().open();
    ASSERT_EQ(records::error_code(), 0);

    h.checkpoint([&] { EXPECT_EQ(h.text(13, 18, 46), screen::centre("'RRCAT.DAT - Error: INVALID KEY FILE'", 46)); })
        .key(screen::keys::ENTER)
        .checkpoint([&] {
            // Records 1, 3 and 4 read before the damage.
            EXPECT_EQ(page(CAT_PAGE), "*BOX CAR BOX CAR BOX CAR");
        })
        .key(screen::keys::ESC);
    CATTABLE();
    EXPECT_TRUE(h.script_done());
}

}  // namespace
}  // namespace tables_test
