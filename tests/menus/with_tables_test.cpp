// The main menu over the real lookup tables: the table opens over the menu,
// its help opens where the user expects it, and the menu comes back with
// the table's item highlighted.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "kit/procedures.h"
#include "records/files.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen_checks.h"

namespace {

namespace keys = screen::keys;
using namespace menus_test;

// Gives each test a freshly created scales file with three records, so the table window has rows
// to draw, and closes the files afterwards whether the test passed or not.
class MainMenuWithTables : public harness::ScreenTest {
protected:
    void SetUp() override {
        records::SCALES().create();
        ASSERT_EQ(records::error_code(), 0) << records::error_text();
        for (const char* scale : {"HO", "N", "O"}) {
            records::SCA.SCALE = scale;
            records::SCALES().add();
            ASSERT_EQ(records::error_code(), 0) << records::error_text();
        }
    }
    void TearDown() override { records::close_all(); }
};

const std::vector<ItemAt> MAIN_ITEMS = {
    {10, 17, " Equipment Roster "}, {12, 17, " Model Scales "},         {14, 17, " Categories - Types "},
    {16, 17, " Roadnames"},         {18, 17, " DELUXE level rosters "},
};

// The title has 12 letters, so 12 cells from row 14, column 33 must match it exactly.
bool scales_table_shown(const harness::Harness& h) { return h.text(14, 33, 12) == "MODEL SCALES"; }
bool table_help_shown(const harness::Harness& h) {
    return h.utf8(2, 14, 1) == "╒" && h.text(3, 16, 18) == "TO ADD A NEW ENTRY";
}

// The keys and checks are queued first and played by MAIN(), so the lambdas run inside that call
// and the two saved screens must outlive it. The menu is saved after 'm', when Model Scales is
// already highlighted; that is why the last checkpoint can ask for identical cells.
TEST_F(MainMenuWithTables, TheScalesTableAndItsHelpOpenOverTheMenuAndTheMenuComesBack) {
    platform::Cells menu{}, table{};
    h.key('m');
    h.checkpoint([&] { menu = screen::cells(); }).key(keys::ENTER);
    h.checkpoint([&] {
         EXPECT_TRUE(scales_table_shown(h)) << h.dump();
         table = screen::cells();
     }).key(keys::F1);
    h.checkpoint([&] { EXPECT_TRUE(table_help_shown(h)) << h.dump(); }).key(keys::ESC);
    h.checkpoint([&] {
         EXPECT_FALSE(table_help_shown(h));
         EXPECT_TRUE(unchanged(screen::cells(), table, 1, 1, 25, 80)) << h.dump();
     }).key(keys::ESC);
    h.checkpoint([&] {
         EXPECT_FALSE(scales_table_shown(h));
         EXPECT_EQ(highlighted(h, MAIN_ITEMS, 0x71, 0x17), " Model Scales ");
         EXPECT_TRUE(unchanged(screen::cells(), menu, 1, 1, 25, 80)) << h.dump();
     }).key(keys::ESC);
    MAIN();
    // If MAIN() came back early, the remaining checkpoints would not have run and their checks
    // would pass unseen.
    EXPECT_TRUE(h.script_done());
}

}  // namespace
