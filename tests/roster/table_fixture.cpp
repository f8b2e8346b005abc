#include "table_fixture.h"

#include "kit/request.h"
#include "records/files.h"

namespace roster_test {

namespace {

std::string clip(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

// counted_roster() takes no arguments, so it finds the file through this pointer, which is null
// outside run().
tables_test::CountingFile* current = nullptr;
records::RecordFile& counted_roster() { return *current; }

}  // namespace

std::vector<FormCall> RosterTest::calls;
std::function<void()> RosterTest::form;

std::string trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Leaves the record number and fields that Car lacks as they are.
void fill(const Car& car) {
    records::RosRecord& r = records::ROS;
    r.MODROAD = car.road;
    r.MODNUMBER.units = car.number;
    r.CATEGORY = car.category;
    r.MODSCALE = car.scale;
    r.MODMFGR = car.mfgr;
    r.MODMODEL = car.model;
    r.MODMATERIAL = car.material;
    r.PROROAD = car.proroad;
    r.PRONUMBER.units = car.pronumber;
    r.PROMFGR = car.promfgr;
    r.PROMODEL = car.promodel;
}

void RosterTest::SetUp() {
    records::ROSTER().create();
    ASSERT_EQ(records::error_code(), 0) << records::error_text();
    records::RRCAT().create();
    ASSERT_EQ(records::error_code(), 0) << records::error_text();
    REQUEST = kit::DONE;
    calls.clear();
    form = nullptr;
}

void RosterTest::TearDown() {
    form = nullptr;
    records::close_all();
}

void RosterTest::add(const Car& car) {
    records::ROSTER().clear();
    fill(car);
    // A given number also moves the counter: after 10, the next car without a number gets 11.
    last_recno_ = car.recno != 0 ? car.recno : last_recno_ + 1;
    records::ROS.RECORDNUMBER.units = last_recno_;
    records::ROSTER().add();
    ASSERT_EQ(records::error_code(), 0) << records::error_text();
}

void RosterTest::add(std::initializer_list<Car> cars) {
    for (const Car& car : cars) add(car);
}

// Walks the file in key order; show() reads the record buffer that next() filled. The end of the
// file also arrives as an error code.
std::vector<std::string> RosterTest::roster(records::Key key, const std::function<std::string()>& show) {
    std::vector<std::string> out;
    records::ROSTER().set(key);
    for (;;) {
        records::ROSTER().next();
        if (records::error_code() != 0) break;
        out.push_back(show());
    }
    return out;
}

void RosterTest::stand_in_form() {
    // Logged first, since the form action may change REQUEST and the buffer.
    calls.push_back(
        {REQUEST, records::ROS.RECORDNUMBER.units, records::ROS.CATEGORY.clip(), records::ROSTER().position()});
    if (form) form();
}

void RosterTest::add_record(const Car& car) {
    const std::int64_t number = records::ROS.RECORDNUMBER.units;
    fill(car);
    records::ROS.RECORDNUMBER.units = number;
    records::ROSTER().add();
    // After a failed add REQUEST keeps its value, so the table sees nothing as done.
    if (records::error_code() == 0) REQUEST = kit::DONE;
}

void RosterTest::change_record(const Car& car) {
    const std::int64_t number = records::ROS.RECORDNUMBER.units;
    fill(car);
    records::ROS.RECORDNUMBER.units = number;
    records::ROSTER().put();
    if (records::error_code() == 0) REQUEST = kit::DONE;
}

void RosterTest::delete_record() {
    records::ROSTER().remove();
    if (records::error_code() == 0) REQUEST = kit::DONE;
}

void RosterTest::run(const roster::RosterTableDef& def) {
    tables_test::CountingFile file(records::ROSTER());
    counting_ = current = &file;
    // The changes go into a copy, so the shared definition keeps its own file and form.
    roster::RosterTableDef copy = def;
    copy.table.file = &counted_roster;
    copy.table.form = &stand_in_form;
    roster::run_roster_table(copy);
    // The wrapper is local to this call, so no pointer to it may remain.
    counting_ = current = nullptr;
}

// Joins the rows with blanks, marking the highlighted one with an asterisk. Blank rows become "_"
// and are dropped at the end: C1, C2, a highlighted C3 and seven blank rows give "C1 C2 *C3".
std::string RosterTest::page(const PageAt& at) const {
    std::vector<std::string> rows;
    for (int i = 0; i < at.rows; ++i) {
        std::string text = clip(h.text(at.first_row + i, at.text_col, at.text_width));
        bool lit = h.attr(at.first_row + i, at.bar_col) == BAR;
        rows.push_back((lit ? "*" : "") + (text.empty() ? std::string("_") : text));
    }
    while (!rows.empty() && rows.back() == "_") rows.pop_back();
    std::string out;
    for (const std::string& r : rows) out += (out.empty() ? "" : " ") + r;
    return out;
}

std::string RosterTest::modroad_located() const {
    for (int i = 0; i < 11; ++i)
        if (h.attr(7 + i, 4) == BAR) return trim(h.text(7 + i, 5, 6)) + "/" + trim(h.text(7 + i, 47, 12));
    return "none";
}

std::pair<int, int> RosterTest::find(std::string_view text) const {
    for (int row = 1; row <= 25; ++row) {
        std::string line = h.row_text(row);
        std::size_t at = line.find(text);
        if (at != std::string::npos) return {row, static_cast<int>(at) + 1};
    }
    return {0, 0};
}

}  // namespace roster_test
