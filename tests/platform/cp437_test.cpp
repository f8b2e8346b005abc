/*
 * Checks the table between the PC's character codes and Unicode in both directions, and that what
 * it yields can be put on a terminal cell by cell. The loops test rules over the whole code range;
 * the lists pin single glyphs and the characters that have no code or share one.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace cp437 = platform::cp437;

TEST(Cp437, EveryCodeButZeroRoundTripsThroughUnicode) {
    std::set<char32_t> seen;
    // Code 0 shows as a blank, as code 32 does, so it cannot come back as itself.
    for (int c = 1; c < 256; ++c) {
        char32_t u = cp437::to_unicode(static_cast<std::uint8_t>(c));
        EXPECT_TRUE(seen.insert(u).second) << "code " << c << " shares its glyph";
        auto back = cp437::from_unicode(u);
        ASSERT_TRUE(back.has_value()) << "code " << c;
        EXPECT_EQ(*back, c);
    }
}

TEST(Cp437, NoCodeReachesTheTerminalAsAControlCode) {
    for (int c = 0; c < 256; ++c) {
        char32_t u = cp437::to_unicode(static_cast<std::uint8_t>(c));
        // Leaves out the control ranges U+0000-U+001F and U+007F-U+009F, which a terminal would
        // obey instead of drawing.
        EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << "code " << c;
    }
    EXPECT_EQ(cp437::to_unicode(0), U' ');
}

TEST(Cp437, EveryGlyphTakesOneColumn) {
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    // A copy, because a later setlocale() may overwrite the string it returned.
    std::string saved = old ? old : "C";
    // wcwidth() depends on the locale; in the plain C locale it may give -1 for box characters.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp437::to_unicode(static_cast<std::uint8_t>(c)))), 1) << "code " << c;
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(Cp437, GlyphsOfTheWindowsAndTheirUtf8) {
    struct G {
        int code;
        const char* utf8;
    };
    for (G g : {G{0x01, "\u263A"}, G{0x18, "\u2191"}, G{0x19, "\u2193"}, G{0x7F, "\u2302"},
                G{0xB3, "\u2502"}, G{0xC4, "\u2500"}, G{0xDA, "\u250C"}, G{0xBF, "\u2510"},
                G{0xC0, "\u2514"}, G{0xD9, "\u2518"}, G{0xCD, "\u2550"}, G{0xBA, "\u2551"},
                G{0xC9, "\u2554"}, G{0xBB, "\u2557"}, G{0xC8, "\u255A"}, G{0xBC, "\u255D"},
                G{0xCC, "\u2560"}, G{0xB9, "\u2563"}, G{0xD5, "\u2552"}, G{0xB8, "\u2555"},
                G{0xD4, "\u2558"}, G{0xBE, "\u255B"}, G{0xD1, "\u2564"}, G{0xCF, "\u2567"},
                G{0xB2, "\u2593"}, G{0x82, "\u00E9"}, G{0xE1, "\u00DF"}, G{'A', "A"}, G{' ', " "}})
        EXPECT_EQ(cp437::to_utf8(static_cast<std::uint8_t>(g.code)), g.utf8) << "code " << g.code;
}

TEST(Cp437, CharactersWithoutACodeAndLookAlikes) {
    EXPECT_FALSE(cp437::from_unicode(U'\u20AC').has_value());  // euro sign
    EXPECT_FALSE(cp437::from_unicode(U'\u00C0').has_value());  // A grave
    EXPECT_FALSE(cp437::from_unicode(0x1F682).has_value());
    EXPECT_FALSE(cp437::from_unicode(U'\t').has_value());
    // One way only: beta comes in as 0xE1, but 0xE1 goes out as the sharp s.
    EXPECT_EQ(cp437::from_unicode(U'\u03B2'), 0xE1);  // beta
    EXPECT_EQ(cp437::from_unicode(U'\u03BC'), 0xE6);  // mu
}
