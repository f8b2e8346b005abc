// Outside text as a message shows it, for text that is not well-formed
// UTF-8: each byte that does not begin a well-formed character is U+FFFD,
// and showing goes on with the next byte.
#include "values/shown.h"

#include <gtest/gtest.h>

#include <string>

TEST(Shown, MalformedUtf8) {
    // clang-format off
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"stray continuation byte", "a\x80" "b", "aU+FFFDb"},
        {"0xFF", "\xff", "U+FFFD"},
        {"cut off at the end", "a\xe2\x82", "aU+FFFDU+FFFD"},
        {"cut off by a letter", "a\xe2\x82" "b", "aU+FFFDU+FFFDb"},
        {"lead byte, then a letter", "\xc3" "b", "U+FFFDb"},
        {"overlong NUL in two bytes", "\xc0\x80", "U+FFFDU+FFFD"},
        {"overlong A in three bytes", "\xe0\x81\x81", "U+FFFDU+FFFDU+FFFD"},
        {"overlong NUL in four bytes", "\xf0\x80\x80\x80", "U+FFFDU+FFFDU+FFFDU+FFFD"},
        {"surrogate", "\xed\xa0\x80" "b", "U+FFFDU+FFFDU+FFFDb"},
        {"U+110000", "\xf4\x90\x80\x80", "U+FFFDU+FFFDU+FFFDU+FFFD"},
        {"lead byte 0xF5", "\xf5\x80\x80\x80", "U+FFFDU+FFFDU+FFFDU+FFFD"},
        {"U+10FFFF is a character", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"U+0800, the least of three bytes", "\xe0\xa0\x80", "\xe0\xa0\x80"},
        {"U+0080 is a control character", "\xc2\x80", "U+0080"},
        {"U+009F is a control character", "\xc2\x9f", "U+009F"},
        {"U+00A0 is not", "\xc2\xa0", "\xc2\xa0"},
        {"Esc", "\x1b[2J", "U+001B[2J"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(values::shown_whole(c.text), c.shown) << c.what;
}
