// A procedure's key loop over the service, written the way every procedure
// writes it: the leading placeholders, F10, Ctrl+Esc; and the editors
// driven at their fields (text boxes, the typing mode, the cursor).
#include <string>
#include <vector>

#include "harness/harness.h"
#include "screen/screen.h"

using namespace screen;
namespace keys = screen::keys;

namespace {

// Runs a whole form through one key loop and records in visited the field current after each
// accept(). Placeholders 1 and 2 catch moves back out of the first entry: field 2 passes Esc on to
// field 1, where the loop ends, and turns other keys forward again to field 3. Reaching
// placeholder 5 ends the loop as written. Keys, typing and checks are queued before run_form(),
// which returns only at one of these ends or on Ctrl+Esc.
class ProcedureLoopTest : public harness::ScreenTest {
protected:
    values::Text<10> name{"ALPHA"};
    values::Text<20> notes{""};
    // clang-format off
    const Window form{
        .height = 8, .width = 30, .row = 3, .col = 3, .colour = on(WHITE, BLUE),
        .items = {
            Placeholder{.row = 1, .col = 28},
            Placeholder{.row = 1, .col = 28},
            Entry{.row = 3, .col = 3, .var = name, .colour = on(WHITE, BLACK)},
            TextBox{.row = 5, .col = 3, .rows = 2, .cols = 10, .var = notes, .colour = on(WHITE, BLACK)},
            Placeholder{.row = 7, .col = 28},
        }};
    // clang-format on

    // The loop of a form; returns how it ended: "esc", "ctrl-esc" or "written".
    std::string run_form() {
        auto w = open(form);
        hide_cursor();
        display_fields();
        for (;;) {
            clear_alerts();
            alert(keys::CTRL_ESC);
            alert(keys::F10);
            // Returns when a field ends or an alerted key is pressed. The key is looked at before
            // the field, since F10 and Ctrl+Esc may come from any field.
            accept();
            visited.push_back(current_field());
            if (key_code() == keys::CTRL_ESC) return "ctrl-esc";
            if (key_code() == keys::F10) {
                // An alerted key leaves the typing unstored, so the fields are updated before the
                // same field is selected again and the rest completed. The completed accepts no
                // longer report F10, so this branch runs once: F10 in field 3 gives the visits 3,
                // 3, 4, 5.
                update_fields();
                select_field(current_field());
                complete_screen();
                continue;
            }
            switch (current_field()) {
            case 1:
                // The key code survives the placeholders: Esc from field 3 is still seen here
                // after field 2 has passed it back.
                if (key_code() == keys::ESC) return "esc";
                break;
            case 2: select_field(key_code() == keys::ESC ? current_field() - 1 : current_field() + 1); break;
            case 5: return "written";
            default: break;
            }
        }
    }
    std::vector<int> visited;
};

}  // namespace

TEST_F(ProcedureLoopTest, EscInTheFirstRealFieldLeavesTheProcedure) {
    h.key(keys::ESC);
    EXPECT_EQ(run_form(), "esc");
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 2, 1}));
}

TEST_F(ProcedureLoopTest, UpInTheFirstRealFieldComesBackToIt) {
    h.key(keys::UP).checkpoint([&] { EXPECT_EQ(h.cursor().row, 5); }).key(keys::CTRL_ESC);
    EXPECT_EQ(run_form(), "ctrl-esc");
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(ProcedureLoopTest, EnterThroughTheFieldsWritesAtTheLastPlaceholder) {
    h.key(keys::ENTER).type("some notes").key(keys::ENTER).key(keys::ENTER);
    EXPECT_EQ(run_form(), "written");
    // The ten characters fill the box's first row exactly; the second row is stored as blanks.
    EXPECT_EQ(notes.str(), "some notes          ");
    EXPECT_EQ(name.str(), "ALPHA     ");
}

TEST_F(ProcedureLoopTest, TextBoxCompletesOnlyFromTheFirstColumnOfItsLastRow) {
    // Enter on row 1 goes to row 2; Enter on row 2 away from column 1 goes to
    // column 1; Enter there completes.
    h.key(keys::ENTER).checkpoint([&] {
        EXPECT_EQ(h.cursor().row, 7);
        EXPECT_EQ(h.cursor().col, 5);
    });
    h.key(keys::ENTER).checkpoint([&] { EXPECT_EQ(h.cursor().row, 8); });
    h.type("ab").key(keys::ENTER).checkpoint([&] {
        EXPECT_EQ(h.cursor().row, 8);
        EXPECT_EQ(h.cursor().col, 5);
    });
    h.key(keys::ENTER);
    EXPECT_EQ(run_form(), "written");
    // A row of the box holds 10 characters, so its second row starts at character 11 of the
    // variable.
    EXPECT_EQ(notes.str(), std::string(10, ' ') + "ab        ");
}

TEST_F(ProcedureLoopTest, F10CompletesTheFormFromTheCurrentField) {
    h.type("BRAVO").key(keys::F10);
    EXPECT_EQ(run_form(), "written");
    EXPECT_EQ(name.str(), "BRAVO     ");
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 3, 4, 5}));
}

TEST_F(ProcedureLoopTest, CtrlEscLeavesFromAnyFieldStoringNothing) {
    h.key(keys::ENTER).type("typed").key(keys::CTRL_ESC);
    EXPECT_EQ(run_form(), "ctrl-esc");
    // Ctrl+Esc returned before the box was completed or updated.
    EXPECT_TRUE(notes.blank());
}

TEST_F(ProcedureLoopTest, InsSwitchesTheTypingModeForLaterFieldsToo) {
    // The first cursor shape below holds only when the test starts in overwrite mode.
    ASSERT_EQ(typing_mode(), TypingMode::Overwrite);
    h.checkpoint([&] { EXPECT_EQ(h.cursor().shape, platform::CursorShape::Underline); })
        .key(keys::INS)
        .checkpoint([&] { EXPECT_EQ(h.cursor().shape, platform::CursorShape::HalfBlock); })
        .type("Z")
        .key(keys::ENTER)
        .checkpoint([&] { EXPECT_EQ(h.cursor().shape, platform::CursorShape::HalfBlock); })
        .key(keys::CTRL_ESC);
    EXPECT_EQ(run_form(), "ctrl-esc");
    // Insert mode put the Z before ALPHA; overwriting would have given ZLPHA.
    EXPECT_EQ(name.str(), "ZALPHA    ");
    EXPECT_EQ(typing_mode(), TypingMode::Insert);
}

TEST_F(ProcedureLoopTest, FieldWithTheOverwriteAttributePutsTheModeBack) {
    typing_mode() = TypingMode::Insert;
    values::Text<6> mark{"CSX"};
    // clang-format off
    const Window def{
        .height = 3, .width = 20, .row = 1, .col = 1,
        .items = {Entry{.row = 1, .col = 1, .var = mark, .attrs = {.overwrite = true}}}};
    // clang-format on
    auto w = open(def);
    h.checkpoint([&] { EXPECT_EQ(h.cursor().shape, platform::CursorShape::Underline); }).type("B").key(keys::ENTER);
    accept();
    EXPECT_EQ(mark.str(), "BSX   ");
    // The attribute held only inside the field: B replaced the C, and the insert mode set before
    // is back.
    EXPECT_EQ(typing_mode(), TypingMode::Insert);
}
