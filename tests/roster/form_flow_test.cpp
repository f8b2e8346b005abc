// Adding, changing and deleting through the record forms: the lookups and
// their pick lists, F10 completion, the prototype marks, the delete
// confirmation, the help windows and the write errors.
#include <string>
#include <vector>

#include "form_fixture.h"
#include "kit/procedures.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace roster_forms {
namespace {

namespace keys = screen::keys;
using records::ROS;

// Where the fields stand on the screen (SHORTFORM at row 2, column 1;
// RECORDFORM at row 1, column 1 in a fresh screen).
struct At {
    int row, col;
};
constexpr At SHORT_CATEGORY{8, 6}, SHORT_SCALE{8, 42}, SHORT_MFGR{10, 27}, SHORT_ROAD{14, 41};
constexpr At SHORT_MESSAGE{6, 11};
constexpr At DELUXE_CATEGORY{5, 36}, DELUXE_SCALE{7, 18}, DELUXE_ROAD{7, 35}, DELUXE_NUMBER{7, 52};
constexpr At DELUXE_PROROAD{18, 23}, DELUXE_PRONUMBER{18, 61}, DELUXE_MESSAGE{4, 23};  // a number's cursor at its end

constexpr const char* CAT_TITLE = "EQUIPMENT CATEGORY - TYPE TABLE";
constexpr const char* SCALE_TITLE = "MODEL SCALES";
constexpr const char* NAME_TITLE = "RAILROAD NAMES & REPORTING MARKS";

class FormFlowTest : public RecordFormTest {
protected:
    bool on_screen(std::string_view text) const {
        for (int r = 1; r <= 25; ++r)
            if (h.row_text(r).find(text) != std::string::npos) return true;
        return false;
    }
    void expect_cursor_at(At at) const {
        EXPECT_EQ(h.cursor().row, at.row) << h.dump();
        EXPECT_EQ(h.cursor().col, at.col) << h.dump();
    }
    // The six STANDARD fields of a new record, typed field by field with
    // Enter, every lookup value found; RECORDFORM has them in another order.
    void type_short_record() {
        h.type("boxcar").key(keys::ENTER).type("ho").key(keys::ENTER).type("athearn").key(keys::ENTER);
        h.type("40ft box").key(keys::ENTER).type("up").key(keys::ENTER).type("4321");
    }
    void type_deluxe_record() {
        h.type("boxcar").key(keys::ENTER).type("ho").key(keys::ENTER).type("up").key(keys::ENTER);
        h.type("4321").key(keys::ENTER).type("athearn").key(keys::ENTER).type("40ft box").key(keys::ENTER);
        h.type("plastic").key(keys::ENTER).type("red").key(keys::ENTER).type("1234.50").key(keys::ENTER);
        h.type("shelf 3").key(keys::ENTER).type("12345.00").key(keys::ENTER);
        h.type("pullman").key(keys::ENTER).type("ps-1").key(keys::ENTER).type("sp").key(keys::ENTER);
        h.type("98765").key(keys::ENTER).type("first line of notes");
    }
};

// ---- Adding and changing --------------------------------------------------

TEST_F(FormFlowTest, ShortFormAddsTheTypedRecordOnCompletingTheLastField) {
    prepare_add(7);
    type_short_record();
    h.key(keys::ENTER);
    SHORTFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::DONE);
    auto saved = stored(7);
    ASSERT_TRUE(saved);
    EXPECT_EQ(describe(*saved), "BOXCAR|HO|ATHEARN|40FT BOX|UP|4321|||0||0||||0|");
    // The added record is the file's current record, as the table expects.
    const std::int64_t current = records::ROSTER().position();
    records::ROSTER().get(records::ROS_AUTONUMBER);
    EXPECT_EQ(current, records::ROSTER().position());
}

TEST_F(FormFlowTest, MinusCompletesFullNumberFieldsWithNegativeValues) {
    prepare_add(8);
    h.type("boxcar").key(keys::ENTER).type("ho").key(keys::ENTER).type("up").key(keys::ENTER);
    h.type("123456789012-").checkpoint([&] { expect_cursor_at({9, 19}); });  // on to the manufacturer
    h.type("athearn").key(keys::ENTER).type("40ft box").key(keys::ENTER);
    h.type("plastic").key(keys::ENTER).type("red").key(keys::ENTER);
    h.type("5000100-").checkpoint([&] { expect_cursor_at({13, 31}); });  // on to the location
    h.type("shelf 3").key(keys::ENTER);
    h.type("10000000-").checkpoint([&] {
        expect_cursor_at({16, 17});  // on to the prototype's manufacturer
        EXPECT_EQ(h.beeps(), 0);
    });
    h.type("pullman").key(keys::ENTER).type("ps-1").key(keys::ENTER).type("sp").key(keys::F10);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::DONE);
    auto saved = stored(8);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->MODNUMBER.units, -123456789012);
    EXPECT_EQ(saved->COST.units, -5000100);
    EXPECT_EQ(saved->CURRENTVALUE.units, -10000000);
}

TEST_F(FormFlowTest, RecordFormAddsEveryFieldWithItsNotes) {
    prepare_add(8);
    type_deluxe_record();
    h.key(keys::F10);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::DONE);
    auto saved = stored(8);
    ASSERT_TRUE(saved);
    EXPECT_EQ(describe(*saved),
              "BOXCAR|HO|ATHEARN|40FT BOX|UP|4321|PLASTIC|RED|123450|SHELF 3|1234500|PULLMAN|PS-1|SP|98765|"
              "first line of notes");  // notes keep their small letters
}

TEST_F(FormFlowTest, F10InAChangeStoresWhatTheFormShowsAndWritesAtOnce) {
    store(full_record(3));
    prepare(3, kit::CHANGE);
    h.type("flatcar").key(keys::F10);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::DONE);
    records::RosRecord expected = full_record(3);
    expected.CATEGORY = "FLATCAR";
    EXPECT_EQ(describe(*stored(3)), describe(expected));
    EXPECT_EQ(roster_count(), 1);
}

TEST_F(FormFlowTest, ShortFormChangesOnlyItsSixFields) {
    store(full_record(3));
    prepare(3, kit::CHANGE);
    h.key(keys::ENTER).key(keys::ENTER).key(keys::CTRL_HOME).type("kadee").key(keys::F10);
    SHORTFORM();
    EXPECT_EQ(REQUEST, kit::DONE);
    records::RosRecord expected = full_record(3);
    expected.MODMFGR = "KADEE";
    // Every DELUXE and prototype field and all three notes lines as read.
    EXPECT_EQ(describe(*stored(3)), describe(expected));
}

// Leaving without writing, whatever the request and the field.
TEST_F(FormFlowTest, LeavingWritesNothing) {
    struct Case {
        const char* name;
        void (*form)();
        kit::Request request;
        std::vector<int> keys;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"Ctrl+Esc in SHORTFORM while changing", SHORTFORM, kit::CHANGE, {keys::ENTER, 'Z', keys::CTRL_ESC}},
        {"Esc back to field 1 of SHORTFORM", SHORTFORM, kit::CHANGE, {keys::ENTER, 'Z', keys::ESC, keys::ESC,
                                                                     keys::ESC}},
        {"Ctrl+Esc at the delete confirmation", RECORDFORM, kit::REMOVE, {keys::CTRL_ESC}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen::reset();
        store(full_record(3));
        prepare(3, c.request);
        for (int k : c.keys) h.key(k);
        c.form();
        EXPECT_TRUE(h.script_done());
        EXPECT_EQ(REQUEST, c.request);
        EXPECT_EQ(describe(*stored(3)), describe(full_record(3)));
        EXPECT_EQ(roster_count(), 1);
        records::ROSTER().get(records::ROS_AUTONUMBER);
        records::ROSTER().remove();
    }
}

// ---- Lookups ------------------------------------------------------------------

// A value that is not in its lookup file opens the lookup table at the
// nearest entry: Enter there picks the highlighted entry, taken over exactly
// as stored, and the form goes on to the next field.
TEST_F(FormFlowTest, AValueNotInItsLookupFileOpensThePickListAtTheNearestEntry) {
    struct Case {
        std::vector<std::string> before;  // typed into the fields ahead, each with Enter
        std::string typed;
        const char* title;
        At field, next;
        std::string picked;
    };
    const std::vector<Case> cases{
        {{}, "boxc", CAT_TITLE, SHORT_CATEGORY, SHORT_SCALE, "BOXCAR"},
        {{"boxcar"}, "s", SCALE_TITLE, SHORT_SCALE, SHORT_MFGR, "Sn3"},
        {{"boxcar", "ho", "a", "b"}, "t", NAME_TITLE, SHORT_ROAD, {15, 46}, "UP"},  // the number's cursor at its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prepare_add(7);
        for (const std::string& v : c.before) h.type(v).key(keys::ENTER);
        h.type(c.typed)
            .key(keys::ENTER)
            .checkpoint([&] { EXPECT_TRUE(on_screen(c.title)) << h.dump(); })
            .key(keys::ENTER)
            .checkpoint([&] {
                EXPECT_FALSE(on_screen(c.title));
                EXPECT_EQ(shown(c.field.row, c.field.col, static_cast<int>(c.picked.size()) + 1), c.picked);
                expect_cursor_at(c.next);
                EXPECT_EQ(REQUEST, kit::ADD);
            })
            .key(keys::CTRL_ESC);
        SHORTFORM();
        EXPECT_TRUE(h.script_done());
    }
}

TEST_F(FormFlowTest, EscInThePickListKeepsTheCursorOnTheField) {
    prepare_add(7);
    h.type("zzz")
        .key(keys::ENTER)
        .checkpoint([&] { EXPECT_TRUE(on_screen(CAT_TITLE)); })
        .key(keys::ESC)
        .checkpoint([&] {
            EXPECT_FALSE(on_screen(CAT_TITLE));
            EXPECT_EQ(shown(DELUXE_CATEGORY.row, DELUXE_CATEGORY.col, 30), "ZZZ");
            expect_cursor_at(DELUXE_CATEGORY);
            EXPECT_EQ(REQUEST, kit::ADD);
        })
        .key(keys::CTRL_ESC);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(roster_count(), 0);
}

// F10 in field 2 of a new record: each lookup in turn (a pick list for each
// value not found), then the completion stops at the first required field
// that is empty, the road number.
TEST_F(FormFlowTest, F10FromField2LooksUpInOrderAndStopsAtTheFirstEmptyRequiredField) {
    prepare_add(7);
    h.type("box")
        .key(keys::F10)
        .checkpoint([&] { EXPECT_TRUE(on_screen(CAT_TITLE)) << h.dump(); })
        .key(keys::ENTER)
        .checkpoint([&] { EXPECT_TRUE(on_screen(SCALE_TITLE)) << h.dump(); })  // a blank scale is looked up too
        .key(keys::ENTER)
        .checkpoint([&] { EXPECT_TRUE(on_screen(NAME_TITLE)) << h.dump(); })
        .key(keys::ENTER)
        .checkpoint([&] {
            EXPECT_EQ(shown(DELUXE_CATEGORY.row, DELUXE_CATEGORY.col, 30), "BOXCAR");
            EXPECT_EQ(shown(DELUXE_SCALE.row, DELUXE_SCALE.col, 4), "HO");
            EXPECT_EQ(shown(DELUXE_ROAD.row, DELUXE_ROAD.col, 6), "ATSF");
            EXPECT_EQ(h.cursor().row, DELUXE_NUMBER.row) << h.dump();
            EXPECT_GE(h.cursor().col, DELUXE_NUMBER.col);
        })
        .key(keys::CTRL_ESC);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::ADD);
    EXPECT_EQ(roster_count(), 0);
}

// Leaving a pick list opened by an F10 completion ends the completion there:
// the table does not open again.
TEST_F(FormFlowTest, EscInAPickListDuringF10StopsTheCompletionOnTheField) {
    store(full_record(3));
    prepare(3, kit::CHANGE);
    h.key(keys::ENTER)
        .key(keys::CTRL_HOME)
        .type("zz")
        .key(keys::F10)
        .checkpoint([&] { EXPECT_TRUE(on_screen(SCALE_TITLE)); })
        .key(keys::ESC)
        .checkpoint([&] {
            EXPECT_FALSE(on_screen(SCALE_TITLE));
            expect_cursor_at(DELUXE_SCALE);
        })
        .key(keys::CTRL_ESC);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(describe(*stored(3)), describe(full_record(3)));
}

// ---- The prototype marks ------------------------------------------------------

TEST_F(FormFlowTest, BlankPrototypeMarksBeepAndF2PicksThemFromTheRailroadTable) {
    records::RosRecord r = full_record(3);
    r.PROROAD = "";
    store(r);
    prepare(3, kit::CHANGE);
    for (int i = 0; i < 13; ++i) h.key(keys::ENTER);  // fields 2 to 14
    h.checkpoint([&] { expect_cursor_at(DELUXE_PROROAD); })
        .key(keys::ENTER)
        .checkpoint([&] {
            EXPECT_EQ(h.beeps(), 1);
            expect_cursor_at(DELUXE_PROROAD);
        })
        .type("s")
        .key(keys::F2)
        .checkpoint([&] { EXPECT_TRUE(on_screen(NAME_TITLE)); })
        .key(keys::ENTER)  // the table opened at the nearest marks, SP
        .checkpoint([&] {
            EXPECT_EQ(shown(DELUXE_PROROAD.row, DELUXE_PROROAD.col, 6), "SP");
            expect_cursor_at(DELUXE_PRONUMBER);
        })
        .key(keys::F2)  // F2 means nothing in another field
        .checkpoint([&] {
            EXPECT_EQ(h.beeps(), 2);
            EXPECT_FALSE(on_screen(NAME_TITLE));
            EXPECT_EQ(h.cursor().row, DELUXE_PRONUMBER.row);
        })
        .key(keys::F10);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::DONE);
    EXPECT_EQ(describe(*stored(3)), describe(full_record(3)));
}

TEST_F(FormFlowTest, F10StopsAtBlankPrototypeMarks) {
    prepare_add(7);
    h.type("boxcar").key(keys::ENTER).type("ho").key(keys::ENTER).type("up").key(keys::ENTER);
    h.type("1")
        .key(keys::ENTER)
        .type("a")
        .key(keys::ENTER)
        .type("b")
        .key(keys::F10)
        .checkpoint([&] {
            EXPECT_EQ(h.beeps(), 1);
            expect_cursor_at(DELUXE_PROROAD);
        })
        .key(keys::F2)
        .key(keys::ESC)  // nothing picked: the cursor stays, no beep
        .checkpoint([&] {
            EXPECT_EQ(h.beeps(), 1);
            expect_cursor_at(DELUXE_PROROAD);
        })
        .key(keys::CTRL_ESC);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(roster_count(), 0);
}

// ---- Deleting -----------------------------------------------------------------

TEST_F(FormFlowTest, TheDeleteConfirmationDeletesOnEnterOrF10Only) {
    struct Case {
        void (*form)();
        std::vector<int> keys;
        bool deleted;
        int beeps;
    };
    // clang-format off
    const std::vector<Case> cases{
        {RECORDFORM, {keys::ENTER}, true, 0},
        {RECORDFORM, {keys::F10}, true, 0},
        {SHORTFORM, {keys::ENTER}, true, 0},
        {RECORDFORM, {keys::ESC}, false, 0},
        {SHORTFORM, {keys::UP}, false, 0},
        {RECORDFORM, {'X', keys::DOWN, keys::ESC}, false, 2},
        {SHORTFORM, {'X', keys::ENTER}, true, 1},
    };
    // clang-format on
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(++n);
        screen::reset();  // each case in a fresh screen, where RECORDFORM opens at row 1, column 1
        h.speaker.tones.clear();
        store(full_record(3));
        prepare(3, kit::REMOVE);
        const bool deluxe = c.form == RECORDFORM;
        h.checkpoint([&] {
            const At message = deluxe ? DELUXE_MESSAGE : SHORT_MESSAGE;
            EXPECT_EQ(h.text(message.row, message.col, 30), screen::centre("Press Enter to Delete", 30));
            EXPECT_EQ(shown(deluxe ? 5 : 8, deluxe ? 36 : 6, 30), "BOXCAR");
        });
        for (int k : c.keys) h.key(k);
        c.form();
        EXPECT_TRUE(h.script_done());
        EXPECT_EQ(REQUEST, c.deleted ? kit::DONE : kit::REMOVE);
        EXPECT_EQ(roster_count(), c.deleted ? 0 : 1);
        EXPECT_EQ(h.beeps(), c.beeps);
        if (!c.deleted) {
            records::ROSTER().get(records::ROS_AUTONUMBER);
            records::ROSTER().remove();
        }
    }
}

// ---- Help -----------------------------------------------------------------------

TEST_F(FormFlowTest, F1OpensTheFormsHelpAndComesBackToTheSameField) {
    struct Case {
        void (*form)();
        const char* help_text;
        At field;
    };
    const std::vector<Case> cases{
        {SHORTFORM, "All fields on this form must be", SHORT_SCALE},
        {RECORDFORM, "The six fields on the top portion", DELUXE_SCALE},
    };
    for (const Case& c : cases) {
        screen::reset();
        prepare_add(7);
        h.type("boxcar").key(keys::ENTER).type("ho").key(keys::F1).checkpoint([&] {
            EXPECT_TRUE(on_screen(c.help_text)) << h.dump();
            // The help window covers the form's field.
            EXPECT_NE(h.cursor().row * 100 + h.cursor().col, c.field.row * 100 + c.field.col);
        });
        h.key(keys::ENTER);  // leaving the help with Enter sets REQUEST to 0 there
        h.checkpoint([&] {
             expect_cursor_at(c.field);
             EXPECT_EQ(REQUEST, kit::ADD);
             EXPECT_EQ(ROS.MODSCALE.clip(), "HO");  // taken from the screen before the help
         }).key(keys::CTRL_ESC);
        c.form();
        EXPECT_EQ(REQUEST, kit::ADD);
    }
}

// ---- Write errors -------------------------------------------------------------------

TEST_F(FormFlowTest, ADuplicateRecordNumberIsShownAndTheFormGoesBackToField2) {
    store(full_record(5));
    prepare_add(5);
    type_short_record();
    h.key(keys::F10)
        .checkpoint([&] {
            EXPECT_EQ(h.text(SHORT_MESSAGE.row, SHORT_MESSAGE.col, 30), screen::centre("CREATES DUPLICATE KEY", 30));
            expect_cursor_at(SHORT_CATEGORY);
            EXPECT_EQ(roster_count(), 1);
        })
        .key(keys::CTRL_ESC);
    SHORTFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::ADD);
    EXPECT_EQ(describe(*stored(5)), describe(full_record(5)));
}

TEST_F(FormFlowTest, AFailedWriteKeepsTheFormOpenWithTheTypedRecord) {
    prepare_add(9);
    type_deluxe_record();
    records::testing::arm_disk_fault({.on = records::testing::FaultOn::Write, .count = 1000});
    h.key(keys::F10)
        .checkpoint([&] { EXPECT_TRUE(on_screen("'Error: ACCESS DENIED Adding to R'")) << h.dump(); })
        .key(keys::ENTER)
        .checkpoint([&] {
            EXPECT_EQ(h.text(DELUXE_MESSAGE.row, DELUXE_MESSAGE.col, 30), screen::centre("ACCESS DENIED", 30));
            expect_cursor_at(DELUXE_CATEGORY);
            EXPECT_EQ(shown(DELUXE_CATEGORY.row, DELUXE_CATEGORY.col, 30), "BOXCAR");
            EXPECT_EQ(shown(20, 11, 60), "first line of notes");
            EXPECT_EQ(REQUEST, kit::ADD);
            EXPECT_EQ(roster_count(), 0);  // nothing half-written
            records::testing::disarm_disk_fault();
        })
        .key(keys::F10);  // the disk works again: saving now stores what was typed
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::DONE);
    ASSERT_TRUE(stored(9));
    EXPECT_EQ(stored(9)->NOTES.clip(), "first line of notes");
}

TEST_F(FormFlowTest, AFailedChangeCanBeSavedAgainOnceTheDiskWorks) {
    store(full_record(3));
    prepare(3, kit::CHANGE);
    records::testing::arm_disk_fault({.on = records::testing::FaultOn::Write, .count = 1000});
    h.key(keys::CTRL_HOME)
        .type("flatcar")
        .key(keys::F10)
        .checkpoint([&] { EXPECT_TRUE(on_screen("'Error: ACCESS DENIED Changing RO'")) << h.dump(); })
        .key(keys::ENTER)
        .checkpoint([] { records::testing::disarm_disk_fault(); })
        .key(keys::F10);
    SHORTFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::DONE);
    records::RosRecord expected = full_record(3);
    expected.CATEGORY = "FLATCAR";
    EXPECT_EQ(describe(*stored(3)), describe(expected));
    EXPECT_EQ(roster_count(), 1);
}

TEST_F(FormFlowTest, AFailedDeleteWaitsAtTheConfirmationAndCanBeConfirmedAgain) {
    store(full_record(3));
    prepare(3, kit::REMOVE);
    records::testing::arm_disk_fault({.on = records::testing::FaultOn::Write, .count = 1000});
    h.key(keys::ENTER)
        .checkpoint([&] { EXPECT_TRUE(on_screen("'Error: ACCESS DENIED Deleting fr'")) << h.dump(); })
        .key(keys::ENTER)
        .checkpoint([&] {
            EXPECT_EQ(h.text(DELUXE_MESSAGE.row, DELUXE_MESSAGE.col, 30), screen::centre("ACCESS DENIED", 30));
            // (no read here: it would make the record current again and hide
            // a delete that lost it)
            EXPECT_EQ(REQUEST, kit::REMOVE);
            records::testing::disarm_disk_fault();
        })
        .key(keys::ENTER);  // the confirmation again: the delete goes through now
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, kit::DONE);
    EXPECT_EQ(roster_count(), 0);
}

}  // namespace
}  // namespace roster_forms
