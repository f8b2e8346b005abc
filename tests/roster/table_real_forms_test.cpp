// The roster tables with their real record forms: keys typed ahead of a
// form reach the form and never a stored record, and F3 adds a copy of the
// highlighted record. SHORTFORM stands at row 2, column 1; RECORDFORM and
// the tables are found on the screen by their texts.
#include <string>

#include "form_fixture.h"
#include "kit/procedures.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace roster_forms {
namespace {

namespace keys = screen::keys;
using records::ROS;

class RealForms : public RecordFormTest {
protected:
    // Two records: number 1 with every field filled (UP 123456), number 2
    // after it in every table's order, with other notes.
    void SetUp() override {
        RecordFormTest::SetUp();
        first = full_record(1);
        store(first);
        second = full_record(2);
        second.MODROAD = "UP";
        second.MODNUMBER.units = 999999;
        second.NOTES = "ANOTHER CAR";
        store(second);
    }
    std::pair<int, int> find(std::string_view text) const {
        for (int row = 1; row <= 25; ++row) {
            std::size_t at = h.row_text(row).find(text);
            if (at != std::string::npos) return {row, static_cast<int>(at) + 1};
        }
        return {0, 0};
    }
    bool on_screen(std::string_view text) const { return find(text).first != 0; }
    // A record number as shown, without its leading blanks.
    std::string number_at(int row, int col) const {
        std::string s = shown(row, col, 6);
        return s.erase(0, s.find_first_not_of(' '));
    }
    // The RIN on RECORDFORM's key line; SHORTFORM's at row 5, column 26.
    std::string deluxe_rin() const {
        auto [row, col] = find("(RIN:");
        return row == 0 ? "none" : number_at(row, col + 6);
    }
    std::string short_rin() const { return number_at(5, 26); }
    void expect_unchanged() {
        auto one = stored(1), two = stored(second.RECORDNUMBER.units);
        ASSERT_TRUE(one && two);
        EXPECT_EQ(describe(*one), describe(first));
        EXPECT_EQ(describe(*two), describe(second));
    }
    static std::string with_number(records::RosRecord r, std::int64_t road_number) {
        r.MODNUMBER.units = road_number;
        return describe(r);
    }
    records::RosRecord first, second;
};

// ---- Keys typed ahead of a form -------------------------------------------------

TEST_F(RealForms, InsTypedAheadOpensTheAddFormWithTheTextInItsFirstField) {
    h.key(keys::INS).type("TANK").checkpoint([&] {
        EXPECT_EQ(shown(8, 6, 30), "TANK") << h.dump();
        EXPECT_TRUE(on_screen("Record will be Added"));
        EXPECT_EQ(short_rin(), "3") << "the next record number";
    });
    h.keys({keys::ESC, keys::ESC, keys::ESC});  // the text back, out of the form, out of the table
    STANDARDNAME();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(roster_count(), 2);
    expect_unchanged();
}

TEST_F(RealForms, EnterTypedAheadGivesTheTypingToTheChangeFormOfTheHighlightedRecord) {
    h.key(keys::ENTER).type("X").checkpoint([&] {
        EXPECT_EQ(shown(8, 6, 1), "X") << h.dump();
        EXPECT_TRUE(on_screen("Record will be Changed"));
        EXPECT_EQ(short_rin(), "1");
    });
    h.keys({keys::ESC, keys::ESC, keys::ESC});
    STANDARDNAME();
    EXPECT_TRUE(h.script_done());
    expect_unchanged();
}

TEST_F(RealForms, DelTypedAheadGivesTheLetterToTheConfirmationWhichBeeps) {
    h.key(keys::DEL).type("Y").checkpoint([&] {
        EXPECT_TRUE(on_screen("Press Enter to Delete"));
        EXPECT_EQ(h.beeps(), 1);
    });
    h.keys({keys::ESC, keys::ESC});
    STANDARDNAME();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(roster_count(), 2);
    expect_unchanged();
}

// ---- F3: a copy of the highlighted record -------------------------------------

TEST_F(RealForms, F3InADeluxeTableOpensTheAddFormFilledWithTheHighlightedRecord) {
    h.key(keys::F3).checkpoint([&] {
        EXPECT_TRUE(on_screen("Record will be Added")) << h.dump();
        EXPECT_EQ(deluxe_rin(), "3");
        auto [row, col] = find("Equipment Category-Type");
        ASSERT_NE(row, 0);
        EXPECT_EQ(shown(row, col + 26, 30), "BOXCAR");
        EXPECT_EQ(h.cursor().row, row) << "the cursor on the first field";
        EXPECT_EQ(h.cursor().col, col + 26);
        EXPECT_TRUE(on_screen("BOUGHT AT THE SPRING SHOW"));
        EXPECT_TRUE(on_screen("PULLMAN"));
    });
    // Category, scale and marks as they are; a new road number; saved.
    h.keys({keys::ENTER, keys::ENTER, keys::ENTER, keys::CTRL_HOME}).type("123457").key(keys::F10);
    h.checkpoint([&] {
        // The table again, on the new record.
        auto [row, col] = find("MODEL EQUIPMENT INFORMATION TABLE");
        ASSERT_NE(row, 0) << h.dump();
        bool lit_new = false;
        for (int r = row + 4; r < row + 15; ++r)
            if (h.row_text(r).find("123457") != std::string::npos) lit_new = h.attr(r, col - 10) == 0x07;
        EXPECT_TRUE(lit_new) << h.dump();
    });
    h.key(keys::ESC);
    MODROADTABLE();
    EXPECT_TRUE(h.script_done());
    auto copy = stored(3);
    ASSERT_TRUE(copy);
    EXPECT_EQ(describe(*copy), with_number(first, 123457)) << "every field and the notes copied";
    EXPECT_EQ(roster_count(), 3);
    expect_unchanged();
}

TEST_F(RealForms, F3InAStandardTableCopiesTheDeluxeFieldsItDoesNotShow) {
    h.key(keys::F3).checkpoint([&] {
        EXPECT_EQ(shown(8, 6, 30), "BOXCAR");
        EXPECT_EQ(short_rin(), "3");
        EXPECT_EQ(h.cursor().row, 8);
        EXPECT_EQ(h.cursor().col, 6);
    });
    h.keys({keys::F10, keys::ESC});
    STANDARDNAME();
    EXPECT_TRUE(h.script_done());
    auto copy = stored(3);
    ASSERT_TRUE(copy);
    EXPECT_EQ(describe(*copy), describe(first));
    expect_unchanged();
}

TEST_F(RealForms, EscOutOfTheCopyAddsNothing) {
    h.keys({keys::F3, keys::ESC, keys::ESC});
    STANDARDNAME();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(roster_count(), 2);
    EXPECT_FALSE(stored(3));
    expect_unchanged();
}

TEST_F(RealForms, F3AtTheHighestRecordNumberBeepsAsInsDoes) {
    records::RosRecord top = full_record(99999);
    top.MODNUMBER.units = 1;
    store(top);
    h.key(keys::F3).checkpoint([&] {
        EXPECT_EQ(h.beeps(), 1);
        EXPECT_FALSE(on_screen("Record will be Added"));
    });
    h.key(keys::ESC);
    MODROADTABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(roster_count(), 3);
    expect_unchanged();
}

TEST_F(RealForms, F3InACategoryTableKeepsTheCategoryType) {
    ROS = first;
    ROS.CATEGORY = "BOXCAR";
    h.key(keys::F3).checkpoint([&] {
        EXPECT_TRUE(on_screen("Record will be Added")) << h.dump();
        EXPECT_EQ(deluxe_rin(), "3");
    });
    h.keys({keys::F10, keys::ESC});
    MODCATTABLE();
    EXPECT_TRUE(h.script_done());
    auto copy = stored(3);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->CATEGORY.clip(), "BOXCAR");
    EXPECT_EQ(describe(*copy), describe(first));
    expect_unchanged();
}

}  // namespace
}  // namespace roster_forms
