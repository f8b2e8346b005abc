// The text helpers and the colour rules.
#include <gtest/gtest.h>

#include "screen/colour.h"
#include "screen/strings.h"

using namespace screen;

// Checks the text helpers and the colour arithmetic on plain values, with no screen or harness.
// centre() strips the blanks at both ends, splits the spare columns and cuts on the right what
// does not fit.
TEST(Strings, CentrePlacesTheNonBlankPartInTheMiddle) {
    struct Case {
        const char* text;
        int width;
        const char* centred;
    } cases[] = {
        {"ab", 6, "  ab  "},
        {"abc", 6, " abc  "},  // the odd spare column goes to the right
        {"   ab    ", 6, "  ab  "},
        {"a b", 5, " a b "},
        {"", 4, "    "},
        {"abcdefgh", 4, "abcd"},
        {"Press Enter to Delete", 30, "    Press Enter to Delete     "},
    };
    for (const Case& c : cases) EXPECT_EQ(centre(c.text, c.width), c.centred) << c.text;
}

// clip() drops trailing blanks only. substring() counts from 1: start 8 with length 5 gives just
// ER, as the text ends at 9, and a start past the end gives an empty text.
TEST(Strings, ClipAndSubstring) {
    EXPECT_EQ(clip("  ab  "), "  ab");
    EXPECT_EQ(clip("    "), "");
    EXPECT_EQ(substring("CARLEDGER", 4, 3), "LED");
    EXPECT_EQ(substring("CARLEDGER", 8, 5), "ER");
    EXPECT_EQ(substring("CARLEDGER", 10, 2), "");
    EXPECT_EQ(substring("CARLEDGER", 1, 0), "");
}

// A background holds only colours 0-7, so a bright foreground loses 8 when it moves there: WHITE,
// 15, becomes LIGHT_GREY, 7.
TEST(Colours, ReverseExchangesForegroundAndBackgroundKeepingBlink) {
    EXPECT_EQ(reverse(on(WHITE, BLUE)), on(BLUE, LIGHT_GREY));
    EXPECT_EQ(reverse(on(BLUE, LIGHT_GREY)), on(LIGHT_GREY, BLUE));
    EXPECT_EQ(reverse(on(YELLOW, RED)), on(RED, BROWN));  // brightness of the old foreground dropped
    EXPECT_EQ(reverse(blinking(on(WHITE, RED))), blinking(on(RED, LIGHT_GREY)));
    EXPECT_EQ(on(YELLOW, BLUE), 0x1E);
    EXPECT_EQ(on(DARK_GREY, BLACK), 0x08);
}
