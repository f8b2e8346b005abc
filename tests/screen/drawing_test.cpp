// Drawing outside the fields: show text, blank and scroll areas, the
// override colour, the cursor.
#include <string>

#include "harness/harness.h"
#include "screen/screen.h"

using namespace screen;

namespace {

class DrawingTest : public harness::ScreenTest {
protected:
    // Row r of an area filled with one letter a row, in a colour a row.
    void fill_rows(int from, int to) {
        for (int r = from; r <= to; ++r) {
            // Neighbouring rows differ in letter and in both colours, so a moved row can be told
            // from the one it replaces: row 5 is 'F' in colour 5 on 6.
            set_colour(r % 16, (r + 1) % 8);
            show(r, 1, std::string(80, static_cast<char>('A' + r)));
        }
        // Otherwise the last row's override would still be in force for the blank() or scroll()
        // under test.
        colour_off();
    }
};

}  // namespace

TEST_F(DrawingTest, ShowWritesCharactersAndKeepsColours) {
    // The window covers rows 2 to 4 and columns 5 to 34, while show() below counts rows and
    // columns from the corner of the screen.
    const Window def{.height = 3, .width = 30, .row = 2, .col = 5, .colour = on(YELLOW, BLUE)};
    auto w = open(def);
    show(3, 10, "hello");
    EXPECT_EQ(h.text(3, 10, 5), "hello");
    // 0x1E is yellow (14) on blue (1): without an override, show() changes the character and
    // leaves the cell's colour.
    EXPECT_TRUE(h.all_attr(3, 10, 1, 5, 0x1E));
    show(1, 78, "clipped");
    EXPECT_EQ(h.text(1, 78, 3), "cli");
    EXPECT_EQ(h.text(2, 1, 4), "    ");  // no wrap onto the next row
}

TEST_F(DrawingTest, OverrideColourTakesOverShowBlankAndScroll) {
    set_colour(LIGHT_GREY, BLACK);
    show(25, 30, "Opening files");
    EXPECT_EQ(h.attr(25, 30), 0x07);
    set_colour(WHITE, RED);
    blank(5, 5, 2, 3);
    EXPECT_TRUE(h.all_attr(5, 5, 2, 3, 0x4F));
    // The blanked area is columns 5 to 7, so column 8 is the first that must keep its colour.
    EXPECT_EQ(h.attr(5, 8), 0x07);
    colour_off();
    show(25, 30, "x");
    EXPECT_EQ(h.attr(25, 30), 0x07);
}

TEST_F(DrawingTest, BlankDefaultsToTheRestOfTheScreen) {
    fill_rows(1, 25);
    // With height and width left out, the area runs to row 25 and column 80.
    blank(20, 70);
    EXPECT_EQ(h.text(19, 70, 11), std::string(11, 'A' + 19));
    EXPECT_EQ(h.text(20, 69, 1), std::string(1, 'A' + 20));
    for (int r = 20; r <= 25; ++r) EXPECT_EQ(h.text(r, 70, 11), std::string(11, ' ')) << r;
    EXPECT_EQ(h.attr(22, 75), on(22 % 16, 23 % 8));  // colours kept
    blank();
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(h.row_text(r), std::string(80, ' '));
}

TEST_F(DrawingTest, ScrollMovesLinesWithTheirColoursAndBlanksTheFreedOnes) {
    // A count of 0 or one beyond the 25 rows of the screen acts as one line up, and -26 loses its
    // direction as well.
    struct Case {
        int count;  // given
        int moved;  // lines the content moves up (negative: down)
    } cases[] = {{1, 1}, {2, 2}, {-1, -1}, {-3, -3}, {0, 1}, {26, 1}, {-26, 1}};
    for (const Case& c : cases) {
        fill_rows(1, 25);
        const platform::Cells before = cells();
        auto at = [&](int r, int col) { return before[(r - 1) * 80 + col - 1]; };
        scroll(5, 10, 6, 20, c.count);  // rows 5-10, columns 10-29
        for (int r = 5; r <= 10; ++r) {
            // The row whose old content should now stand on row r. With count 2, row 5 shows the
            // old row 7, while rows 9 and 10 would need 11 and 12, outside the area, and so are
            // blanked.
            int from = r + c.moved;
            for (int col = 10; col <= 29; ++col) {
                if (from >= 5 && from <= 10) {
                    EXPECT_EQ(h.ch(r, col), at(from, col).ch) << "count " << c.count << " row " << r;
                    EXPECT_EQ(h.attr(r, col), at(from, col).attr);
                } else {
                    EXPECT_EQ(h.ch(r, col), ' ') << "count " << c.count << " row " << r;
                    // A freed row keeps the colour it had itself; only the character is blanked.
                    EXPECT_EQ(h.attr(r, col), at(r, col).attr);
                }
            }
            EXPECT_EQ(h.ch(r, 9), at(r, 9).ch);  // outside the area: untouched
            EXPECT_EQ(h.ch(r, 30), at(r, 30).ch);
        }
        EXPECT_EQ(h.row_text(4), std::string(80, 'A' + 4));
        EXPECT_EQ(h.row_text(11), std::string(80, 'A' + 11));
    }
}

TEST_F(DrawingTest, ScrollByMoreThanTheAreaBlanksItAll) {
    fill_rows(1, 25);
    // Ten lines are more than the area's four rows but fewer than the screen's 25, so the count is
    // taken as given and nothing of the area remains.
    scroll(3, 1, 4, 80, 10);
    for (int r = 3; r <= 6; ++r) EXPECT_EQ(h.row_text(r), std::string(80, ' '));
    EXPECT_EQ(h.row_text(7), std::string(80, 'A' + 7));
}

TEST_F(DrawingTest, CursorHideAndPlace) {
    EXPECT_FALSE(h.cursor().visible);
    place_cursor(11, 22);
    EXPECT_TRUE(h.cursor().visible);
    EXPECT_EQ(h.cursor().row, 11);
    EXPECT_EQ(h.cursor().col, 22);
    hide_cursor();
    EXPECT_FALSE(h.cursor().visible);
}

TEST_F(DrawingTest, ReadKeyAndKeyWaiting) {
    h.key('a').key(keys::F(5));
    EXPECT_EQ(key_waiting(), 'a');
    EXPECT_EQ(key_waiting(), 'a');  // the key stays
    EXPECT_EQ(read_key(), 'a');
    EXPECT_EQ(key_code(), 'a');
    EXPECT_EQ(read_key(), keys::F(5));
    EXPECT_EQ(key_code(), keys::F(5));
    // An empty queue gives 0 at once instead of waiting for a key.
    EXPECT_EQ(key_waiting(), 0);
}

TEST_F(DrawingTest, BeepTodayAndTimeOfDayUseTheDevices) {
    beep();
    beep(60, 50);
    ASSERT_EQ(h.speaker.tones.size(), 2u);
    EXPECT_EQ(h.speaker.tones[0], (harness::RecordingSpeaker::Tone{150, 16}));
    EXPECT_EQ(h.speaker.tones[1], (harness::RecordingSpeaker::Tone{60, 50}));
    h.clock.set_date({2026, 12, 20});
    h.clock.set_time(0, 0);
    EXPECT_EQ(today(), (platform::Date{2026, 12, 20}));
    // Hundredths of a second counted from 1: midnight is 1, and 23:59:59.99 is 8639999 hundredths
    // later, which gives 8640000.
    EXPECT_EQ(time_of_day(), 1);
    h.clock.set_time(23, 59, 59, 99);
    EXPECT_EQ(time_of_day(), 8640000);
}
