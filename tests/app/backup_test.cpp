// Start-up makes a backup set of the opened files when they changed; one
// that fails says so on the main menu's bottom row until the first key.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "harness/harness.h"
#include "records/backup.h"
#include "records/error_state.h"
#include "records/fault_injection.h"
#include "records/record_file.h"
#include "screen/screen.h"

namespace {

namespace fs = std::filesystem;
using screen::keys::DOWN;
using screen::keys::ESC;
// The order must follow the values of records::File from 0 up: the full-disk test saves the
// contents in this order and looks them up by the enum's value.
constexpr records::File FILES[] = {records::File::RRCAT, records::File::ROSTER, records::File::SCALES,
                                   records::File::ROADNAME};

// A file that cannot be opened gives an empty string, not an error.
std::string file_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds a category-type to the closed RRCAT.DAT, as a run of the program would.
void add_category(const std::string& name) {
    // The asserts return from this helper alone, so a calling test goes on after a failure here.
    // The file is closed at the end because program_body opens the files itself.
    records::RRCAT().open();
    ASSERT_EQ(records::error_code(), 0);
    records::CAT.CATEGORY = name;
    records::RRCAT().add();
    ASSERT_EQ(records::error_code(), 0);
    records::close_all();
}

class StartupBackupTest : public harness::ScreenTest {
protected:
    void SetUp() override {
        // A value inherited from the environment could change how many sets are made.
        unsetenv(records::BACKUPS_SETTING);
        for (records::File f : FILES) records::file(f).create();
        records::close_all();
        // This record is the change that gives the first start something to back up.
        add_category("BOX CAR");
    }
    void TearDown() override {
        // Disarmed first, so that a fault left over from a test that ended early cannot reach
        // close_all or the next test.
        records::testing::disarm_disk_fault();
        unsetenv(records::BACKUPS_SETTING);
        records::close_all();
    }

    // One start to the main menu and out again with Esc.
    void start() {
        screen::reset();
        // The key is queued before program_body runs, because the body reads it from the script
        // and returns once Esc leaves the menu.
        h.key(ESC);
        program_body();
        records::close_all();
        ASSERT_TRUE(h.script_done()) << h.keys_left() << "\n" << h.dump();
    }
    // Row 25 as the terminal last showed it.
    std::string shown_row_25() const {
        // Reads what the terminal was given, whereas h.row_text reads the screen's own cells; the
        // backup line appears in the first and not in the second. Row 25 starts at cell 24 * 80 =
        // 1920.
        std::string row;
        for (int c = 0; c < 80; ++c) row += static_cast<char>(h.terminal.presented()[24 * 80 + c].ch);
        return row;
    }
    std::uint8_t shown_attr(int row, int col) const {
        // Row and column count from 1, the cells from 0: row 25, column 1 is cell 1920.
        return h.terminal.presented()[static_cast<std::size_t>((row - 1) * 80 + col - 1)].attr;
    }
};

TEST_F(StartupBackupTest, AChangedRosterMakesASetAtTheNextStartAndAnUnchangedOneDoesNot) {
    start();
    ASSERT_EQ(records::backup_sets().size(), 1u);
    start();
    EXPECT_EQ(records::backup_sets().size(), 1u);
    add_category("TANK CAR");
    start();
    ASSERT_EQ(records::backup_sets().size(), 2u);
    // Two category records: BOX CAR from SetUp and TANK CAR from this test.
    EXPECT_EQ(records::backup_sets().back().records[0], 2);
    start();
    EXPECT_EQ(records::backup_sets().size(), 2u);
}

TEST_F(StartupBackupTest, ElevenStartsWithChangesKeepTenSets) {
    std::vector<std::string> made;
    for (int i = 0; i < 11; ++i) {
        add_category("CAR " + std::to_string(i));
        start();
        made.push_back(records::backup_sets().back().name);
    }
    std::vector<std::string> kept;
    for (const records::BackupSet& s : records::backup_sets()) kept.push_back(s.name);
    // Eleven sets were made and the oldest has gone, so the kept names are those from the second
    // on, in the order they were made.
    EXPECT_EQ(kept, std::vector<std::string>(made.begin() + 1, made.end()));
    // The newest set counts BOX CAR from SetUp and CAR 0 to CAR 10, which makes 12.
    EXPECT_EQ(records::backup_sets().back().records[0], 12);
}

TEST_F(StartupBackupTest, AFullDiskShowsOnTheBottomRowUntilTheFirstKeyAndChangesNoFile) {
    std::vector<std::string> before;
    for (records::File f : FILES) before.push_back(file_bytes(records::file(f).name()));
    const std::string line = " BACKUP NOT MADE: DISK FULL ";
    // The line has 28 characters, so it starts at column (80 - 28) / 2 + 1 = 27.
    const int col = (80 - static_cast<int>(line.size())) / 2 + 1;
    // The count is far above what one start writes, so the fault does not run out before it is
    // disarmed.
    records::testing::arm_disk_fault({records::testing::FaultOn::Write, 0, 1000000, true});
    // The checkpoints run inside program_body, when the script reaches them. They hold references
    // to line and col, which must live until it returns.
    h.checkpoint([&] {
         // The main menu is there, with the line over its bottom row.
         EXPECT_EQ(h.text(3, 30, 23), "CARLEDGER - Version 1.1");
         EXPECT_EQ(shown_row_25().substr(static_cast<std::size_t>(col - 1), line.size()), line);
         EXPECT_EQ(shown_attr(25, col + 1), 0x70);
         // Column 1 lies outside the line and still shows the menu's own character and colour.
         EXPECT_EQ(shown_row_25()[0], '\xB2');
         EXPECT_EQ(shown_attr(25, 1), 0x17);
         // The main menu's own cells are untouched.
         EXPECT_EQ(h.row_text(25), std::string(80, '\xB2'));
     })
        .key(DOWN)
        .checkpoint([&] {
            // One key is enough to bring back the menu's whole bottom row, colour included.
            EXPECT_EQ(shown_row_25(), std::string(80, '\xB2'));
            EXPECT_EQ(shown_attr(25, col + 1), 0x17);
            EXPECT_EQ(screen::clip(h.text(12, 17, 14)), " Model Scales");
        })
        .key(ESC);
    program_body();
    // The fault must be gone before the last start, which has to succeed in making the set.
    records::testing::disarm_disk_fault();
    records::close_all();
    EXPECT_TRUE(h.script_done());
    // The failed attempt must not leave a set that would be listed as a backup.
    EXPECT_TRUE(records::backup_sets().empty());
    for (records::File f : FILES)
        EXPECT_EQ(file_bytes(records::file(f).name()), before[static_cast<int>(f)]) << records::file(f).name();
    // The next start makes the set.
    start();
    EXPECT_EQ(records::backup_sets().size(), 1u);
}

TEST_F(StartupBackupTest, BackupsSetToZeroMakeNone) {
    setenv(records::BACKUPS_SETTING, "0", 1);
    start();
    add_category("TANK CAR");
    start();
    // Both starts had a changed file to back up, so the absent folder is due to the setting.
    EXPECT_FALSE(fs::exists("BACKUP"));
}

}  // namespace
