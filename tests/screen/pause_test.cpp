// Pause fields: the prompt while waiting, the keys that move back.
#include "harness/harness.h"
#include "screen/screen.h"

using namespace screen;
namespace keys = screen::keys;

namespace {

// Drives a pause field through accept(), with a placeholder on each side so that a move back lands
// on field 1 and a move on reaches field 3. The first accept() only passes the leading
// placeholder; the second works the pause. Keys and checks are queued before these calls, because
// the prompt can be seen only while the pause waits.
class PauseTest : public harness::ScreenTest {
protected:
    // A help window: placeholder, pause on a yellow-on-red band, placeholder.
    // clang-format off
    const Window help{
        .height = 6, .width = 40, .row = 3, .col = 10, .colour = on(WHITE, BLACK),
        .items = {
            Literal{.row = 2, .col = 3, .text = "Some help text"},
            Paint{.row = 5, .col = 2, .height = 1, .width = 38, .colour = on(YELLOW, RED)},
            Placeholder{.row = 1, .col = 1},
            Pause{.row = 5, .col = 10, .prompt = "press ESCAPE to clear"},
            Placeholder{.row = 1, .col = 1},
        }};
    // clang-format on
};

}  // namespace

TEST_F(PauseTest, ShowsItsPromptWhileWaitingAndPutsTheCellsBack) {
    auto w = open(help);
    h.checkpoint([&] {
        // The window starts at row 3, column 10, so the pause at 5, 10 lands on screen row 3 + 5 -
        // 1 = 7, column 10 + 10 - 1 = 19.
        EXPECT_EQ(h.text(7, 19, 21), "press ESCAPE to clear");
        EXPECT_TRUE(h.all_attr(7, 19, 1, 21, on(YELLOW, RED)));
    });
    h.key(keys::ENTER);
    accept();
    accept();
    EXPECT_EQ(current_field(), 2);
    EXPECT_EQ(key_code(), keys::ENTER);
    EXPECT_EQ(h.text(7, 19, 21), std::string(21, ' '));
    accept();
    EXPECT_EQ(current_field(), 3);
}

TEST_F(PauseTest, EscAndUpMoveBackEveryOtherKeyForward) {
    struct Case {
        int key;
        // The field current after the pause: 1 is the placeholder before it, 2 the pause itself.
        int field;
    } cases[] = {{keys::ESC, 1}, {keys::UP, 1}, {keys::ENTER, 2}, {'x', 2}, {keys::F1, 2}, {keys::DOWN, 2}};
    for (const Case& c : cases) {
        auto w = open(help);
        h.key(c.key);
        accept();
        accept();
        EXPECT_EQ(current_field(), c.field) << c.key;
        EXPECT_EQ(key_code(), c.key);
    }
}

TEST_F(PauseTest, CompleteTheScreenPassesWithoutShowingThePrompt) {
    auto w = open(help);
    accept();
    complete_screen();
    accept();
    EXPECT_EQ(current_field(), 2);
    // No key was taken, so the code is 0, and nothing was presented, since the pause did not wait.
    EXPECT_EQ(key_code(), 0);
    EXPECT_EQ(h.terminal.presents(), 0);
}

TEST_F(PauseTest, EmptyPromptOnlyWaits) {
    // clang-format off
    const Window confirm{
        .height = 3, .width = 20, .row = 1, .col = 1, .colour = on(WHITE, BLUE),
        .items = {Placeholder{}, Pause{.row = 2, .col = 5}}};
    // clang-format on
    auto w = open(confirm);
    // Taken after open(), so that only what the pause itself draws could make a difference.
    const platform::Cells before = cells();
    h.checkpoint([&] { EXPECT_EQ(cells(), before); }).key('y');
    accept();
    accept();
    EXPECT_EQ(current_field(), 2);
    EXPECT_EQ(key_code(), 'y');
}
