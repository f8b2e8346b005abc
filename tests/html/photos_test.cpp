// Photos are found by their record number and embedded as data URIs.
#include "html_folder.h"

#include "html/photos.h"

namespace html::test {
namespace {

// Checks how photo file names become record numbers, how image bytes become data URIs, and how a
// folder scan joins the two into a map from record to path. The last two tests work on files they
// write first, and read failures back through a reason string. This constant is a PNG signature
// plus four filler bytes, enough for the type to be recognised.
const std::string PNG = std::string("\x89PNG\r\n\x1A\n", 8) + "rest";

// A name that gives no number is compared as 0 through value_or, so the rows with 0 are the
// refused names.
TEST(Photos, ANameIsTheRecordNumberWithOrWithoutZerosAndAnImageExtension) {
    // clang-format off
    const std::pair<const char*, std::int64_t> cases[] = {
        {"42.jpg", 42},   {"00042.jpg", 42}, {"42.JPEG", 42}, {"7.Png", 7}, {"99999.webp", 99999},
        {"42.gif", 0},    {"42a.jpg", 0},    {"a42.jpg", 0},  {"42", 0},    {".jpg", 0},
        {"0.jpg", 0},     {"42.jpg.txt", 0}, {"-4.jpg", 0},   {"4 2.png", 0}, {"42.jpgx", 0},
    };
    // clang-format on
    for (auto [name, number] : cases) EXPECT_EQ(photo_number(name).value_or(0), number) << name;
}

// The last row uses bytes above 0x7F, which would come out wrong if they were sign-extended: FF FE
// FD splits into 63, 63, 59, 61, giving //79.
TEST(Photos, Base64FollowsTheStandardVectors) {
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xFF\xFE\xFD", "//79"},
    };
    // clang-format on
    for (auto [in, out] : cases) {
        std::string b;
        append_base64(b, in);
        EXPECT_EQ(b, out) << in;
    }
}

TEST_F(HtmlFolder, APhotoIsEmbeddedWithTheTypeItsBytesShowAndOtherFilesAreRefused) {
    write_file("a.png", PNG);
    write_file("b.jpg", std::string("\xFF\xD8\xFF\xE0", 4));
    // The length is given because the string holds zero bytes, at which a plain literal would end.
    write_file("c.webp", std::string("RIFF\x04\x00\x00\x00WEBPVP8 ", 16));
    write_file("d.jpg", "<script>alert(1)</script>");
    std::string uri, reason;
    ASSERT_TRUE(photo_data_uri("a.png", uri, reason));
    EXPECT_EQ(uri, "data:image/png;base64,iVBORw0KGgpyZXN0");
    ASSERT_TRUE(photo_data_uri("b.jpg", uri, reason));
    EXPECT_EQ(uri.substr(0, 23), "data:image/jpeg;base64,");
    ASSERT_TRUE(photo_data_uri("c.webp", uri, reason));
    EXPECT_EQ(uri.substr(0, 23), "data:image/webp;base64,");
    EXPECT_FALSE(photo_data_uri("d.jpg", uri, reason));
    EXPECT_EQ(reason, "it is not a JPEG, PNG or WebP image");
    EXPECT_FALSE(photo_data_uri("missing.png", uri, reason));
    EXPECT_EQ(reason, "No such file or directory");
}

TEST_F(HtmlFolder, TheFirstNameTakesARecordThatTwoPhotosNameAndTheOtherIsWarnedOf) {
    std::filesystem::create_directory("photos");
    std::filesystem::create_directory("photos/3.jpg");
    for (const char* name : {"00042.png", "42.JPG", "7.webp", "notes.txt", "8.gif"})
        write_file(std::string("photos/") + name, PNG);
    PhotoFolder found;
    std::string reason;
    ASSERT_TRUE(find_photos("photos", found, reason));
    // Asserted before the lookups below, since operator[] would add a missing record.
    ASSERT_EQ(found.paths.size(), 2u);
    EXPECT_EQ(found.paths[42], "photos/00042.png");
    EXPECT_EQ(found.paths[7], "photos/7.webp");
    EXPECT_EQ(found.warnings, std::vector<std::string>{"42.JPG is a second photo for record 42; 00042.png is used"});
    EXPECT_FALSE(find_photos("nowhere", found, reason));
    EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
}  // namespace html::test
