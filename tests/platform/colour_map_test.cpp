/*
 * Checks how a PC attribute byte becomes a terminal style: colour numbers, a curses pair, and
 * flags such as bold, blink and reverse. The terminal's count of colours and pairs picks one of
 * three modes, and a test for each mode shows what stands in for colours the terminal lacks.
 */
#include "platform/colour_map.h"

#include <gtest/gtest.h>

#include <set>

using platform::ColourMode;
using platform::pc_to_ansi;
using platform::style_of;

TEST(ColourMap, PcColoursOnTerminalColours) {
    // black blue green cyan red magenta brown grey, then the bright ones
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(pc_to_ansi(c), ansi[c]) << "PC colour " << c;
}

TEST(ColourMap, ModeFollowsTheTerminal) {
    // Both counts must suffice: 256 colours with 64 pairs still give the eight-colour mode.
    EXPECT_EQ(platform::colour_mode(256, 65536), ColourMode::Sixteen);
    EXPECT_EQ(platform::colour_mode(16, 256), ColourMode::Sixteen);
    EXPECT_EQ(platform::colour_mode(8, 64), ColourMode::Eight);
    EXPECT_EQ(platform::colour_mode(256, 64), ColourMode::Eight);
    EXPECT_EQ(platform::colour_mode(0, 0), ColourMode::Mono);
    EXPECT_EQ(platform::colour_mode(-1, -1), ColourMode::Mono);
}

TEST(ColourMap, SixteenColoursGiveEveryCombinationItsOwnPair) {
    std::set<int> pairs;
    // Bits 0-3 are the foreground, 4-6 the background and 7 blinks. The 16 x 8 = 128 combinations
    // must fill pairs 1 to 128 without sharing.
    for (int a = 0; a < 256; ++a) {
        auto s = style_of(static_cast<std::uint8_t>(a), ColourMode::Sixteen, 65536);
        EXPECT_FALSE(s.bold || s.hide || s.reverse);
        EXPECT_EQ(s.blink, a >= 0x80);
        EXPECT_EQ(s.fg, pc_to_ansi(a & 15));
        EXPECT_EQ(s.bg, pc_to_ansi((a >> 4) & 7));
        EXPECT_GE(s.pair, 1);
        EXPECT_LE(s.pair, 128);
        if (a < 0x80) pairs.insert(s.pair);
    }
    EXPECT_EQ(pairs.size(), 128u);
    // 0x1E is background 1 and foreground 14, which map to 4 and 11.
    auto yellow_on_blue = style_of(0x1E, ColourMode::Sixteen, 65536);
    EXPECT_EQ(yellow_on_blue.fg, 11);
    EXPECT_EQ(yellow_on_blue.bg, 4);
    auto white_on_red_blinking = style_of(0xCF, ColourMode::Sixteen, 65536);
    EXPECT_EQ(white_on_red_blinking.fg, 15);
    EXPECT_EQ(white_on_red_blinking.bg, 1);
    EXPECT_TRUE(white_on_red_blinking.blink);
}

TEST(ColourMap, EightColoursShowBrightAsBoldWithin64Pairs) {
    for (int a = 0; a < 128; ++a) {
        auto s = style_of(static_cast<std::uint8_t>(a), ColourMode::Eight, 64);
        EXPECT_LT(s.pair, 64) << a;
        EXPECT_GE(s.pair, 1) << a;
        EXPECT_EQ(s.bold, (a & 8) != 0) << a;
        EXPECT_EQ(s.bg, pc_to_ansi((a >> 4) & 7)) << a;
    }
    auto dark_grey_on_black = style_of(0x08, ColourMode::Eight, 64);  // the shadow
    EXPECT_EQ(dark_grey_on_black.fg, 0);
    EXPECT_EQ(dark_grey_on_black.bg, 0);
    EXPECT_TRUE(dark_grey_on_black.bold);
    EXPECT_FALSE(dark_grey_on_black.hide);
    // Pair 0 is not used, so 64 pairs leave 63 for 64 combinations. Grey on grey goes without and
    // is hidden; a 65th pair makes room for it.
    EXPECT_TRUE(style_of(0x77, ColourMode::Eight, 64).hide);
    EXPECT_FALSE(style_of(0x77, ColourMode::Eight, 65).hide);
}

TEST(ColourMap, WithoutColoursABackgroundShowsReversed) {
    auto s = style_of(0x1F, ColourMode::Mono, 0);
    EXPECT_TRUE(s.reverse);
    EXPECT_TRUE(s.bold);
    EXPECT_EQ(s.pair, 0);
    auto plain = style_of(0x07, ColourMode::Mono, 0);
    EXPECT_FALSE(plain.reverse || plain.bold);
}
