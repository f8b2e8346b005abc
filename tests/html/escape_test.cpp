// Texts are escaped for each place of the page they stand in.
#include <gtest/gtest.h>

#include "html/escape.h"
#include "html/roster_page.h"

namespace html::test {
namespace {

TEST(Escape, EachContextTurnsItsOwnSpecialCharactersIntoSafeForms) {
    struct Case {
        std::string in, text, attribute, json;
    };
    // clang-format off
    const Case cases[] = {
        {"BOX CAR", "BOX CAR", "BOX CAR", "\"BOX CAR\""},
        {"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;", "&lt;img src=x onerror=alert(1)&gt;",
         "\"\\u003cimg src=x onerror=alert(1)\\u003e\""},
        {"</script><!--", "&lt;/script&gt;&lt;!--", "&lt;/script&gt;&lt;!--", "\"\\u003c/script\\u003e\\u003c!--\""},
        {"A&B \"Q\" 'S'", "A&amp;B \"Q\" 'S'", "A&amp;B &quot;Q&quot; &#39;S&#39;", "\"A\\u0026B \\\"Q\\\" 'S'\""},
        {"back\\slash\nline\ttab\r", "back\\slash\nline\ttab\r", "back\\slash\nline\ttab\r",
         "\"back\\\\slash\\nline\\ttab\\r\""},
        {std::string("nul\0 esc\x1B del\x7F", 14), std::string("nul\0 esc\x1B del\x7F", 14),
         std::string("nul\0 esc\x1B del\x7F", 14), "\"nul\\u0000 esc\\u001b del\\u007f\""},
        {"QU\xC3\x89" "BEC \xE2\x95\x94", "QU\xC3\x89" "BEC \xE2\x95\x94", "QU\xC3\x89" "BEC \xE2\x95\x94",
         "\"QU\xC3\x89" "BEC \xE2\x95\x94\""},
        {"line\xE2\x80\xA8para\xE2\x80\xA9" "end\xE2\x80\xA6", "line\xE2\x80\xA8para\xE2\x80\xA9" "end\xE2\x80\xA6",
         "line\xE2\x80\xA8para\xE2\x80\xA9" "end\xE2\x80\xA6", "\"line\\u2028para\\u2029end\xE2\x80\xA6\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Fresh strings for each case, because the functions add to the end of what they are
        // given.
        std::string text, attribute, json;
        append_text(text, c.in);
        append_attribute(attribute, c.in);
        append_json(json, c.in);
        EXPECT_EQ(text, c.text) << c.in;
        EXPECT_EQ(attribute, c.attribute) << c.in;
        EXPECT_EQ(json, c.json) << c.in;
    }
}

// Amounts are integer cents: 5 needs zeros before it to give 0.05, 123450 splits into 1,234 and
// 50, and a minus sign stands before the grouped digits. The case of 9999999999999 cents does not
// fit in 32 bits.
TEST(Escape, MoneyIsWholeCentsWithThousandsCommas) {
    // clang-format off
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00"},          {5, "0.05"},           {-5, "-0.05"},
        {123450, "1,234.50"}, {999999999, "9,999,999.99"}, {9999999999999, "99,999,999,999.99"},
        {-100000, "-1,000.00"},
    };
    // clang-format on
    for (auto [cents, text] : cases) EXPECT_EQ(money(cents), text) << cents;
}

}  // namespace
}  // namespace html::test
