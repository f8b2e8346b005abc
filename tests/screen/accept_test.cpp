// The accept loop: where it starts and returns, placeholders, Esc and Up,
// alerted keys, complete the screen.
#include <string>

#include "harness/harness.h"
#include "screen/screen.h"

using namespace screen;
namespace keys = screen::keys;

namespace {

// A form of the usual shape: two leading placeholders, three entry fields
// (the middle one required), a number, a write placeholder.
class AcceptTest : public harness::ScreenTest {
protected:
    values::Text<10> name{"ALPHA"};
    values::Text<6> mark{""};
    values::Text<8> note{"old"};
    values::Decimal<5, 2> cost{1250};
    // clang-format off
    const Window form{
        .height = 10, .width = 40, .row = 5, .col = 10, .colour = on(WHITE, BLUE),
        .items = {
            Placeholder{.row = 1, .col = 30},
            Placeholder{.row = 1, .col = 30},
            Entry{.row = 3, .col = 5, .var = name, .colour = on(WHITE, BLACK), .edit = on(BLACK, LIGHT_GREY)},
            Entry{.row = 4, .col = 5, .var = mark, .colour = on(WHITE, BLACK),
                  .attrs = {.required = true, .upper = true}},
            Entry{.row = 5, .col = 5, .var = note, .colour = on(WHITE, BLACK)},
            Entry{.row = 6, .col = 5, .format = SHAPE_9, .var = cost, .colour = on(WHITE, BLACK)},
            Placeholder{.row = 8, .col = 30},
        }};
    // clang-format on

    // Screen positions of the entry fields.
    static constexpr int NAME_ROW = 7, MARK_ROW = 8, NOTE_ROW = 9, COST_ROW = 10, COL = 14;
};

}  // namespace

TEST_F(AcceptTest, FirstAcceptPassesThePlaceholdersAndWaitsInTheFirstRealField) {
    auto w = open(form);
    display_fields();
    h.checkpoint([&] {
        EXPECT_EQ(h.text(NAME_ROW, COL, 10), "ALPHA     ");
        EXPECT_TRUE(h.all_attr(NAME_ROW, COL, 1, 10, 0x70));  // editing colour
        EXPECT_TRUE(h.cursor().visible);
        EXPECT_EQ(h.cursor().row, NAME_ROW);
        EXPECT_EQ(h.cursor().col, COL);
    });
    h.key(keys::ENTER);
    accept();
    EXPECT_EQ(current_field(), 1);
    EXPECT_EQ(key_code(), 0);  // a placeholder reads no key
    accept();
    EXPECT_EQ(current_field(), 2);
    accept();
    EXPECT_EQ(current_field(), 3);
    EXPECT_EQ(key_code(), keys::ENTER);
    EXPECT_EQ(next_field(), 4);
    EXPECT_TRUE(h.all_attr(NAME_ROW, COL, 1, 10, 0x0F));  // back in its own colour
    EXPECT_FALSE(h.cursor().visible);
    EXPECT_TRUE(h.script_done());
}

TEST_F(AcceptTest, EscAndUpInTheFirstRealFieldReturnAtThePlaceholderBeforeIt) {
    for (int key : {keys::ESC, keys::UP}) {
        auto w = open(form);
        accept();
        accept();
        h.key(key);
        accept();
        EXPECT_EQ(current_field(), 2);
        EXPECT_EQ(key_code(), key);
        EXPECT_EQ(next_field(), 3);
    }
}

TEST_F(AcceptTest, EscInALaterFieldStepsBackWithoutReturning) {
    auto w = open(form);
    select_field(4);
    h.type("CSX").key(keys::ENTER);  // field 4 returns
    accept();
    ASSERT_EQ(current_field(), 4);
    // In field 5, Esc goes back to field 4, Enter there returns at field 4.
    h.checkpoint([&] { EXPECT_EQ(h.cursor().row, NOTE_ROW); });
    h.key(keys::ESC).checkpoint([&] { EXPECT_EQ(h.cursor().row, MARK_ROW); }).key(keys::ENTER);
    accept();
    EXPECT_EQ(current_field(), 4);
    EXPECT_EQ(key_code(), keys::ENTER);
    EXPECT_EQ(mark.str(), "CSX   ");
}

TEST_F(AcceptTest, NextAcceptStartsAfterTheLastFieldAndWrapsToTheFirst) {
    auto w = open(form);
    select_field(7);
    accept();
    EXPECT_EQ(current_field(), 7);
    EXPECT_EQ(next_field(), 1);
    accept();
    EXPECT_EQ(current_field(), 1);
    select_field(current_field() + 1);
    EXPECT_EQ(next_field(), 2);
}

TEST_F(AcceptTest, AlertedKeyEndsTheFieldAndStoresNothing) {
    auto w = open(form);
    display_fields();
    select_field(3);
    clear_alerts();
    alert(keys::CTRL_ESC);
    alert(keys::F10);
    h.type("BRAVO").key(keys::F10);
    accept();
    EXPECT_EQ(current_field(), 3);
    EXPECT_EQ(key_code(), keys::F10);
    EXPECT_EQ(choice(), 0);
    EXPECT_EQ(name.str(), "ALPHA     ");                 // not stored
    EXPECT_EQ(h.text(NAME_ROW, COL, 10), "BRAVO     ");  // but still shown
    display_fields(3, 3);
    EXPECT_EQ(h.text(NAME_ROW, COL, 10), "ALPHA     ");
}

TEST_F(AcceptTest, AlertRangesAndTheirLimitOfSixteen) {
    auto w = open(form);
    clear_alerts();
    alert(keys::F(1), keys::F(3));
    for (int i = 0; i < 15; ++i) alert(keys::ctrl('a') + i);
    alert(keys::ctrl('z'));  // the seventeenth: ignored
    select_field(3);
    h.key(keys::F(2));
    accept();
    EXPECT_EQ(key_code(), keys::F(2));
    select_field(3);
    h.key(keys::ctrl('o'));  // the fifteenth Ctrl key: alerted
    accept();
    EXPECT_EQ(key_code(), keys::ctrl('o'));
    select_field(3);
    h.key(keys::ctrl('z')).key(keys::ENTER);  // not alerted: the editor beeps at it
    accept();
    EXPECT_EQ(key_code(), keys::ENTER);
    EXPECT_EQ(h.beeps(), 1);
    clear_alerts();
    select_field(3);
    h.key(keys::F(2)).key(keys::ENTER);
    accept();
    EXPECT_EQ(key_code(), keys::ENTER);
}

TEST_F(AcceptTest, CompleteTheScreenStopsAtABlankRequiredField) {
    auto w = open(form);
    display_fields();
    select_field(3);
    h.type("BRAVO");
    clear_alerts();
    alert(keys::F10);
    h.key(keys::F10);
    accept();
    ASSERT_EQ(key_code(), keys::F10);
    update_fields();
    select_field(current_field());
    complete_screen();
    EXPECT_EQ(key_code(), 0);
    accept();  // field 3 completes by itself
    EXPECT_EQ(current_field(), 3);
    EXPECT_EQ(key_code(), 0);
    EXPECT_EQ(name.str(), "BRAVO     ");
    EXPECT_TRUE(h.script_done());
    // Field 4 is required and blank: the run stops there and waits.
    h.checkpoint([&] {
        EXPECT_EQ(h.cursor().row, MARK_ROW);
        EXPECT_TRUE(h.all_attr(MARK_ROW, COL, 1, 6, 0x70));
    });
    h.type("up").key(keys::ENTER);
    accept();
    EXPECT_EQ(current_field(), 4);
    EXPECT_EQ(key_code(), keys::ENTER);
    EXPECT_EQ(mark.str(), "UP    ");
    // The flag is gone: field 5 waits for a key again.
    h.key(keys::DOWN);
    accept();
    EXPECT_EQ(current_field(), 5);
    EXPECT_EQ(key_code(), keys::DOWN);
}

TEST_F(AcceptTest, CompleteTheScreenRunsEveryFieldToTheEndOneAcceptEach) {
    mark = "CSX";
    auto w = open(form);
    display_fields();
    update_fields();
    select_field(3);
    complete_screen();
    for (int field = 3; field <= 7; ++field) {
        accept();
        EXPECT_EQ(current_field(), field);
        EXPECT_EQ(key_code(), 0);
    }
    EXPECT_EQ(cost.units, 1250);
    // Past the last field the flag is cleared: the next accept reads keys.
    h.key(keys::ENTER);
    accept();
    accept();
    accept();
    EXPECT_EQ(current_field(), 3);
    EXPECT_EQ(key_code(), keys::ENTER);
}

TEST_F(AcceptTest, UpdateFieldsStoresWhatTheFieldsShow) {
    auto w = open(form);
    display_fields();
    show(NOTE_ROW, COL, "new note");
    show(COST_ROW, COL, "   987.65");
    update_fields(5, 6);
    EXPECT_EQ(note.str(), "new note");
    EXPECT_EQ(cost.units, 98765);
    EXPECT_EQ(name.str(), "ALPHA     ");
}

TEST_F(AcceptTest, UpdateFieldsKeepsANumberTooLargeToShow) {
    cost = values::Decimal<5, 2>(9999999);  // 99,999.99 fits; the shape has 5 integer slots
    values::Decimal<7, 2> big{123456789};   // 1,234,567.89 does not
    // clang-format off
    const Window def{
        .height = 3, .width = 20, .row = 1, .col = 1,
        .items = {Entry{.row = 1, .col = 1, .format = SHAPE_9, .var = big}}};
    // clang-format on
    auto w = open(def);
    display_fields();
    EXPECT_EQ(h.text(1, 1, 9), "*********");
    update_fields();
    EXPECT_EQ(big.units, 123456789);
    complete_screen();
    accept();
    EXPECT_EQ(big.units, 123456789);
}

TEST_F(AcceptTest, NumLockIsOnWhileAFieldWithItsAttributeIsEdited) {
    values::Decimal<3, 0> count{};
    // clang-format off
    const Window def{
        .height = 3, .width = 20, .row = 1, .col = 1,
        .items = {Entry{.row = 1, .col = 1, .format = SHAPE_3, .var = count, .attrs = {.numlock = true, .insert = true}}}};
    // clang-format on
    auto w = open(def);
    h.terminal.set_numlock(false);
    h.checkpoint([&] { EXPECT_TRUE(h.terminal.numlock()); }).type("7").key(keys::ENTER);
    accept();
    EXPECT_FALSE(h.terminal.numlock());
    EXPECT_EQ(count.units, 7);
}

TEST_F(AcceptTest, TheDisplayIsPresentedOnlyWhenAKeyIsAwaited) {
    auto w = open(form);
    display_fields();
    EXPECT_EQ(h.terminal.presents(), 0);
    h.type("AB").key(keys::ENTER);
    accept();
    accept();
    EXPECT_EQ(h.terminal.presents(), 0);
    accept();
    EXPECT_EQ(h.terminal.presents(), 3);
    EXPECT_EQ(key_waiting(), 0);
    EXPECT_EQ(h.terminal.presents(), 3);  // looking at the keyboard draws nothing
}

TEST_F(AcceptTest, ScriptThatRunsOutEndsTheTestInsteadOfHanging) {
    {
        auto w = open(form);
        select_field(3);
        h.type("X");
        EXPECT_THROW(accept(), harness::ScriptEnd);
    }
    EXPECT_EQ(h.text(NAME_ROW, COL, 10), std::string(10, ' '));  // the window closed on the way out
}
