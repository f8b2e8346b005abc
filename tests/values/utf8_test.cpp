// The UTF-8 step: what it finds at each kind of damage, and how many bytes
// it says the find covers; and the encoder at the edges of each length.
#include "values/utf8.h"

#include <gtest/gtest.h>

#include <string>

using values::utf8::Found;

// Each row is one sequence with what decode() must answer for it.
TEST(Utf8, DecodeTellsWhatItFound) {
    // clang-format off
    struct Case {
        const char* what;
        std::string bytes;
        Found found;
        // For a sequence cut off or broken, this counts only the bytes before the failure: E2 82
        // followed by A gives 2, not the 3 that the lead byte promises.
        std::size_t length;
        // Also set for whole but ill-formed sequences, as the sum of their payload bits: F4 90 80
        // 80 runs through 4, 0x110, 0x4400 and ends at 0x110000.
        char32_t u;  // when the sequence is whole
    } cases[] = {
        {"ASCII", "A", Found::Character, 1, U'A'},
        {"NUL", std::string(1, '\0'), Found::Character, 1, 0},
        {"two bytes", "\xc3\xa9", Found::Character, 2, U'\u00e9'},
        {"three bytes", "\xe2\x94\x80", Found::Character, 3, U'\u2500'},
        {"four bytes", "\xf0\x9f\x98\x80", Found::Character, 4, 0x1F600},
        {"U+10FFFF", "\xf4\x8f\xbf\xbf", Found::Character, 4, 0x10FFFF},
        {"stray continuation byte", "\x80" "A", Found::NotLead, 1, 0},
        {"0xF8", "\xf8\x88\x80\x80\x80", Found::NotLead, 1, 0},
        {"0xFF", "\xff", Found::NotLead, 1, 0},
        {"cut off after the lead", "\xe2", Found::Cut, 1, 0},
        {"cut off after two bytes", "\xf0\x9f\x98", Found::Cut, 3, 0},
        {"broken after the lead", "\xe2" "A", Found::Broken, 1, 0},
        {"broken after two bytes", "\xe2\x82" "A", Found::Broken, 2, 0},
        {"overlong NUL after 0xC0", "\xc0\x80", Found::Overlong, 2, 0},
        {"overlong A after 0xC1", "\xc1\x81", Found::Overlong, 2, U'A'},
        {"overlong in three bytes", "\xe0\x9f\xbf", Found::Overlong, 3, 0x7FF},
        {"overlong in four bytes", "\xf0\x8f\xbf\xbf", Found::Overlong, 4, 0xFFFF},
        {"surrogate U+D800", "\xed\xa0\x80", Found::Surrogate, 3, 0xD800},
        {"surrogate U+DFFF", "\xed\xbf\xbf", Found::Surrogate, 3, 0xDFFF},
        {"U+110000", "\xf4\x90\x80\x80", Found::TooLarge, 4, 0x110000},
        {"after 0xF7", "\xf7\xbf\xbf\xbf", Found::TooLarge, 4, 0x1FFFFF},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The leading x puts the sequence at index 1, so a decoder that ignored its start
        // position, or counted length from the start of the text, would fail.
        const values::utf8::Step step = values::utf8::decode("x" + c.bytes, 1);
        EXPECT_EQ(step.found, c.found) << c.what;
        EXPECT_EQ(step.length, c.length) << c.what;
        // The zeros in the NotLead, Cut and Broken rows are fillers and are not compared.
        if (step.whole()) {
            EXPECT_EQ(static_cast<std::uint32_t>(step.u), static_cast<std::uint32_t>(c.u)) << c.what;
        }
    }
}

TEST(Utf8, AppendIsWhatDecodeReads) {
    // The last value of each length and the first of the next, then the largest character. 0xD7FF
    // and 0xE000 are the neighbours of the surrogates, which are left out because decode() does
    // not report them as Character.
    for (char32_t u : {0x00, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF}) {
        std::string bytes;
        values::utf8::append(bytes, u);
        const std::size_t length = u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
        ASSERT_EQ(bytes.size(), length) << static_cast<std::uint32_t>(u);
        const values::utf8::Step step = values::utf8::decode(bytes, 0);
        EXPECT_EQ(step.found, Found::Character) << static_cast<std::uint32_t>(u);
        EXPECT_EQ(step.length, length);
        EXPECT_EQ(static_cast<std::uint32_t>(step.u), static_cast<std::uint32_t>(u));
    }
    // Literal bytes catch a mistake that append() and decode() might share and a round trip would
    // hide: 0x2302 splits into 2, 0x0C and 0x02, giving E2 8C 82.
    EXPECT_EQ(
        [] {
            std::string s;
            values::utf8::append(s, U'\u2302');
            return s;
        }(),
        "\xe2\x8c\x82");
}
