// Keys typed ahead of the locator's pause: a table key always acts, once and
// before the key that was typed after it. MODROADTABLE (11 rows) opens at
// screen row 2, column 1: its page rows are screen rows 7-17, the marks at
// column 5, the road number at column 47.
#include <ostream>
#include <string>
#include <vector>

#include "kit/request.h"
#include "roster/roster_tables.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "table_fixture.h"

namespace roster_test {
namespace {

namespace keys = screen::keys;

// Thirty cars UP/1 .. UP/30.
class TypeAhead : public RosterTest {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        for (int n = 1; n <= 30; ++n) add(Car{.road = "UP", .number = n});
    }
    std::string located() const { return modroad_located(); }
};

// A key that opens the form, with a character typed right behind it: the
// form is called once with the key's request and reads that character.
struct FormKeyCase {
    const char* name;
    int key;
    int request;
};

std::ostream& operator<<(std::ostream& os, const FormKeyCase& c) { return os << c.name; }

class FormKeyAhead : public TypeAhead, public ::testing::WithParamInterface<FormKeyCase> {};

TEST_P(FormKeyAhead, OpensTheFormWhichReadsTheNextKey) {
    const FormKeyCase& c = GetParam();
    std::vector<int> read;
    form = [&] {
        for (int i = 0; i < 4; ++i) read.push_back(screen::read_key());
    };
    h.key(c.key).type("TANK").key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(calls.size(), 1u) << "the key acts exactly once";
    EXPECT_EQ(calls[0].request, c.request);
    EXPECT_EQ(read, (std::vector<int>{'T', 'A', 'N', 'K'}));
}

INSTANTIATE_TEST_SUITE_P(MODROADTABLE, FormKeyAhead,
                         ::testing::Values(FormKeyCase{"Ins", keys::INS, kit::ADD},
                                           FormKeyCase{"F3", keys::F3, kit::ADD},
                                           FormKeyCase{"Enter", keys::ENTER, kit::CHANGE},
                                           FormKeyCase{"F10", keys::F10, kit::CHANGE},
                                           FormKeyCase{"Del", keys::DEL, kit::REMOVE}),
                         [](const auto& info) { return std::string(info.param.name); });

// A move with Backspace right behind it (Backspace with nothing typed
// neither changes the locator nor positions): the table moves as it does
// when the key is pressed alone. The table starts on the second page, UP/12
// highlighted on the top row; PgDn from there shows the last page.
struct MoveCase {
    const char* name;
    int key;
    const char* located;
};

std::ostream& operator<<(std::ostream& os, const MoveCase& c) { return os << c.name; }

class MoveAhead : public TypeAhead, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveAhead, MovesOnceBeforeTheNextKeyIsTaken) {
    const MoveCase& c = GetParam();
    h.key(keys::PGDN).pause(60).checkpoint([&] { ASSERT_EQ(located(), "UP/12"); });
    h.key(c.key).key(keys::BACKSPACE).checkpoint([&] { EXPECT_EQ(located(), c.located); }).key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(h.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(MODROADTABLE, MoveAhead,
                         ::testing::Values(MoveCase{"Down", keys::DOWN, "UP/13"}, MoveCase{"Up", keys::UP, "UP/11"},
                                           MoveCase{"PgDn", keys::PGDN, "UP/20"}, MoveCase{"PgUp", keys::PGUP, "UP/1"},
                                           MoveCase{"CtrlPgDn", keys::CTRL_PGDN, "UP/30"},
                                           MoveCase{"CtrlPgUp", keys::CTRL_PGUP, "UP/1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypeAhead, MovesInABurstEachAct) {
    h.keys({keys::DOWN, keys::DOWN, keys::DOWN, keys::BACKSPACE})
        .checkpoint([&] { EXPECT_EQ(located(), "UP/4"); })
        .key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
}

TEST_F(TypeAhead, AMoveTypedRightAfterTheLocatorTextLocatesThenMoves) {
    h.type("UP")
        .key(keys::PGDN)
        .checkpoint([&] {
            EXPECT_EQ(located(), "UP/12");
            EXPECT_EQ(h.text(4, 54, 6), "      ") << "the move blanks the text";
        })
        .key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
}

}  // namespace
}  // namespace roster_test
