// The record files' text columns read back from UTF-8 that another program
// damaged: every byte that is not part of a character it can read becomes
// '?', one for each, and reading goes on with the next byte; a sequence of
// the right shape keeps its character, even where UTF-8 forbids the form.
#include "records/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string read_back(const std::string& utf8, std::size_t width) {
    std::string out(width, 'x');
    records::utf8_to_cp437(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), out.data(), width);
    return out;
}

}  // namespace

TEST(Cp437Column, MalformedUtf8) {
    // clang-format off
    struct Case {
        const char* what;
        std::string utf8;
        std::string cp437;  // the column, 8 wide
    } cases[] = {
        {"stray continuation byte", "a\x80" "b", std::string("a?b     ")},
        {"two stray continuation bytes", "\xbf\x80", "??      "},
        {"0xFF", "a\xff" "b", "a?b     "},
        {"five-byte form", "a\xf8\x88\x80\x80\x80" "b", "a?????b "},
        {"cut off at the end", "a\xe2\x82", "a??     "},
        {"cut off by a letter", "a\xe2\x82" "b", "a??b    "},
        {"two-byte form cut off at the end", "a\xc3", "a?      "},
        {"two-byte form cut off by a letter", "a\xc3" "b", "a?b     "},
        {"lead byte, then letters", "a\xe2" "AB", "a?AB    "},
        {"four-byte form cut off by a letter", "a\xf0\x9f" "A", "a??A    "},
        {"overlong NUL in two bytes", "a\xc0\x80" "b", std::string("a\0b     ", 8)},
        {"overlong A in two bytes", "a\xc1\x81" "b", "aAb     "},
        {"overlong NUL in three bytes", "a\xe0\x80\x80" "b", std::string("a\0b     ", 8)},
        {"overlong A in three bytes", "a\xe0\x81\x81" "b", "aAb     "},
        {"overlong e acute in three bytes", "a\xe0\x83\xa9" "b", "a\x82" "b     "},
        {"overlong e acute in four bytes", "a\xf0\x80\x83\xa9" "b", "a\x82" "b     "},
        {"surrogate U+D800", "a\xed\xa0\x80" "b", "a?b     "},
        {"surrogate U+DFFF", "a\xed\xbf\xbf" "b", "a?b     "},
        {"U+110000", "a\xf4\x90\x80\x80" "b", "a?b     "},
        {"lead byte 0xF5", "a\xf5\x80\x80\x80" "b", "a?b     "},
        {"lead byte 0xF7", "a\xf7\xbf\xbf\xbf" "b", "a?b     "},
        {"U+0080, a C1 control", "a\xc2\x80" "b", "a?b     "},
        {"U+FFFF", "a\xef\xbf\xbf" "b", "a?b     "},
        {"emoji", "a\xf0\x9f\x98\x80" "b", "a?b     "},
        {"control characters keep their code", "\x01\x1b\x7f", "\x01\x1b\x7f     "},
        {"e acute, box drawing and beta", "\xc3\xa9\xe2\x94\x80\xce\xb2", "\x82\xc4\xe1     "},
        {"characters beyond the width are dropped", "abcdefg\xc3\xa9\xe2\x82", "abcdefg\x82"},
        {"a damaged character beyond the width", "abcdefgh\xe2\x82", "abcdefgh"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(read_back(c.utf8, 8), c.cp437) << c.what;
}
