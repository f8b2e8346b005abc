/*
 * Checks the code page 437 conversions in both directions, by properties that hold over the codes
 * and by comparison with known glyphs. Loops over the codes test that no glyph is shared, that
 * none is a terminal control and that each is one column wide; a literal list pins the UTF-8
 * forms, and the C library's iconv supplies a second table for to_unicode(). The last test covers
 * from_unicode() where it is not a plain inverse. The width test changes the process-wide locale
 * and puts it back afterwards.
 */
#include "values/cp437.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace cp437 = values::cp437;

TEST(Cp437, EveryCodeButZeroRoundTripsThroughUnicode) {
    std::set<char32_t> seen;
    // Starts at 1 because codes 0 and 32 both show as a blank: with 0 included, the set would
    // refuse the second blank, and from_unicode() could answer only one of the two.
    for (int c = 1; c < 256; ++c) {
        char32_t u = cp437::to_unicode(static_cast<std::uint8_t>(c));
        EXPECT_TRUE(seen.insert(u).second) << "code " << c << " shares its glyph";
        auto back = cp437::from_unicode(u);
        // Stops the test here when there is no code, since the next line dereferences the
        // optional.
        ASSERT_TRUE(back.has_value()) << "code " << c;
        EXPECT_EQ(*back, c);
    }
}

TEST(Cp437, NoCodeReachesTheTerminalAsAControlCode) {
    for (int c = 0; c < 256; ++c) {
        char32_t u = cp437::to_unicode(static_cast<std::uint8_t>(c));
        EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << "code " << c;
    }
    EXPECT_EQ(cp437::to_unicode(0), U' ');
}

TEST(Cp437, EveryGlyphTakesOneColumn) {
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    // Copied because a later setlocale() call may overwrite the string that the query returned.
    std::string saved = old ? old : "C";
    // wcwidth() answers by the current LC_CTYPE, and in the plain C locale it may reject
    // characters beyond ASCII. A failed setlocale() leaves the locale as it was, so the skip has
    // nothing to restore.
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
    // clang-format off
    for (G g : {G{0x01, "\u263A"}, G{0x18, "\u2191"}, G{0x19, "\u2193"}, G{0x7F, "\u2302"},
                G{0xB3, "\u2502"}, G{0xC4, "\u2500"}, G{0xDA, "\u250C"}, G{0xBF, "\u2510"},
                G{0xC0, "\u2514"}, G{0xD9, "\u2518"}, G{0xCD, "\u2550"}, G{0xBA, "\u2551"},
                G{0xC9, "\u2554"}, G{0xBB, "\u2557"}, G{0xC8, "\u255A"}, G{0xBC, "\u255D"},
                G{0xCC, "\u2560"}, G{0xB9, "\u2563"}, G{0xD5, "\u2552"}, G{0xB8, "\u2555"},
                G{0xD4, "\u2558"}, G{0xBE, "\u255B"}, G{0xD1, "\u2564"}, G{0xCF, "\u2567"},
                G{0xB2, "\u2593"}, G{0x82, "\u00E9"}, G{0xE1, "\u00DF"}, G{'A', "A"}, G{' ', " "}})
        EXPECT_EQ(cp437::to_utf8(static_cast<std::uint8_t>(g.code)), g.utf8) << "code " << g.code;
    // clang-format on
}

// All 256 codes against the C library's own IBM437 table, which has the
// control characters themselves for 0-31 and 127: those are the PC glyphs,
// from the literal list below.
TEST(Cp437, EveryGlyphMatchesAnIndependentTable) {
    const char32_t pc_glyphs[32] = {U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660',
                                    U'\u2022', U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A',
                                    U'\u266B', U'\u263C', U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6',
                                    U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191', U'\u2193', U'\u2192', U'\u2190',
                                    U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
    iconv_t cd = iconv_open("UTF-32LE", "IBM437");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "the C library has no IBM437 table";
    char in[256];
    for (int c = 0; c < 256; ++c) in[c] = static_cast<char>(c);
    // UTF-32LE takes four bytes a character and, with its byte order named, writes no byte order
    // mark, so 256 codes fill the buffer exactly and out_left must end at 0.
    unsigned char out[256 * 4];
    char* in_at = in;
    char* out_at = reinterpret_cast<char*>(out);
    std::size_t in_left = sizeof in, out_left = sizeof out;
    const std::size_t done = iconv(cd, &in_at, &in_left, &out_at, &out_left);
    // Closed before the assertions, because a failing ASSERT returns from the test at once.
    iconv_close(cd);
    ASSERT_NE(done, static_cast<std::size_t>(-1));
    ASSERT_EQ(in_left, 0u);
    ASSERT_EQ(out_left, 0u);
    for (int c = 0; c < 256; ++c) {
        const unsigned char* u = out + 4 * c;
        // Puts the little-endian bytes together whatever the host's own byte order: code 0xB3
        // gives 02 25 00 00, which is 0x2502.
        char32_t expected = static_cast<char32_t>(u[0] | u[1] << 8 | u[2] << 16 | u[3] << 24);
        if (c < 32) expected = pc_glyphs[c];
        if (c == 0x7F) expected = U'\u2302';  // the house
        EXPECT_EQ(static_cast<std::uint32_t>(cp437::to_unicode(static_cast<std::uint8_t>(c))),
                  static_cast<std::uint32_t>(expected))
            << "code " << c;
    }
}

TEST(Cp437, CharactersWithoutACodeAndLookAlikes) {
    EXPECT_FALSE(cp437::from_unicode(U'\u20AC').has_value());  // euro sign
    EXPECT_FALSE(cp437::from_unicode(U'\u00C0').has_value());  // A grave
    EXPECT_FALSE(cp437::from_unicode(0x1F682).has_value());
    EXPECT_FALSE(cp437::from_unicode(U'\t').has_value());
    EXPECT_EQ(cp437::from_unicode(U'\u03B2'), 0xE1);  // beta
    EXPECT_EQ(cp437::from_unicode(U'\u03BC'), 0xE6);  // mu
}
