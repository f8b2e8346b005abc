// Menu fields: the starting highlight, neighbours and wrapping, first-letter
// jumps, choosing.
#include <string>
#include <vector>

#include "harness/harness.h"
#include "screen/screen.h"

using namespace screen;
namespace keys = screen::keys;

namespace {

constexpr Attr ITEM = on(BLUE, CYAN);
constexpr Attr HIGHLIGHT = on(CYAN, BLUE);

class MenuTest : public harness::ScreenTest {
protected:
    values::Text<32> choice_text;

    // One column of six items, two texts twice, as in the DELUXE menu.
    // clang-format off
    const Window column{
        .height = 18, .width = 42, .row = 5, .col = 5, .colour = on(WHITE, BLUE),
        .items = {
            Placeholder{.row = 16, .col = 27},
            Placeholder{.row = 16, .col = 27},
            Menu{.row = 16, .col = 27, .var = choice_text},
            MenuItem{.row = 6, .col = 17, .text = " CATEGORY-TYPE ", .colour = ITEM},
            MenuItem{.row = 7, .col = 17, .text = " ROAD NAME & NUMBER ", .colour = ITEM},
            MenuItem{.row = 8, .col = 17, .text = " SCALE ", .colour = ITEM},
            MenuItem{.row = 9, .col = 17, .text = " MANUFACTURER ", .colour = ITEM},
            MenuItem{.row = 11, .col = 17, .text = " CATEGORY-TYPE ", .colour = ITEM},
            MenuItem{.row = 12, .col = 17, .text = " ROAD NAME & NUMBER ", .colour = ITEM},
        }};
    // clang-format on

    // Screen row of item n of the column menu.
    static int row_of(int n) { return 4 + std::vector<int>{6, 7, 8, 9, 11, 12}[static_cast<std::size_t>(n - 1)]; }

    // The item highlighted now (by its colour), 0 when none is.
    int highlighted() const {
        for (int n = 1; n <= 6; ++n)
            if (h.attr(row_of(n), 21) == HIGHLIGHT) return n;
        return 0;
    }

    // Runs the column menu from the given variable with keys, then Enter;
    // returns the choice.
    int choose_after(std::string start, std::initializer_list<int> moves) {
        choice_text = start;
        auto w = open(column);
        h.keys(moves).key(keys::ENTER);
        accept();
        accept();
        accept();
        EXPECT_EQ(current_field(), 3);
        return choice();
    }
};

}  // namespace

TEST_F(MenuTest, HighlightStartsOnTheItemEqualToTheVariable) {
    struct Case {
        std::string value;
        int item;
    } cases[] = {
        {"", 1},
        {" SCALE ", 3},
        {" ROAD NAME & NUMBER ", 2},  // the first of two equal texts
        {"SCALE", 1},                 // compared over all 32 characters
    };
    for (const Case& c : cases) {
        choice_text = c.value;
        auto w = open(column);
        h.checkpoint([&] { EXPECT_EQ(highlighted(), c.item) << c.value; }).key(keys::ENTER);
        accept();
        accept();
        accept();
        EXPECT_EQ(choice(), c.item);
    }
}

TEST_F(MenuTest, MovingTheHighlight) {
    // clang-format off
    struct Case {
        std::string start;
        std::vector<int> moves;
        int chosen;
    } cases[] = {
        {"", {keys::DOWN}, 2},
        {"", {keys::UP}, 6},  // Up on the first item wraps to the last
        {" ROAD NAME & NUMBER ", {keys::DOWN, keys::DOWN, keys::DOWN}, 5},
        {"", {keys::END}, 6},
        {"", {keys::END, keys::DOWN}, 1},
        {"", {keys::END, keys::HOME}, 1},
        {"", {keys::TAB, keys::TAB}, 3},
        {"", {keys::SHIFT_TAB}, 6},
        {"", {'c'}, 5},               // the next item after the highlighted one that begins with C
        {"", {'C', 'c'}, 1},          // wrapping round
        {"", {keys::ctrl('s')}, 3},   // Ctrl and Alt with a letter act as the letter
        {"", {keys::alt('m')}, 4},
        {" MANUFACTURER ", {'r'}, 6},
    };
    // clang-format on
    for (const Case& c : cases) {
        choice_text = c.start;
        auto w = open(column);
        for (int k : c.moves) h.key(k);
        h.key(keys::ENTER);
        accept();
        accept();
        accept();
        EXPECT_EQ(choice(), c.chosen) << "from '" << c.start << "', " << c.moves.size() << " keys";
    }
}

TEST_F(MenuTest, LeftAndRightFindNothingInAColumnButTheNearestItem) {
    // In a single column there is no item on the same row: Left finds none to
    // its left either and takes the nearest item of all.
    EXPECT_EQ(choose_after(" SCALE ", {keys::LEFT}), 2);
    EXPECT_EQ(choose_after(" SCALE ", {keys::RIGHT}), 2);
}

TEST_F(MenuTest, EnterStoresTheChosenTextWithItsBlanks) {
    choice_text = "";
    auto w = open(column);
    h.keys({keys::DOWN, keys::DOWN, keys::ENTER});
    accept();
    accept();
    accept();
    EXPECT_EQ(choice(), 3);
    EXPECT_EQ(key_code(), keys::ENTER);
    EXPECT_EQ(choice_text.str(), " SCALE " + std::string(25, ' '));
    EXPECT_EQ(highlighted(), 3);  // the chosen item stays highlighted
}

TEST_F(MenuTest, LetterThatOnlyTheHighlightedItemBeginsWithBeeps) {
    choice_text = " SCALE ";
    auto w = open(column);
    h.key('s').checkpoint([&] {
        EXPECT_EQ(highlighted(), 3);
        EXPECT_EQ(h.beeps(), 1);
    });
    h.key('x').checkpoint([&] { EXPECT_EQ(h.beeps(), 2); });
    h.key(keys::ENTER);
    accept();
    accept();
    accept();
    EXPECT_EQ(choice(), 3);
    EXPECT_EQ(h.speaker.tones[0], (harness::RecordingSpeaker::Tone{150, 16}));
}

TEST_F(MenuTest, KeysWithoutAMeaningBeepAndKeepTheHighlight) {
    EXPECT_EQ(choose_after(" SCALE ", {keys::BACKSPACE, keys::PGUP, keys::DEL, keys::F1, keys::SHIFT_SPACE}), 3);
    EXPECT_EQ(h.beeps(), 5);
}

TEST_F(MenuTest, EscLeavesThroughTheLeadingPlaceholder) {
    auto w = open(column);
    h.keys({keys::DOWN, keys::ESC});
    accept();
    accept();
    accept();
    EXPECT_EQ(current_field(), 2);
    EXPECT_EQ(key_code(), keys::ESC);
    EXPECT_EQ(choice(), 0);
    EXPECT_TRUE(choice_text.blank());
}

TEST_F(MenuTest, CompleteTheScreenChoosesTheHighlightedItem) {
    choice_text = "";
    auto w = open(column);
    clear_alerts();
    alert(keys::F10);
    h.keys({keys::DOWN, keys::F10});
    accept();
    accept();
    accept();
    ASSERT_EQ(key_code(), keys::F10);
    EXPECT_EQ(choice(), 0);
    update_fields();
    EXPECT_EQ(choice_text.str(), " ROAD NAME & NUMBER " + std::string(12, ' '));
    select_field(current_field());
    complete_screen();
    accept();
    EXPECT_EQ(choice(), 2);
    EXPECT_EQ(key_code(), 0);
}

TEST_F(MenuTest, NeighboursInAGrid) {
    // Two columns of items, the right one offset:
    //   row 2:  A(col 2)      B(col 20)
    //   row 4:  C(col 2)
    //   row 6:  D(col 4)      E(col 22)
    // clang-format off
    const Window grid{
        .height = 10, .width = 40, .row = 1, .col = 1,
        .items = {
            Placeholder{},
            Menu{.var = choice_text},
            MenuItem{.row = 2, .col = 2, .text = "Apple"},
            MenuItem{.row = 2, .col = 20, .text = "Berry"},
            MenuItem{.row = 4, .col = 2, .text = "Cherry"},
            MenuItem{.row = 6, .col = 4, .text = "Date"},
            MenuItem{.row = 6, .col = 22, .text = "Elder"},
        }};
    // clang-format on
    // clang-format off
    struct Case {
        const char* start;
        int key;
        int chosen;
    } cases[] = {
        {"Apple", keys::RIGHT, 2},
        {"Apple", keys::LEFT, 2},   // wraps to the farthest on the row
        {"Berry", keys::RIGHT, 1},
        {"Apple", keys::DOWN, 3},
        {"Cherry", keys::DOWN, 4},  // spans overlap
        {"Date", keys::DOWN, 1},    // wraps to the topmost overlapping
        {"Berry", keys::DOWN, 5},
        {"Elder", keys::UP, 2},
        {"Cherry", keys::RIGHT, 4}, // none on its row: the nearest lying right, Date, not Berry
        {"Cherry", keys::LEFT, 1},  // none to the left at all: the nearest of all
    };
    // clang-format on
    for (const Case& c : cases) {
        choice_text = c.start;
        auto w = open(grid);
        h.keys({c.key, keys::ENTER});
        accept();
        accept();
        EXPECT_EQ(choice(), c.chosen) << c.start << " key " << c.key;
    }
}
