// Key order: a-z without regard to case and nothing else changed, text by
// code-page-437 code with blank padding, numbers by value with negatives
// first, equal key values by record position; and every code page 437
// character kept as it was written.
#include <functional>

#include "record_folder.h"

namespace records::test {
namespace {

class KeyOrder : public RecordFolder {};

std::string forward(RecordFile& f, Key key, const std::function<std::string()>& show) {
    std::string s;
    f.set(key);
    while (!f.eof()) {
        f.next();
        if (error_code() != 0) return s + " error " + std::to_string(error_code());
        s += (s.empty() ? "" : " ") + show() + "@" + std::to_string(f.position());
    }
    return s;
}

std::string hex_or_text(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 32 && c < 127)
            out += static_cast<char>(c);
        else
            out += "<" + std::to_string(c) + ">";
    }
    return out;
}

TEST_F(KeyOrder, TextComparesByCodeAfterCapitalisingOnlyAToZ) {
    create(RRCAT());
    const char* values[] = {"b", "A", "Zeta", "\x80", "a", "{", "ab", "a!", "\x87", "\x82", "A"};
    for (const char* v : values) {
        CAT.CATEGORY = v;
        RRCAT().add();
        ASSERT_EQ(error_code(), 0);
    }
    // A a A share a key value and stand by position; "a!" comes after "a"
    // because '!' (33) follows the padding blank (32) and before "ab"; '{'
    // (123) stays above 'Z'; C-cedilla (128), e-acute (130) and c-cedilla
    // (135) are not letters a-z and keep their codes.
    EXPECT_EQ(forward(RRCAT(), CAT_RRCATEGORY, [] { return hex_or_text(CAT.CATEGORY.clip()); }),
              "A@2 a@5 A@11 a!@8 ab@7 b@1 Zeta@3 {@6 <128>@4 <130>@10 <135>@9");
}

TEST_F(KeyOrder, NumbersOrderByValueNegativesFirstThenLaterComponents) {
    create(ROSTER());
    struct Row {
        const char* road;
        std::int64_t number;
        const char* category;
    };
    // clang-format off
    const Row rows[] = {
        {"UPRR", 0, ""}, {"UP", 0, ""}, {"UP", -5, ""}, {"UP", 10, ""}, {"UP", 9, "b"},
        {"up", -9999999999999, ""}, {"UP", 9999999999999, ""}, {"UP", 9, "A"}, {"UP", 9, "B"},
    };
    // clang-format on
    int n = 0;
    for (const Row& r : rows) {
        ROSTER().clear();
        ROS.RECORDNUMBER.units = ++n;
        ROS.MODROAD = r.road;
        ROS.MODNUMBER.units = r.number;
        ROS.CATEGORY = r.category;
        ROSTER().add();
        ASSERT_EQ(error_code(), 0);
    }
    auto show = [] {
        return ROS.MODROAD.clip() + "," + std::to_string(ROS.MODNUMBER.units) + "," + ROS.CATEGORY.clip();
    };
    EXPECT_EQ(forward(ROSTER(), ROS_MODROADNAME, show),
              "up,-9999999999999,@6 UP,-5,@3 UP,0,@2 UP,9,A@8 UP,9,b@5 UP,9,B@9 UP,10,@4 "
              "UP,9999999999999,@7 UPRR,0,@1");
    // The record number key orders the same records by number alone.
    std::string numbers;
    ROSTER().set(ROS_AUTONUMBER);
    ROSTER().skip(6);
    while (!ROSTER().eof()) {
        ROSTER().next();
        numbers += std::to_string(ROS.RECORDNUMBER.units) + " ";
    }
    EXPECT_EQ(numbers, "7 8 9 ");
}

TEST_F(KeyOrder, GetByKeyFindsTheLowestPositionOfAnEqualValue) {
    create(RRCAT());
    for (const char* v : {"Tank", "Box Car", "BOX CAR"}) {
        CAT.CATEGORY = v;
        RRCAT().add();
    }
    CAT.CATEGORY = "box car";
    RRCAT().get(CAT_RRCATEGORY);
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(CAT.CATEGORY.clip(), "Box Car");
    EXPECT_EQ(RRCAT().position(), 2);

    CAT.CATEGORY = "box";
    RRCAT().get(CAT_RRCATEGORY);
    EXPECT_EQ(error_code(), 35);
    EXPECT_EQ(error_text(), "RECORD NOT FOUND");
    EXPECT_EQ(CAT.CATEGORY.clip(), "box");
    EXPECT_EQ(RRCAT().position(), 0);
}

TEST_F(KeyOrder, EveryCodePage437CharacterSurvivesTheFile) {
    create(RRCAT());
    std::vector<std::string> written;
    for (int first = 0; first < 256; first += 30) {
        std::string v;
        for (int c = first; c < first + 30; ++c) v += static_cast<char>(c < 256 ? c : ' ');
        CAT.CATEGORY.set(v);
        written.push_back(CAT.CATEGORY.str());
        RRCAT().add();
        ASSERT_EQ(error_code(), 0);
    }
    close_all();
    RRCAT().open();
    ASSERT_EQ(error_code(), 0);
    for (std::size_t i = 0; i < written.size(); ++i) {
        RRCAT().get(static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(CAT.CATEGORY.str(), written[i]) << "record " << i + 1;
    }
}

TEST_F(KeyOrder, TextIsStoredAsUtf8OfItsCharactersWithoutThePadding) {
    create(RRCAT());
    CAT.CATEGORY = std::string(
        "\x80"
        "aboose \xB0\xB1\xB2 \x01");
    RRCAT().add();
    close_all();
    EXPECT_EQ(query("RRCAT.DAT", "SELECT CATEGORY FROM records"),
              std::vector<std::string>{"\u00C7aboose \u2591\u2592\u2593 \u263A"});
    // A value a user types into the file with a standard tool reads back
    // blank-padded, and its key is made by build keys.
    sql("RRCAT.DAT",
        "INSERT INTO records (position, CATEGORY, key_RRCATEGORY, position_copy) "
        "VALUES (2, 'Flat \u00E9', x'', 2)");
    RRCAT().build_keys();
    ASSERT_EQ(error_code(), 0);
    CAT.CATEGORY = "FLAT \x82";
    RRCAT().get(CAT_RRCATEGORY);
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(CAT.CATEGORY.str(), "Flat \x82" + std::string(24, ' '));
}

}  // namespace
}  // namespace records::test
