/*
 * Checks the exact text that strings, numbers and dates take in fixed-width columns. A number
 * arrives as an integer count of units plus its decimal places, so 123450 with 2 places means
 * 1,234.50, and a shape decides width, separators and decimals. The number tables show rounding,
 * sign placement and overflow through the finished text, while a separate table checks the
 * rounding step by itself. Blanks count in every comparison.
 */
#include "screen/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace screen {
namespace {

// Text stays left-aligned: the cut drops characters from the right end and the padding goes there
// too. Width 0 gives an empty string.
TEST(FormatString, CutsOrPadsToItsWidth) {
    EXPECT_EQ(format_string("abc", 6), "abc   ");
    EXPECT_EQ(format_string("abcdefgh", 4), "abcd");
    EXPECT_EQ(format_string("", 3), "   ");
    EXPECT_EQ(format_string("abc", 0), "");
}

TEST(NumberShape, CountsItsSlots) {
    struct Case {
        NumberShape shape;
        // The width counts separators and the decimal point as well as digits: SHAPE_9 is 5
        // integer slots, 1 comma, 1 point and 2 decimals.
        int width, int_slots, decimals;
    };
    const Case cases[] = {
        {SHAPE_3, 3, 3, 0},   {SHAPE_5, 5, 4, 0},   {SHAPE_6, 6, 5, 0},      {SHAPE_9, 9, 5, 2},
        {SHAPE_10, 10, 6, 2}, {SHAPE_12, 12, 7, 2}, {SHAPE_ROAD, 12, 12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape.pattern);
        EXPECT_EQ(c.shape.width(), c.width);
        EXPECT_EQ(c.shape.int_slots(), c.int_slots);
        EXPECT_EQ(c.shape.decimals(), c.decimals);
    }
}

struct NumberCase {
    // The value is units divided by 10^places, so 7 with 1 place is 0.7.
    std::int64_t units;
    int places;
    NumberShape shape;
    const char* shown;
};

// A comma appears only when a digit stands to its left; otherwise its column is blank, which is
// why 234 in SHAPE_5 has two leading blanks. A value that needs too many integer digits fills the
// whole width with asterisks instead of losing digits.
TEST(FormatNumber, FillsTheSlotsFromTheRight) {
    const NumberCase cases[] = {
        {123450, 2, SHAPE_9, " 1,234.50"},
        {0, 2, SHAPE_9, "     0.00"},
        {12345600, 2, SHAPE_9, "*********"},  // 123456 has six integer digits for five slots
        {9999999, 2, SHAPE_9, "99,999.99"},
        {10000000, 2, SHAPE_9, "*********"},
        {5, 0, SHAPE_9, "     5.00"},  // fewer places than the shape: scaled up
        {7, 1, SHAPE_9, "     0.70"},
        {0, 0, SHAPE_3, "  0"},
        {5, 0, SHAPE_3, "  5"},
        {999, 0, SHAPE_3, "999"},
        {1000, 0, SHAPE_3, "***"},
        {1234, 0, SHAPE_5, "1,234"},
        {234, 0, SHAPE_5, "  234"},
        {12345, 0, SHAPE_6, "12,345"},
        {1000, 0, SHAPE_6, " 1,000"},
        {999, 0, SHAPE_6, "   999"},
        {12345678, 2, SHAPE_10, "123,456.78"},
        {100000, 2, SHAPE_10, "  1,000.00"},
        {123456789, 2, SHAPE_12, "1,234,567.89"},
        {100000000, 2, SHAPE_12, "1,000,000.00"},
        {100, 2, SHAPE_12, "        1.00"},
        {123, 0, SHAPE_ROAD, "         123"},
        {0, 0, SHAPE_ROAD, "           0"},
        {999999999999, 0, SHAPE_ROAD, "999999999999"},  // no separators in the road number
        {1000000000000, 0, SHAPE_ROAD, "************"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " / 10^" << c.places << " in " << c.shape.pattern);
        EXPECT_EQ(format_number(c.units, c.places, c.shape), c.shown);
    }
}

// Rounding comes before both the fit and the sign are decided. So a value that has five integer
// digits can still overflow SHAPE_9, and -0.004 loses its minus once it has become zero.
TEST(FormatNumber, RoundsHalfUpToTheShapesDecimals) {
    // clang-format off
    const NumberCase cases[] = {
        {2555, 3, SHAPE_9, "     2.56"},
        {2554, 3, SHAPE_9, "     2.55"},
        {149, 2, SHAPE_6, "     1"},
        {150, 2, SHAPE_6, "     2"},
        {99999995, 3, SHAPE_9, "*********"},  // 99,999.995 rounds to 100,000.00
        {-2555, 3, SHAPE_9, "    -2.56"},   // away from zero
        {-4, 3, SHAPE_9, "     0.00"},     // rounds to zero: no sign
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " / 10^" << c.places << " in " << c.shape.pattern);
        EXPECT_EQ(format_number(c.units, c.places, c.shape), c.shown);
    }
}

// The minus needs one blank column directly left of the number. In SHAPE_6, 1,234 takes five of
// six columns and leaves room for it, but 12,345 takes all six, so the negative becomes asterisks.
TEST(FormatNumber, NegativeShowsMinusLeftOfFirstDigitOrAsterisks) {
    // clang-format off
    const NumberCase cases[] = {
        {-123450, 2, SHAPE_9, "-1,234.50"},
        {-50, 2, SHAPE_9, "    -0.50"},
        {-5, 0, SHAPE_3, " -5"},
        {-99, 0, SHAPE_3, "-99"},
        {-123, 0, SHAPE_3, "***"},  // no free slot for the sign
        {-234, 0, SHAPE_5, " -234"},  // the sign takes the blank separator's place
        {-1234, 0, SHAPE_6, "-1,234"},
        {-12345, 0, SHAPE_6, "******"},
        {-12, 0, SHAPE_ROAD, "         -12"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " / 10^" << c.places << " in " << c.shape.pattern);
        EXPECT_EQ(format_number(c.units, c.places, c.shape), c.shown);
    }
}

TEST(FormatNumber, ExtremeValuesShowAsterisks) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // The minimum has no positive counterpart in 64 bits, so its magnitude cannot be had by plain
    // negation.
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(format_number(max, 0, SHAPE_9), "*********");
    EXPECT_EQ(format_number(min, 0, SHAPE_9), "*********");
    EXPECT_EQ(format_number(min, 2, SHAPE_ROAD), "************");
    // Nineteen digits fit here because 18 of them are decimals: 9.22... rounds to 9.
    EXPECT_EQ(format_number(max, 18, SHAPE_3), "  9");
}

// With fewer target places the units are divided and rounded: 2555 from 3 to 2 places is 255.5,
// hence 256. With more places they are multiplied, and a product beyond 64 bits stays at the limit
// of its sign, as the max and min rows show. Both rows expecting min / 100 rely on C++ division
// truncating toward zero.
TEST(RoundHalfUp, RoundsAwayFromZeroAndScales) {
    struct Case {
        std::int64_t units;
        int places, to_places;
        std::int64_t result;
    };
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // clang-format off
    const Case cases[] = {
        {2555, 3, 2, 256},   {2554, 3, 2, 255}, {-2555, 3, 2, -256}, {-2554, 3, 2, -255},
        {150, 2, 0, 2},      {149, 2, 0, 1},    {-5, 1, 0, -1},      {5, 0, 2, 500},
        {-5, 0, 2, -500},    {7, 2, 2, 7},      {max, 0, 2, max},    {min, 0, 2, min},
        {min, 2, 0, min / 100},  // -92233720368547758.08: the fraction is under a half
        {min + 58, 2, 0, min / 100},      // -92233720368547757.50 rounds away from zero
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " from " << c.places << " to " << c.to_places);
        EXPECT_EQ(round_half_up(c.units, c.places, c.to_places), c.result);
    }
}

// Only the month loses its leading zero, to a blank that keeps the text at eight columns; the day
// keeps its zero. The year is cut to its last two digits, so 2000 shows as 00.
TEST(FormatDate, StyleOneBlanksTheMonthsTensDigit) {
    EXPECT_EQ(format_date({1992, 3, 5}, 1), " 3/05/92");
    EXPECT_EQ(format_date({1992, 12, 25}, 1), "12/25/92");
    EXPECT_EQ(format_date({2000, 10, 1}, 1), "10/01/00");
    EXPECT_EQ(format_date({2005, 1, 9}, 1), " 1/09/05");
}

// The day has no leading zero and the year is written in full. Blanks on the right fill the rest:
// September 30, 2024 takes 18 columns and gets three.
TEST(FormatDate, StyleFourSpellsTheMonthInTwentyOneColumns) {
    EXPECT_EQ(format_date({1992, 3, 5}, 4), "March 5, 1992        ");
    EXPECT_EQ(format_date({2024, 9, 30}, 4), "September 30, 2024   ");
    EXPECT_EQ(format_date({1999, 1, 1}, 4), "January 1, 1999      ");
    EXPECT_EQ(format_date({2031, 12, 31}, 4), "December 31, 2031    ");
}

}  // namespace
}  // namespace screen
