// The lookup entry forms as the user sees them: their windows, the message
// line, the field rules, saving with Enter and F10, leaving without writing,
// the delete confirmation and write errors.
#include <ostream>
#include <string>
#include <vector>

#include "lookup_fixture.h"
#include "records/fault_injection.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "tables/engine/entry_form.h"
#include "tables/lookup_tables.h"
#include "tables/tables.h"

namespace tables_test {
namespace {

namespace keys = screen::keys;

// Called on their own, with no field used before, the forms open at row 2,
// column 1 (the placing rule); these are their cells on the screen.
constexpr int MESSAGE_ROW = 3;
constexpr int CAT_MESSAGE_COL = 4;
constexpr int SCALE_MESSAGE_COL = 4;
constexpr int NAME_MESSAGE_COL = 14;

class LookupFormTest : public LookupTest {
protected:
    // The fault is switched off before the files are closed, so that one left armed by a test that
    // stopped early does not reach the closing or the next test.
    void TearDown() override {
        records::testing::disarm_disk_fault();
        LookupTest::TearDown();
    }

    // The buffer and file as a table leaves them for an add.
    static void prepare_add(records::RecordFile& file) {
        file.clear();
        // Position 0 stands for no record: the add test below checks that the position is no
        // longer 0 after a save.
        file.get(0);
        REQUEST = kit::ADD;
    }
    // ... and for a change or delete: the record read by position.
    static void prepare(records::RecordFile& file, records::Key key, int request) {
        // The caller must first put the key's value in the record buffer. If the record is not
        // found, the assertion returns from this helper alone, with REQUEST not yet set, and the
        // test goes on.
        file.get(key);
        ASSERT_EQ(records::error_code(), 0);
        file.get(file.position());
        REQUEST = static_cast<std::int16_t>(request);
    }

    // Gives all 30 cells with their blanks, so it must be compared with a text padded by centred,
    // and remains of a longer message would show.
    std::string message(int col) const { return h.text(MESSAGE_ROW, col, 30); }
};

std::string centred(std::string_view text) { return screen::centre(text, 30); }

// A frame line as UTF-8: left, fill, the joint at window column 23, fill, right.
std::string frame(const char* left, const char* fill, const char* joint, const char* right) {
    // Makes 36 cells: left in column 1, 34 from the loop for columns 2 to 35, with the joint at
    // 23, and right in column 36. A line without a joint passes its fill as the joint.
    std::string s = left;
    for (int col = 2; col <= 35; ++col) s += col == 23 ? joint : fill;
    return s + right;
}

// ---- The windows -----------------------------------------------------------

TEST_F(LookupFormTest, CatFormDrawsItsFrameFieldsAndKeyLine) {
    add_categories({"BOXCAR"});
    records::CAT.CATEGORY = "BOXCAR";
    prepare(records::RRCAT(), records::CAT_RRCATEGORY, 2);
    // The steps are only queued here; they are played while CATFORM runs. The expectations sit in
    // the checkpoint because they are about the screen while the form is open.
    h.checkpoint([&] {
         // The window at row 2, column 1: 8 rows of frame and a shadow.
         EXPECT_EQ(h.utf8(2, 1, 1), "┌");
         EXPECT_EQ(h.attr(2, 1), 0x39);  // light blue on cyan
         EXPECT_EQ(h.utf8(7, 1, 36), frame("├", "─", "┬", "┤"));
         EXPECT_EQ(h.attr(7, 1), 0x39);
         EXPECT_EQ(h.attr(7, 2), 0x13);  // the inner line cyan on blue
         EXPECT_EQ(h.utf8(8, 23, 1), "│");
         EXPECT_EQ(h.attr(8, 23), 0x13);
         EXPECT_EQ(h.utf8(9, 1, 36), frame("└", "─", "┴", "┘"));
         EXPECT_EQ(h.text(5, 7, 25), "Equipment Category - Type");
         EXPECT_EQ(h.attr(5, 7), 0x1F);
         EXPECT_EQ(h.text(8, 3, 20), "ENTER or F-10 = Save");
         EXPECT_EQ(h.text(8, 25, 10), "ESC = Exit");
         EXPECT_EQ(h.attr(8, 3), 0x1E);
         EXPECT_EQ(message(CAT_MESSAGE_COL), centred("Record will be Changed"));
         EXPECT_EQ(h.attr(MESSAGE_ROW, CAT_MESSAGE_COL), 0x1E);
         // The field being edited: black on light grey.
         EXPECT_EQ(h.text(6, 4, 30), records::Text<30>("BOXCAR").str());
         EXPECT_TRUE(h.all_attr(6, 4, 1, 30, 0x70));
         // The window covers rows 2 to 9 and columns 1 to 36, and its shadow lies one row down and
         // one column right. So (3,37) and (10,2) are darkened, while (2,37) and (10,1) lie just
         // outside the shadow and keep 0x07.
         EXPECT_EQ(h.attr(3, 37), 0x08);
         EXPECT_EQ(h.attr(10, 2), 0x08);
         EXPECT_EQ(h.attr(2, 37), 0x07);
         EXPECT_EQ(h.attr(10, 1), 0x07);
     }).key(keys::ESC);
    CATFORM();
    // A form that returned too early would leave checkpoints unplayed and their expectations
    // unchecked, so this line is what proves that they ran.
    EXPECT_TRUE(h.script_done());
}

TEST_F(LookupFormTest, ScaleFormDrawsItsFrame) {
    prepare_add(records::SCALES());
    h.checkpoint([&] {
         EXPECT_EQ(h.utf8(2, 1, 36), frame("╒", "═", "═", "╕"));
         EXPECT_EQ(h.attr(2, 1), 0x39);
         EXPECT_EQ(h.utf8(6, 1, 36), frame("├", "─", "┬", "┤"));
         EXPECT_EQ(h.attr(6, 2), 0x1B);  // light cyan on blue
         EXPECT_EQ(h.utf8(7, 23, 1), "│");
         EXPECT_EQ(h.attr(7, 23), 0x1B);
         EXPECT_EQ(h.utf8(8, 1, 36), frame("╘", "═", "╧", "╛"));
         EXPECT_EQ(h.text(5, 10, 12), "MODEL SCALE:");
         EXPECT_EQ(h.text(7, 3, 20), "ENTER or F-10 = SAVE");
         EXPECT_EQ(h.text(7, 25, 10), "ESC = EXIT");
         EXPECT_TRUE(h.all_attr(5, 24, 1, 4, 0x70));
     }).key(keys::ESC);
    SCALEFORM();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LookupFormTest, NameFormDrawsItsFrame) {
    prepare_add(records::ROADNAME());
    h.checkpoint([&] {
         EXPECT_EQ(h.attr(2, 1), 0x31);  // blue on cyan
         // This window is wider, as the name field alone reaches column 53 (14 + 40 - 1), and its
         // divider stands at column 30, so frame, with its 36 cells and joint at 23, does not fit.
         EXPECT_EQ(h.utf8(8, 30, 1), "┬");
         EXPECT_EQ(h.utf8(9, 30, 1), "│");
         EXPECT_EQ(h.utf8(10, 30, 1), "┴");
         EXPECT_EQ(h.text(5, 4, 9), "ROADNAME:");
         EXPECT_EQ(h.text(7, 18, 15), "REPORTING MARK:");
         EXPECT_EQ(h.text(9, 9, 12), "F-10 to SAVE");
         EXPECT_EQ(h.text(9, 38, 11), "ESC to EXIT");
         EXPECT_TRUE(h.all_attr(5, 14, 1, 40, 0x70));  // name being edited
         EXPECT_TRUE(h.all_attr(7, 34, 1, 6, 0x0F));   // marks white on black
         EXPECT_EQ(message(NAME_MESSAGE_COL), centred("Record will be Added"));
     }).key(keys::ESC);
    NAMEFORM();
    EXPECT_TRUE(h.script_done());
}

TEST_F(LookupFormTest, TheFormOpensNextToTheHighlightedRow) {
    add_scales({"HO", "N", "O"});
    // SCALETABLE at row 2, column 1; its third row is screen row 7, the bar
    // columns 6-11: the form opens below it, from column 12.
    h.keys({keys::DOWN, keys::DOWN, keys::ENTER})
        .checkpoint([&] {
            EXPECT_EQ(h.utf8(8, 12, 1), "╒");
            // The form's corner has moved from (2,1) to (8,12), 6 rows down and 11 columns right,
            // so the scale field moves from (5,24) to (11,35).
            EXPECT_EQ(h.text(11, 35, 4), "O   ");
        })
        .keys({keys::ESC, keys::ESC});
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
}

// ---- The message line ------------------------------------------------------

struct MessageCase {
    const char* name;
    int request;
    const char* message;
    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
};

class FormMessages : public LookupFormTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(FormMessages, TheMessageLineNamesTheRequestCentred) {
    add_scales({"HO"});
    records::SCA.SCALE = "HO";
    if (GetParam().request == 1)
        prepare_add(records::SCALES());
    else
        prepare(records::SCALES(), records::SCA_MODSCALE, GetParam().request);
    // Old text is put here on purpose: the test fails if the form shows or keeps it instead of
    // writing its own message.
    FORM_MESSAGE = "left from the last form";
    h.checkpoint([&] { EXPECT_EQ(message(SCALE_MESSAGE_COL), centred(GetParam().message)); }).key(keys::CTRL_ESC);
    SCALEFORM();
    EXPECT_TRUE(h.script_done());
    // The global keeps the centred text.
    EXPECT_EQ(FORM_MESSAGE.str(), centred(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Requests, FormMessages,
                         ::testing::Values(MessageCase{"Add", kit::ADD, "Record will be Added"},
                                           MessageCase{"Change", kit::CHANGE, "Record will be Changed"},
                                           MessageCase{"Delete", kit::REMOVE, "Press Enter to Delete"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The field rules and saving ------------------------------------------------

TEST_F(LookupFormTest, AScaleIsShownAndStoredInCapitalsWithoutLeadingBlanks) {
    prepare_add(records::SCALES());
    // Capitals appear while typing, but the leading blank stays on the screen until the field is
    // completed: " ho" is first shown as " HO " and then stored as "HO".
    h.type(" ho").checkpoint([&] { EXPECT_EQ(h.text(5, 24, 4), " HO "); }).key(keys::ENTER);
    SCALEFORM();
    EXPECT_TRUE(h.script_done());
    // A save sets REQUEST to 0; a form left without writing keeps the request it was given.
    EXPECT_EQ(REQUEST, 0);
    EXPECT_NE(records::SCALES().position(), 0);  // the record added is current
    EXPECT_EQ(scales(), std::vector<std::string>{"HO"});
}

TEST_F(LookupFormTest, ABlankFieldCannotBeCompleted) {
    prepare_add(records::SCALES());
    h.key(keys::ENTER)
        .checkpoint([&] {
            EXPECT_EQ(h.cursor().row, 5);
            EXPECT_EQ(h.cursor().col, 24);
        })
        .key(keys::F10)  // the completion stops in the blank field too
        .checkpoint([&] { EXPECT_TRUE(scales().empty()); })
        .type("n")
        .key(keys::ENTER);
    SCALEFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(scales(), std::vector<std::string>{"N"});
}

TEST_F(LookupFormTest, EnterMovesFromFieldToFieldAndTheLastOneWrites) {
    prepare_add(records::ROADNAME());
    h.type("union pacific")
        .key(keys::ENTER)
        .checkpoint([&] {
            // The checkpoint can call names while the form is open because the file is still
            // empty: no record is loaded over the typed text.
            EXPECT_TRUE(names().empty());
            EXPECT_EQ(h.cursor().row, 7);
            EXPECT_EQ(h.cursor().col, 34);
        })
        .type("up")
        .key(keys::ENTER);
    NAMEFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 0);
    EXPECT_EQ(names(), std::vector<std::string>{"UNION PACIFIC/UP"});
}

TEST_F(LookupFormTest, F10InTheNameFieldOfAChangeStoresBothFieldsAndWritesAtOnce) {
    add_names({{"UNION PACIFIC", "UP"}});
    records::ROA.RPTMARK = "UP";
    prepare(records::ROADNAME(), records::ROA_ROADNAME_KEY, 2);
    // F10 is pressed in the name field, so the form must run on through the marks without stopping
    // and keep their stored UP. The new name has 16 characters against the old 13, so typing over
    // the old one leaves none of it behind.
    h.type("SOUTHERN PACIFIC").key(keys::F10);
    NAMEFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 0);
    EXPECT_EQ(names(), std::vector<std::string>{"SOUTHERN PACIFIC/UP"});
}

// ---- Leaving without writing ------------------------------------------------------

struct LeaveCase {
    const char* name;
    int request;
    std::vector<int> keys;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class LeavingANameForm : public LookupFormTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingANameForm, WritesNothingAndKeepsTheRequest) {
    add_names({{"UNION PACIFIC", "UP"}});
    const LeaveCase& c = GetParam();
    if (c.request == 1) {
        prepare_add(records::ROADNAME());
    } else {
        records::ROA.RPTMARK = "UP";
        prepare(records::ROADNAME(), records::ROA_ROADNAME_KEY, c.request);
    }
    for (int k : c.keys) h.key(k);
    NAMEFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, c.request);
    EXPECT_EQ(names(), std::vector<std::string>{"UNION PACIFIC/UP"});
}

// Once something is typed in a field, the first ESC only ends that typing and a second one leaves,
// so B, N needs two; an untouched first field needs one. From the marks, ESC first goes back to
// the name. Ctrl-Esc leaves at once from either field, and at the delete confirmation ESC and Up
// leave as well. The script_done check fails a case that has a key left over.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingANameForm,
    ::testing::Values(LeaveCase{"EscInTheFirstFieldOfAnAdd", 1, {'B', 'N', keys::ESC, keys::ESC}},
                      LeaveCase{"EscInTheFirstFieldOfAChange", 2, {keys::ESC}},
                      LeaveCase{"UpThenEscInAChange", 2, {keys::UP, keys::ESC}},
                      LeaveCase{"EscBackFromTheMarksOfAChange", 2, {keys::ENTER, keys::ESC, keys::ESC}},
                      LeaveCase{"CtrlEscAfterTypingInAnAdd", 1, {'B', 'N', keys::CTRL_ESC}},
                      LeaveCase{"CtrlEscInTheMarksOfAChange", 2, {'X', keys::ENTER, 'Y', keys::CTRL_ESC}},
                      LeaveCase{"CtrlEscAtTheDeleteConfirmation", 3, {keys::CTRL_ESC}},
                      LeaveCase{"EscAtTheDeleteConfirmation", 3, {keys::ESC}},
                      LeaveCase{"UpAtTheDeleteConfirmation", 3, {keys::UP}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookupFormTest, EscInTheFormLeavesTheTableOnTheSamePage) {
    add_scales(even_scales(10, 30));
    std::string before;
    // PGDN and DOWN move off the starting page first, so that a table reset to its top would be
    // noticed. After the 9, one ESC ends the typing and the next leaves the form; the one after
    // the checkpoint closes the table.
    h.keys({keys::PGDN, keys::DOWN})
        .checkpoint([&] { before = page(SCALE_PAGE); })
        .keys({keys::ENTER, '9', keys::ESC, keys::ESC})
        .checkpoint([&] { EXPECT_EQ(page(SCALE_PAGE), before); })
        .key(keys::ESC);
    SCALETABLE();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(scales(), even_scales(10, 30));
}

// ---- Deleting ----------------------------------------------------------------------

TEST_F(LookupFormTest, TheDeleteFormShowsTheRecordAndWaitsAtTheConfirmation) {
    add_categories({"BOXCAR"});
    records::CAT.CATEGORY = "BOXCAR";
    prepare(records::RRCAT(), records::CAT_RRCATEGORY, 3);
    h.checkpoint([&] {
         EXPECT_EQ(h.text(6, 4, 6), "BOXCAR");
         // No field is open for input at the confirmation, hence the resting colour and the hidden
         // cursor.
         EXPECT_TRUE(h.all_attr(6, 4, 1, 30, 0x0F));  // shown, not edited
         EXPECT_FALSE(h.cursor().visible);
         EXPECT_EQ(message(CAT_MESSAGE_COL), centred("Press Enter to Delete"));
     })
        .keys({'A', keys::DEL})
        .checkpoint([&] {
            // One beep for each refused key: neither the letter nor DEL deletes the record or
            // leaves the form.
            EXPECT_EQ(h.beeps(), 2);
            EXPECT_EQ(message(CAT_MESSAGE_COL), centred("Press Enter to Delete"));
        })
        .key(keys::ENTER);
    CATFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 0);
    EXPECT_TRUE(categories().empty());
}

TEST_F(LookupFormTest, F10AtTheDeleteConfirmationDeletes) {
    add_categories({"BOXCAR", "TANK CAR"});
    records::CAT.CATEGORY = "BOXCAR";
    prepare(records::RRCAT(), records::CAT_RRCATEGORY, 3);
    h.key(keys::F10);
    CATFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 0);
    EXPECT_EQ(categories(), std::vector<std::string>{"TANK CAR"});
}

// ---- Write errors -------------------------------------------------------------------

TEST_F(LookupFormTest, AFailedAddIsShownInTheStopWindowCutTo32Characters) {
    prepare_add(records::ROADNAME());
    records::testing::arm_disk_fault({.on = records::testing::FaultOn::Write, .count = 1000});
    h.type("UNION PACIFIC")
        .key(keys::ENTER)
        .type("UP")
        .key(keys::ENTER)
        .checkpoint([&] {
            // The 32 characters are "Error: " (7), "ACCESS DENIED" (13) and " Adding to R" (12);
            // with the two quotes the text takes 34 of the 46 columns.
            EXPECT_NE(find("Program Stop").first, 0) << h.dump();
            // 'Error: ACCESS DENIED Adding to R' centred in columns 18-63.
            EXPECT_EQ(h.text(13, 18, 46), screen::centre("'Error: ACCESS DENIED Adding to R'", 46)) << h.dump();
        })
        .key(keys::ENTER)
        // Going on from the stop window keeps the form open with what was
        // typed, the error on the message line and the cursor in field 2;
        // nothing was written.
        .checkpoint([&] {
            EXPECT_EQ(message(NAME_MESSAGE_COL), centred("ACCESS DENIED")) << h.dump();
            EXPECT_EQ(h.text(5, 14, 13), "UNION PACIFIC");
            EXPECT_EQ(h.text(7, 34, 2), "UP");
            // Row 5 is the name's row, so the cursor has gone back from the marks in row 7, where
            // the write was started.
            EXPECT_EQ(h.cursor().row, 5);
            EXPECT_TRUE(names().empty());
            // This has to happen inside the checkpoint: the F10 after it is played while NAMEFORM
            // is still running, and its write would fail again with the fault armed.
            records::testing::disarm_disk_fault();
        })
        .key(keys::F10);  // the disk works again: saving now writes the typed record
    NAMEFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 0);
    EXPECT_EQ(names(), std::vector<std::string>{"UNION PACIFIC/UP"});
}

TEST_F(LookupFormTest, AFailedChangeIsShownInTheStopWindowAndLeavesTheRecordAsStored) {
    add_categories({"BOXCAR"});
    records::CAT.CATEGORY = "BOXCAR";
    prepare(records::RRCAT(), records::CAT_RRCATEGORY, 2);
    // Armed after add_categories and prepare, because the add needs the disk to accept writes.
    records::testing::arm_disk_fault({.on = records::testing::FaultOn::Write, .count = 1000});
    h.type("FLATCAR")
        .key(keys::ENTER)
        .checkpoint([&] {
            // "Error: ACCESS DENIED Changing RRCAT" keeps its first 32 characters.
            EXPECT_EQ(h.text(13, 18, 46), screen::centre("'Error: ACCESS DENIED Changing RR'", 46)) << h.dump();
        })
        .key(keys::ENTER)
        .checkpoint([&] {
            EXPECT_EQ(message(CAT_MESSAGE_COL), centred("ACCESS DENIED")) << h.dump();
            EXPECT_EQ(h.text(6, 4, 7), "FLATCAR");
        })
        .key(keys::ESC);
    CATFORM();
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 2);
    records::testing::disarm_disk_fault();
    EXPECT_EQ(categories(), std::vector<std::string>{"BOXCAR"});
}

TEST_F(LookupFormTest, EscInTheStopWindowEndsTheProgram) {
    add_scales({"HO"});
    records::SCA.SCALE = "HO";
    prepare(records::SCALES(), records::SCA_MODSCALE, 3);
    records::testing::arm_disk_fault({.on = records::testing::FaultOn::Write, .count = 1000});
    h.key(keys::ENTER)
        .checkpoint([&] { EXPECT_NE(find("'Error: ACCESS DENIED Deleting fr'").first, 0) << h.dump(); })
        .key(keys::ESC);
    // ESC in the stop window leaves by an exception that passes out of SCALEFORM, so there is no
    // normal return to check; what counts is that HO is still stored afterwards.
    EXPECT_THROW(SCALEFORM(), screen::EndProgram);
    records::testing::disarm_disk_fault();
    EXPECT_EQ(scales(), std::vector<std::string>{"HO"});
}

// A form over the roster, whose record numbers refuse duplicates: the one
// write error the form itself answers.
const screen::Window& roster_form_window() {
    using namespace screen;
    // clang-format off
    static const Window window{
        .height = 6, .width = 40, .colour = on(WHITE, BLUE),
        .items = {
            Display{.row = 2, .col = 4, .id = tables::FORM_MESSAGE_LINE, .format = string_of(30)},
            Placeholder{.row = 2, .col = 38},
            Entry{.row = 4, .col = 4, .format = string_of(30), .var = records::ROS.CATEGORY,
                  .colour = on(WHITE, BLACK), .edit = on(BLACK, LIGHT_GREY),
                  .attrs = {.required = true, .upper = true, .left_justify = true}},
            Placeholder{.row = 4, .col = 36},
            Pause{.row = 4, .col = 36},
        }};
    // clang-format on
    return window;
}

// Calls run_form with its own form definition over a roster that already holds record number 1,
// with the buffer prepared to add the same number again. The window has an entry for the category
// alone, so nothing typed can cure the clash.
class DuplicateKeyTest : public LookupFormTest {
protected:
    void SetUp() override {
        LookupFormTest::SetUp();
        records::ROSTER().create();
        ASSERT_EQ(records::error_code(), 0);
        records::ROSTER().clear();
        records::ROS.RECORDNUMBER = records::Decimal<5, 0>(1);
        records::ROS.CATEGORY = "BOXCAR";
        records::ROSTER().add();
        ASSERT_EQ(records::error_code(), 0);
        prepare_add(records::ROSTER());
        // Set after prepare_add because that clears the buffer; set before, the number would be
        // wiped and the add would not clash with the stored record.
        records::ROS.RECORDNUMBER = records::Decimal<5, 0>(1);  // already taken
        def = tables::FormDef{.window = &roster_form_window(),
                              .file = &records::ROSTER,
                              .file_label = "ROSTER",
                              .message = tables::FORM_MESSAGE_LINE};
    }
    // Counts by walking the key until the first error, which the end of the file also gives. Each
    // record read replaces the roster buffer, so call it only when the typed category is no longer
    // needed.
    int roster_records() {
        int n = 0;
        records::ROSTER().set(records::ROS_AUTONUMBER);
        for (;;) {
            records::ROSTER().next();
            if (records::error_code() != 0) return n;
            ++n;
        }
    }
    tables::FormDef def;
};

TEST_F(DuplicateKeyTest, ADuplicateKeyIsShownOnTheMessageLineAndTheFormStaysInField2) {
    h.type("flatcar")
        .key(keys::ENTER)
        .checkpoint([&] {
            // No stop window has to be answered: the script goes from Enter straight to this
            // checkpoint, with the error already on the message line. FLATCAR differs from BOXCAR,
            // so the clash is in the record number alone.
            EXPECT_EQ(h.text(MESSAGE_ROW, 4, 30), centred("CREATES DUPLICATE KEY")) << h.dump();
            EXPECT_EQ(h.cursor().row, 5);
            EXPECT_EQ(h.cursor().col, 4);
            EXPECT_EQ(roster_records(), 1);
        })
        .key(keys::ESC);
    tables::run_form(def);
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 1);
}

// F10 completes the rest of the form without waiting. The refused write has to end that, or the
// form would go round and try the same write again; the checkpoint finds it waiting for a key in
// the category.
TEST_F(DuplicateKeyTest, ADuplicateKeyEndsAnF10CompletionInField2) {
    h.type("flatcar")
        .key(keys::F10)
        .checkpoint([&] {
            EXPECT_EQ(h.text(MESSAGE_ROW, 4, 30), centred("CREATES DUPLICATE KEY")) << h.dump();
            EXPECT_EQ(h.cursor().row, 5);
        })
        .key(keys::CTRL_ESC);
    tables::run_form(def);
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 1);
    EXPECT_EQ(roster_records(), 1);
}

}  // namespace
}  // namespace tables_test
