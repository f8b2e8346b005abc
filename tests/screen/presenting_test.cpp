// When the display reaches the terminal: only when something changed, when a
// key is awaited or a status line is written outside every window, never
// when the keyboard is only looked at; moved areas are told first.
#include <deque>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "screen/keys.h"
#include "screen/screen.h"

using namespace screen;

namespace {

// A terminal that writes down what it is told, as short strings.
class RecordingTerminal : public platform::Terminal {
public:
    void present(const platform::Cells& cells, const platform::Cursor&) override {
        events.push_back("present " + std::string(1, static_cast<char>(cells[0].ch)));
        bottom_row.clear();
        for (int c = 0; c < platform::COLS; ++c) bottom_row += static_cast<char>(cells[24 * platform::COLS + c].ch);
    }
    void moved(const platform::AreaMove& m) override {
        events.push_back("moved " + std::to_string(m.row) + "," + std::to_string(m.col) + " " + std::to_string(m.rows) +
                         "x" + std::to_string(m.cols) + " by " + std::to_string(m.count));
    }
    int read_key() override {
        events.push_back("read");
        if (keys.empty()) return keys::CTRL_ESC;
        int k = keys.front();
        keys.pop_front();
        return k;
    }
    int key_waiting() override { return keys.empty() ? 0 : keys.front(); }

    std::vector<std::string> events;
    std::deque<int> keys;
    std::string bottom_row;  // as last presented
};

class PresentingTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen::reset();
        screen::install(terminal, clock, speaker);
    }
    void TearDown() override {
        screen::uninstall();
        screen::reset();
    }
    RecordingTerminal terminal;
    harness::FakeClock clock;
    harness::RecordingSpeaker speaker;
};

const Window FULL{.height = 25, .width = 80, .row = 1, .col = 1, .colour = on(WHITE, BLUE), .items = {Placeholder{}}};

}  // namespace

TEST_F(PresentingTest, KeyWaitsPresentOnlyWhatChangedAndLookingAtTheKeyboardNever) {
    auto w = open(FULL);
    terminal.keys = {'a', 'b', 'c'};
    show(1, 1, "X");
    EXPECT_EQ(key_waiting(), 'a');
    read_key();
    read_key();  // nothing changed since the last wait
    show(1, 1, "Y");
    EXPECT_EQ(key_waiting(), 'c');
    read_key();
    EXPECT_EQ(terminal.events, (std::vector<std::string>{"present X", "read", "read", "present Y", "read"}));
}

TEST_F(PresentingTest, AStatusLineOutsideEveryWindowIsShownAtOnce) {
    show(25, 1, "REBUILDING KEY FILES FOR RRCAT.DAT");
    EXPECT_EQ(terminal.bottom_row.substr(0, 34), "REBUILDING KEY FILES FOR RRCAT.DAT");
    show(1, 1, "O");
    EXPECT_EQ(terminal.events, (std::vector<std::string>{"present  ", "present O"}));
    terminal.events.clear();
    auto w = open(FULL);
    show(1, 1, "Q");  // inside a window it waits for the next key wait
    EXPECT_TRUE(terminal.events.empty());
}

TEST_F(PresentingTest, AScrolledAreaIsToldBeforeThePresentThatShowsIt) {
    auto w = open(FULL);
    read_key();
    screen::scroll(8, 15, 10, 51, 1);
    screen::scroll(8, 15, 10, 51, -2);
    screen::scroll(8, 15, 10, 51, 0);  // counts as 1
    read_key();
    read_key();
    EXPECT_EQ(terminal.events,
              (std::vector<std::string>{"present  ", "read", "moved 8,15 10x51 by 1", "moved 8,15 10x51 by -2",
                                        "moved 8,15 10x51 by 1", "present  ", "read", "read"}));
}
