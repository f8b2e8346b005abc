// The rules of the key loop every procedure runs: the caller's key code at
// the first accept, the way back to the calling field after a called
// procedure, the standard ways out and F10, and the pick step.
#include <string>
#include <vector>

#include "harness/harness.h"
#include "kit/key_loop.h"
#include "kit/pick.h"
#include "kit/request.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace {

using namespace screen;
namespace keys = screen::keys;

values::Text<10> name{"ALPHA"};

// A placeholder, an entry and the pause, the shape of a small form.
const Window& loop_window() {
    // clang-format off
    static const Window window{
        .height = 6, .width = 30, .row = 3, .col = 3, .colour = on(WHITE, BLUE),
        .items = {
            Placeholder{.row = 1, .col = 28},
            Entry{.row = 3, .col = 3, .var = name, .colour = on(WHITE, BLACK)},
            Pause{.row = 5, .col = 3},
        }};
    // clang-format on
    return window;
}

class KeyLoopTest : public harness::ScreenTest {
protected:
    // Leaves the key code at `key`, the way the caller's last accept does.
    void caller_ended_with(int key) {
        h.key(key);
        read_key();
    }
};

struct CallerKey {
    const char* name;
    int key;
    friend void PrintTo(const CallerKey& c, std::ostream* os) { *os << c.name; }
};

class FirstAccept : public KeyLoopTest, public ::testing::WithParamInterface<CallerKey> {};

// Whatever key the caller ended with, the first accept reports none of the
// user's; the next accept reports the user's key.
TEST_P(FirstAccept, ReportsNoKeyForTheCallersKeyCode) {
    caller_ended_with(GetParam().key);
    auto window = open(loop_window());
    kit::KeyLoop loop;
    const kit::Accepted first = loop.next();
    EXPECT_EQ(first.field, 1);
    EXPECT_EQ(first.key, 0);
    EXPECT_EQ(key_code(), GetParam().key);  // the service still holds the caller's
    EXPECT_FALSE(kit::leaves(first));

    // The user's Esc in the entry steps back onto the placeholder and leaves.
    h.key(keys::ESC);
    const kit::Accepted second = loop.next();
    EXPECT_EQ(second.field, 1);
    EXPECT_EQ(second.key, keys::ESC);
    EXPECT_TRUE(kit::leaves(second));
}

INSTANTIATE_TEST_SUITE_P(Keys, FirstAccept,
                         ::testing::Values(CallerKey{"Esc", keys::ESC}, CallerKey{"CtrlEsc", keys::CTRL_ESC},
                                           CallerKey{"F10", keys::F10}, CallerKey{"F1", keys::F1},
                                           CallerKey{"Enter", keys::ENTER}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyLoopTest, ALoopStartingAtALaterFieldReadsTheUsersFirstKey) {
    caller_ended_with(keys::ESC);
    auto window = open(loop_window());
    kit::KeyLoop loop(3);
    h.key(keys::ENTER);
    const kit::Accepted first = loop.next();
    EXPECT_EQ(first.field, 3);
    EXPECT_EQ(first.key, keys::ENTER);
}

struct WayOut {
    const char* name;
    int key;
    int field;
    bool leaves;
    friend void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }
};

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, CtrlEscAnywhereAndEscAtTheLeadingPlaceholder) {
    const WayOut& c = GetParam();
    EXPECT_EQ(kit::leaves(kit::Accepted{.key = c.key, .field = c.field}), c.leaves);
}

INSTANTIATE_TEST_SUITE_P(Keys, WaysOut,
                         ::testing::Values(WayOut{"CtrlEscAtAField", keys::CTRL_ESC, 3, true},
                                           WayOut{"CtrlEscAtThePlaceholder", keys::CTRL_ESC, 1, true},
                                           WayOut{"EscAtThePlaceholder", keys::ESC, 1, true},
                                           WayOut{"EscAtAField", keys::ESC, 2, false},
                                           WayOut{"NoKeyAtThePlaceholder", 0, 1, false},
                                           WayOut{"EnterAtThePlaceholder", keys::ENTER, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A called procedure that ends with Esc: the next accept starts at the field
// it was called from, not at the placeholder the Esc would step back onto.
void closed_with_esc() {
    auto inner = open(loop_window());
    accept();  // the placeholder
    accept();  // the entry: Esc steps back
}

TEST_F(KeyLoopTest, AfterACalledProcedureTheNextAcceptStartsAtTheCallingField) {
    caller_ended_with(keys::ENTER);
    auto window = open(loop_window());
    kit::KeyLoop loop;
    loop.next();  // the placeholder
    h.key(keys::ENTER);
    EXPECT_EQ(loop.next().field, 2);
    h.key(keys::ESC);
    kit::call(closed_with_esc, 2);
    EXPECT_EQ(key_code(), keys::ESC);
    h.key(keys::ENTER);
    const kit::Accepted back = loop.next();
    EXPECT_EQ(back.field, 2);
    EXPECT_EQ(back.key, keys::ENTER);
}

std::int16_t request_seen = -1;
void sets_request_done() {
    request_seen = REQUEST;
    REQUEST = kit::DONE;
}

TEST_F(KeyLoopTest, CallKeepingRequestPutsTheRequestBack) {
    REQUEST = kit::CHANGE;
    auto window = open(loop_window());
    kit::KeyLoop loop;
    loop.next();
    kit::call_keeping_request(sets_request_done);
    EXPECT_EQ(request_seen, kit::CHANGE);
    EXPECT_EQ(REQUEST, kit::CHANGE);
    EXPECT_EQ(next_field(), 1);
    REQUEST = kit::DONE;
}

TEST_F(KeyLoopTest, F10CompletesTheScreenFromTheFieldOfTheAccept) {
    name = "";
    auto window = open(loop_window());
    kit::KeyLoop loop;
    loop.next();
    h.type("BETA").key(keys::F10);
    const kit::Accepted a = loop.next();
    EXPECT_EQ(a.key, keys::F10);
    EXPECT_TRUE(kit::complete_on_f10(a.key));
    EXPECT_EQ(name.clip(), "BETA");
    const kit::Accepted completed = loop.next();
    EXPECT_EQ(completed.field, 2);
    EXPECT_EQ(completed.key, 0);
    EXPECT_FALSE(kit::complete_on_f10(keys::ENTER));
}

// ---- The pick step ------------------------------------------------------------

values::Text<4> picked_value{"HO"};
void table_that_picks() {
    request_seen = REQUEST;
    REQUEST = kit::DONE;
}
void table_left_with_esc() { request_seen = REQUEST; }

struct PickCase {
    const char* name;
    kit::Procedure table;
    bool picked;
    const char* value;  // what `to` holds afterwards
    friend void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }
};

class PickStep : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickStep, AsksForAPickAndPutsTheRequestBack) {
    const PickCase& c = GetParam();
    REQUEST = kit::ADD;
    values::Text<4> to{"N"};
    EXPECT_EQ(kit::pick(c.table, to, picked_value), c.picked);
    EXPECT_EQ(request_seen, kit::PICK);
    EXPECT_EQ(REQUEST, kit::ADD);
    EXPECT_EQ(to.clip(), c.value);
    REQUEST = kit::DONE;
}

INSTANTIATE_TEST_SUITE_P(Tables, PickStep,
                         ::testing::Values(PickCase{"Picked", table_that_picks, true, "HO"},
                                           PickCase{"LeftWithoutAPick", table_left_with_esc, false, "N"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
