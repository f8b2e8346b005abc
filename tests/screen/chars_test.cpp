// The window texts written in UTF-8, in code page 437: a character without
// a code, and every byte that is not part of a character of the right
// shape, becomes '?'.
#include "screen/window.h"

#include <gtest/gtest.h>

#include <string>

TEST(Chars, MalformedUtf8) {
    // clang-format off
    struct Case {
        const char* what;
        std::string utf8;
        std::string cp437;
    } cases[] = {
        {"stray continuation byte", "a\x80" "b", "a?b"},
        {"five-byte form", "a\xf8\x88\x80\x80\x80" "b", "a?????b"},
        {"cut off at the end", "a\xe2\x82", "a??"},
        {"cut off by a letter", "a\xe2\x82" "b", "a??b"},
        {"lead byte, then letters", "a\xe2" "AB", "a?AB"},
        {"overlong NUL, the see-through code", "a\xc0\x80" "b", std::string("a\0b", 3)},
        {"overlong A in three bytes", "a\xe0\x81\x81" "b", "aAb"},
        {"overlong e acute in four bytes", "a\xf0\x80\x83\xa9" "b", "a\x82" "b"},
        {"surrogate", "a\xed\xa0\x80" "b", "a?b"},
        {"U+110000", "a\xf4\x90\x80\x80" "b", "a?b"},
        {"lead byte 0xF7", "a\xf7\xbf\xbf\xbf" "b", "a?b"},
        {"control characters have no code here", "\x01\x7f", "??"},
        {"e acute, box drawing, beta and NUL", std::string("\xc3\xa9\xe2\x94\x80\xce\xb2\0", 8),
         std::string("\x82\xc4\xe1\0", 4)},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(screen::Chars::from_utf8(
                      std::u8string_view(reinterpret_cast<const char8_t*>(c.utf8.data()), c.utf8.size())),
                  c.cp437)
            << c.what;
}
