// The stop window: its text, layout and keys.
#include <string>

#include "harness/harness.h"
#include "screen/screen.h"

using namespace screen;
namespace keys = screen::keys;

namespace {

// Opens the stop window through stop() and checks what it shows, which keys it takes and what it
// leaves behind. stop() waits for a key itself, so checks and keys are queued before the call.
// Enter and Ctrl+Enter return to the caller, while Esc, Ctrl+Esc and Ctrl+Q leave by an EndProgram
// exception.
class StopWindowTest : public harness::ScreenTest {
protected:
    // The quoted text as the user sees it on row 13, columns 18-63.
    std::string shown_text(std::string_view text, bool given = true) {
        std::string seen;
        // The text is on the screen only while stop() waits, so it is copied then; Enter lets the
        // call return.
        h.checkpoint([&] { seen = h.text(13, 18, 46); }).key(keys::ENTER);
        if (given)
            stop(text);
        else
            stop();
        return seen;
    }
};

}  // namespace

TEST_F(StopWindowTest, TextIsQuotedAndCutToFortySixCharacters) {
    EXPECT_EQ(shown_text("Error: ACCESS DENIED Adding to R   "), centre("'Error: ACCESS DENIED Adding to R'", 46));
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += static_cast<char>('A' + i % 26);
    // The opening quote takes one of the 46 places, leaving 45 letters; the closing quote is cut
    // off.
    EXPECT_EQ(shown_text(sixty), "'" + sixty.substr(0, 45));
    EXPECT_EQ(shown_text("", false), centre("NO REASON GIVEN", 46));
}

TEST_F(StopWindowTest, LayoutAndColours) {
    h.checkpoint([&] {
        EXPECT_EQ(
            h.utf8(10, 16, 50), "╔" + [] {
                std::string s;
                for (int i = 0; i < 48; ++i) s += "═";
                return s;
            }() + "╗");
        EXPECT_EQ(h.utf8(16, 16, 1), "╚");
        EXPECT_EQ(h.utf8(13, 65, 1), "║");
        EXPECT_EQ(h.text(11, 18, 46), centre(STOP_TITLE, 46));
        EXPECT_EQ(h.text(11, 35, 12), "Program Stop");
        EXPECT_EQ(h.text(15, 19, 44), "Press Esc to quit program, Enter to continue");
        EXPECT_TRUE(h.all_attr(10, 16, 7, 50, on(WHITE, RED)));
        // The box covers rows 10-16, columns 16-65. The shadow is one column on its right, from
        // row 11, and one row below it, from column 18, so the cells at 10, 66 and 17, 16 keep the
        // screen's colour.
        EXPECT_TRUE(h.all_attr(11, 66, 7, 1, on(DARK_GREY, BLACK)));  // shadow
        EXPECT_TRUE(h.all_attr(17, 18, 1, 49, on(DARK_GREY, BLACK)));
        EXPECT_EQ(h.attr(10, 66), 0x07);
        EXPECT_EQ(h.attr(17, 16), 0x07);
        EXPECT_FALSE(h.cursor().visible);
    });
    h.key(keys::ENTER);
    stop("x");
}

TEST_F(StopWindowTest, EnterRestoresTheScreenAndKeepsTheKeyCode) {
    for (int key : {keys::ENTER, keys::CTRL_ENTER}) {
        show(12, 20, "underneath");
        place_cursor(3, 4);
        const platform::Cells before = cells();
        h.key(keys::F10);
        // Makes F10 the last key code, so that a change made by the keys stop() reads would show.
        read_key();
        h.keys({'x', keys::F1, key});
        stop("Disk full");
        EXPECT_EQ(cells(), before);
        EXPECT_EQ(key_code(), keys::F10);
        EXPECT_EQ(h.beeps(), 2);  // the other keys beeped
        EXPECT_TRUE(h.cursor().visible);
        EXPECT_EQ(h.cursor().row, 3);
        // The beeps would otherwise add up into the next round.
        h.speaker.tones.clear();
    }
}

TEST_F(StopWindowTest, EscCtrlEscAndCtrlQEndTheProgramRestoringTheScreen) {
    const Window below{.height = 25, .width = 80, .row = 1, .col = 1, .colour = on(WHITE, BLUE)};
    for (int key : {keys::ESC, keys::CTRL_ESC, keys::ctrl('q')}) {
        const platform::Cells before = cells();
        h.key(key);
        // The exception unwinds through w, so both windows must be closed by the time it is
        // caught.
        EXPECT_THROW(
            {
                auto w = open(below);
                stop("gone");
            },
            EndProgram);
        EXPECT_EQ(cells(), before);
    }
}

TEST_F(StopWindowTest, ItsColoursHoldUnderAnOverrideColour) {
    set_colour(LIGHT_GREY, BLACK);
    h.checkpoint([&] { EXPECT_TRUE(h.all_attr(10, 16, 7, 50, on(WHITE, RED))); }).key(keys::ENTER);
    stop("during start-up");
}
