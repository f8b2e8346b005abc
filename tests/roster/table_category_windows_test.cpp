// The category windows: the see-through window at its fixed place beside
// the category-type lookup table, and the ways back: Esc in the category
// table brings the lookup table back at the category-type just viewed, Esc
// or Ctrl+Esc in the lookup table leaves the window. CATTABLE stands at
// screen row 1, column 1: its rows on screen rows 4-23, the text at column 4.
#include <string>

#include "kit/procedures.h"
#include "kit/request.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "table_fixture.h"

namespace roster_test {
namespace {

namespace keys = screen::keys;

// Twenty rows from row 4 reach row 23; the highlight is looked for in column 3, just left of the
// text.
constexpr PageAt CAT_PAGE{4, 20, 4, 30, 3};

// Compares the screen with a snapshot taken before any window opens, so a test can tell that
// everything drawn was taken away again.
class CategoryWindows : public RosterTest {
protected:
    // The lookup table lists the category file and the category tables list the roster, so both
    // need records. The snapshot comes last, when the data is ready and no window is open yet.
    void SetUp() override {
        RosterTest::SetUp();
        for (const char* c : {"AUTORACK", "BOXCAR", "CABOOSE"}) {
            records::CAT.CATEGORY = c;
            records::RRCAT().add();
            ASSERT_EQ(records::error_code(), 0);
        }
        add({Car{.category = "BOXCAR", .mfgr = "M1", .promfgr = "P1"},
             Car{.category = "CABOOSE", .mfgr = "M2", .promfgr = "P2"}});
        // The cars just added went through this buffer. Emptying it lets the lookup table open on
        // AUTORACK, from where the tests count their Downs.
        records::ROS.CATEGORY = "";
        before = screen::cells();
    }
    bool lookup_shown() const { return h.text(2, 3, 31) == "EQUIPMENT CATEGORY - TYPE TABLE"; }
    // The category table's title and its category-type line, wherever the table was placed.
    std::string table_shown() const {
        // The label is 30 characters long, so the category-type starts at col + 30; the title
        // stands two rows higher. find() counts rows from 1, which leaves row 0 to mean that no
        // category table is shown.
        auto [row, col] = find("Equipment Category-Type is...[");
        if (row == 0) return "none";
        std::string title = h.text(row - 2, col - 5, 71);
        title.erase(0, title.find_first_not_of(' '));
        title.erase(title.find_last_not_of(' ') + 1);
        std::string line = h.text(row, col + 30, 30);
        line.erase(line.find_last_not_of(' ') + 1);
        return title + ": " + line;
    }
    // Colours count as well as characters, so a shadow left over blank cells is noticed too.
    bool unchanged() const {
        const platform::Cells& now = screen::cells();
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i].ch != before[i].ch || now[i].attr != before[i].attr) return false;
        return true;
    }
    platform::Cells before{};
};

TEST_F(CategoryWindows, TheWindowStandsBesideTheLookupTable) {
    struct Case {
        void (*window)();
        int col;
    };
    // Both windows have the same layout and differ only in their left column, so each position is
    // an offset from it.
    for (const Case& c : {Case{&ASKMODTYPE, 43}, Case{&ASKPROTYPE, 45}}) {
        h.checkpoint([&, c] {
             EXPECT_TRUE(lookup_shown()) << h.dump();
             EXPECT_EQ(h.text(12, c.col + 4, 3), "Use");
             EXPECT_EQ(h.utf8(12, c.col + 8, 1), "↑");
             EXPECT_EQ(h.attr(12, c.col + 8), 0x0E);
             EXPECT_EQ(h.text(12, c.col + 10, 2), "or");
             EXPECT_EQ(h.utf8(12, c.col + 13, 1), "↓");
             EXPECT_EQ(h.text(12, c.col + 15, 12), "cursors keys");
             EXPECT_EQ(h.text(13, c.col + 8, 16), "to highlight the");
             EXPECT_EQ(h.text(14, c.col + 4, 23), "EQUIPMENT CATEGORY/TYPE");
             EXPECT_TRUE(h.all_attr(14, c.col + 3, 1, 25, 0x0F));
             EXPECT_EQ(h.text(15, c.col + 7, 17), "you wish to view.");
             // The window is 31 columns wide: from column 43 it reaches column 73, and the shadow
             // checked below at c.col + 31 is column 74.
             EXPECT_TRUE(h.all_attr(11, c.col, 1, 31, 0x20)) << "black on green";
             EXPECT_TRUE(h.all_attr(16, c.col, 1, 30, 0x22)) << "the chosen category-type hidden green on green";
             EXPECT_EQ(h.attr(12, c.col + 31), 0x08) << "shadow";
             EXPECT_EQ(h.attr(17, c.col + 2), 0x08) << "shadow";
         }).key(keys::ESC);
        REQUEST = kit::DONE;
        c.window();
        // Each window is closed before the next opens, so one snapshot serves both passes.
        EXPECT_TRUE(unchanged()) << "the window restores the screen";
    }
    EXPECT_TRUE(h.script_done()) << h.keys_left() << "\n" << h.dump();
}

// Down and Enter take BOXCAR, and Esc must return to the lookup table with BOXCAR highlighted. The
// second Down therefore reaches CABOOSE; had the table reopened at its top, it would reach BOXCAR
// again.
TEST_F(CategoryWindows, EscInTheCategoryTableBringsTheLookupTableBackAtTheCategoryTypeJustViewed) {
    h.keys({keys::DOWN, keys::ENTER})
        .checkpoint([&] { EXPECT_EQ(table_shown(), "MODEL EQUIPMENT INFORMATION TABLE: BOXCAR"); })
        .key(keys::ESC);
    h.checkpoint([&] {
         EXPECT_EQ(table_shown(), "none");
         EXPECT_EQ(page(CAT_PAGE), "AUTORACK *BOXCAR CABOOSE");
     }).keys({keys::DOWN, keys::ENTER});
    h.checkpoint([&] { EXPECT_EQ(table_shown(), "MODEL EQUIPMENT INFORMATION TABLE: CABOOSE"); }).key(keys::ESC);
    // The Esc before this one closed the category table; this one closes the lookup table and with
    // it the window.
    h.key(keys::ESC);
    ASKMODTYPE();
    EXPECT_TRUE(h.script_done()) << h.keys_left() << "\n" << h.dump();
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(records::ROS.CATEGORY.clip(), "CABOOSE");
    EXPECT_EQ(REQUEST, 2) << "the request a category table leaves";
}

// One script serves both calls: the second Esc ends ASKMODTYPE, and the checkpoint after it runs
// in ASKPROTYPE. No cursor key is pressed there, so CABOOSE must already be highlighted when Enter
// is typed.
TEST_F(CategoryWindows, TheNextCallOpensTheLookupTableAtTheCategoryTypeChosenLast) {
    h.keys({keys::DOWN, keys::DOWN, keys::ENTER, keys::ESC, keys::ESC});
    h.checkpoint([&] { EXPECT_EQ(page(CAT_PAGE), "AUTORACK BOXCAR *CABOOSE"); }).key(keys::ENTER);
    h.checkpoint([&] {
         EXPECT_EQ(table_shown(), "PROTOTYPE EQUIPMENT INFORMATION TABLE: CABOOSE");
     }).keys({keys::ESC, keys::ESC});
    ASKMODTYPE();
    ASKPROTYPE();
    EXPECT_TRUE(h.script_done()) << h.keys_left() << "\n" << h.dump();
}

TEST_F(CategoryWindows, CtrlEscInTheLookupTableLeavesTheWindowToo) {
    h.key(keys::CTRL_ESC);
    REQUEST = kit::DONE;
    ASKPROTYPE();
    EXPECT_TRUE(h.script_done()) << h.keys_left() << "\n" << h.dump();
    EXPECT_TRUE(unchanged());
    // No category table was opened, so REQUEST must not hold the 2 that one would leave.
    EXPECT_EQ(REQUEST, 0);
}

}  // namespace
}  // namespace roster_test
