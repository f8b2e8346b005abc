/*
 * Fills the three lookup files for a test, reads them back through a key, and turns screen cells
 * into short strings that a test can compare. Each test starts with the files created anew and
 * ends with all files closed. The add helpers and the readers work through the same global record
 * buffers as the forms, so reading records back replaces what a buffer held. The page helpers look
 * only at the display.
 */
#include "lookup_fixture.h"

#include "records/files.h"
#include "tables/tables.h"

namespace tables_test {

namespace {

std::string clip(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

template <class Each>
void read_all(records::RecordFile& file, records::Key key, Each each) {
    // Starts before the first record of the key, so the first next gives the first record. The end
    // of the file and a failed read both end the loop, so a read error shows up only as a list
    // that is too short.
    file.set(key);
    for (;;) {
        file.next();
        if (records::error_code() != 0) break;
        each();
    }
}

}  // namespace

void LookupTest::SetUp() {
    records::RRCAT().create();
    ASSERT_EQ(records::error_code(), 0) << records::error_text();
    records::SCALES().create();
    ASSERT_EQ(records::error_code(), 0) << records::error_text();
    records::ROADNAME().create();
    ASSERT_EQ(records::error_code(), 0) << records::error_text();
    // Both are globals that a form can leave changed, so each test starts them afresh.
    REQUEST = kit::DONE;
    FORM_MESSAGE = "";
}

void LookupTest::TearDown() { records::close_all(); }

void LookupTest::add_categories(std::initializer_list<std::string_view> values) {
    for (std::string_view v : values) {
        records::CAT.CATEGORY = v;
        records::RRCAT().add();
        ASSERT_EQ(records::error_code(), 0);
    }
}

void LookupTest::add_scales(std::initializer_list<std::string_view> values) {
    for (std::string_view v : values) {
        records::SCA.SCALE = v;
        records::SCALES().add();
        ASSERT_EQ(records::error_code(), 0);
    }
}

void LookupTest::add_scales(const std::vector<std::string>& values) {
    for (const std::string& v : values) {
        records::SCA.SCALE = v;
        records::SCALES().add();
        ASSERT_EQ(records::error_code(), 0);
    }
}

void LookupTest::add_names(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    for (const auto& [name, marks] : values) {
        records::ROA.ROADNAMES = name;
        records::ROA.RPTMARK = marks;
        records::ROADNAME().add();
        ASSERT_EQ(records::error_code(), 0);
    }
}

std::vector<std::string> LookupTest::categories() {
    std::vector<std::string> out;
    read_all(records::RRCAT(), records::CAT_RRCATEGORY, [&] { out.push_back(records::CAT.CATEGORY.clip()); });
    return out;
}

std::vector<std::string> LookupTest::scales() {
    std::vector<std::string> out;
    read_all(records::SCALES(), records::SCA_MODSCALE, [&] { out.push_back(records::SCA.SCALE.clip()); });
    return out;
}

std::vector<std::string> LookupTest::names() {
    std::vector<std::string> out;
    read_all(records::ROADNAME(), records::ROA_ROADNAME_KEY,
             [&] { out.push_back(records::ROA.ROADNAMES.clip() + "/" + records::ROA.RPTMARK.clip()); });
    return out;
}

std::string LookupTest::page(const PageAt& at) const {
    std::vector<std::string> rows;
    for (int i = 0; i < at.rows; ++i) {
        std::string text = clip(h.text(at.first_row + i, at.text_col, at.text_width));
        bool lit = h.attr(at.first_row + i, at.bar_col) == BAR;
        // A lit blank row becomes "*_", which the trimming below leaves in place because it drops
        // only a plain "_". Rows of 10, a lit 12 and a blank give "10 *12".
        rows.push_back((lit ? "*" : "") + (text.empty() ? std::string("_") : text));
    }
    while (!rows.empty() && rows.back() == "_") rows.pop_back();
    std::string out;
    for (const std::string& r : rows) out += (out.empty() ? "" : " ") + r;
    return out;
}

int LookupTest::bar_row(const PageAt& at) const {
    for (int i = 0; i < at.rows; ++i)
        if (h.attr(at.first_row + i, at.bar_col) == BAR) return i + 1;
    return 0;
}

std::pair<int, int> LookupTest::find(std::string_view text) const {
    for (int row = 1; row <= 25; ++row) {
        std::string line = h.row_text(row);
        std::size_t at = line.find(text);
        if (at != std::string::npos) return {row, static_cast<int>(at) + 1};
    }
    return {0, 0};
}

std::vector<std::string> even_scales(int first, int count) {
    std::vector<std::string> out;
    // With two digits the numbers also sort this way as text; from 100 on they would not, as "100"
    // comes before "98".
    for (int i = 0; i < count; ++i) out.push_back(std::to_string(first + 2 * i));
    return out;
}

}  // namespace tables_test
