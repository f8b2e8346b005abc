/*
 * Builds the data the record form tests work on and reads back what a form did to it. SetUp
 * creates the files and fills the lookups; a test then stores its records, calls prepare or
 * prepare_add, and runs a form, which shares the globals ROS and REQUEST with these helpers.
 * Because store overwrites ROS, the prepare call has to come after it.
 */
#include "form_fixture.h"

#include <gtest/gtest.h>

namespace roster_forms {

using records::ROS;

void RecordFormTest::SetUp() {
    for (records::RecordFile* f : {&records::RRCAT(), &records::SCALES(), &records::ROADNAME(), &records::ROSTER()}) {
        f->create();
        // A fatal failure here ends SetUp, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_EQ(records::error_code(), 0) << records::error_text();
    }
    REQUEST = kit::DONE;
    FORM_MESSAGE = "";
    add_lookups();
}

void RecordFormTest::TearDown() {
    // Disarmed first, so that a fault left over from a test that stopped early is not in force
    // while the files close.
    records::testing::disarm_disk_fault();
    records::close_all();
}

void RecordFormTest::add_lookups() {
    for (std::string_view c : {"BOXCAR", "FLATCAR", "TANK CAR"}) {
        records::CAT.CATEGORY = c;
        records::RRCAT().add();
    }
    for (std::string_view s : {"HO", "N", "Sn3"}) {
        records::SCA.SCALE = s;
        records::SCALES().add();
    }
    // Only the first element names std::pair: the list's type is deduced from it, and the bare
    // braces after it convert to that type.
    for (auto [name, marks] : {std::pair{"UNION PACIFIC", "UP"}, {"SOUTHERN PACIFIC", "SP"}, {"SANTA FE", "ATSF"}}) {
        records::ROA.ROADNAMES = name;
        records::ROA.RPTMARK = marks;
        records::ROADNAME().add();
    }
    ASSERT_EQ(records::error_code(), 0);
}

records::RosRecord RecordFormTest::full_record(std::int64_t number) {
    records::RosRecord r;
    r.RECORDNUMBER.units = number;
    r.CATEGORY = "BOXCAR";
    r.MODSCALE = "HO";
    r.MODMFGR = "ATHEARN";
    r.MODMODEL = "40FT BOX";
    r.MODROAD = "UP";
    r.MODNUMBER.units = 123456;
    r.MODMATERIAL = "PLASTIC";
    r.MODPAINT = "BOXCAR RED";
    // Money is held in hundredths: 123450 shows as 1,234.50.
    r.COST.units = 123450;
    r.LOCATION = "SHELF 3";
    r.CURRENTVALUE.units = 1234500;
    r.PROMFGR = "PULLMAN";
    r.PROMODEL = "PS-1";
    r.PROROAD = "SP";
    r.PRONUMBER.units = 98765;
    // The form shows notes in rows of 60 characters, so the padding makes each part start a row:
    // 25 + 35 = 60, then 20 + 40 = 60.
    r.NOTES = std::string("BOUGHT AT THE SPRING SHOW") + std::string(35, ' ') + "NEEDS KADEE COUPLERS" +
              std::string(40, ' ') + "WEATHERED";
    return r;
}

std::int64_t RecordFormTest::store(const records::RosRecord& record) {
    ROS = record;
    records::ROSTER().add();
    EXPECT_EQ(records::error_code(), 0) << records::error_text();
    return records::ROSTER().position();
}

std::optional<records::RosRecord> RecordFormTest::stored(std::int64_t number) {
    // The buffer is put back afterwards, but the file's current record is not, so a call between
    // prepare and a write can change what that write acts on.
    const records::RosRecord kept = ROS;
    records::ROSTER().clear();
    ROS.RECORDNUMBER.units = number;
    records::ROSTER().get(records::ROS_AUTONUMBER);
    std::optional<records::RosRecord> found;
    if (records::error_code() == 0) found = ROS;
    ROS = kept;
    return found;
}

int RecordFormTest::roster_count() {
    int n = 0;
    records::ROSTER().set(records::ROS_AUTONUMBER);
    while (!records::ROSTER().eof()) {
        records::ROSTER().next();
        // Without this exit a read error short of the end could loop forever; the result is then
        // the count so far.
        if (records::error_code() != 0) break;
        ++n;
    }
    return n;
}

void RecordFormTest::prepare_add(std::int64_t number) {
    records::ROSTER().clear();
    ROS.RECORDNUMBER.units = number;
    records::ROSTER().get(0);
    REQUEST = kit::ADD;
}

void RecordFormTest::prepare(std::int64_t number, kit::Request request) {
    records::ROSTER().clear();
    ROS.RECORDNUMBER.units = number;
    // The key read only finds the record; its position is then used for the read the form relies
    // on.
    records::ROSTER().get(records::ROS_AUTONUMBER);
    // On failure this leaves prepare alone, with REQUEST unset, and the calling test carries on.
    ASSERT_EQ(records::error_code(), 0);
    records::ROSTER().get(records::ROSTER().position());
    REQUEST = request;
}

std::string RecordFormTest::shown(int row, int col, int width) const {
    std::string s = h.text(row, col, width);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Numbers appear as raw units and blank text as nothing between two bars. RECORDNUMBER is left
// out, so equal texts do not show that the numbers match.
std::string describe(const records::RosRecord& r) {
    auto n = [](std::int64_t u) { return std::to_string(u); };
    return r.CATEGORY.clip() + "|" + r.MODSCALE.clip() + "|" + r.MODMFGR.clip() + "|" + r.MODMODEL.clip() + "|" +
           r.MODROAD.clip() + "|" + n(r.MODNUMBER.units) + "|" + r.MODMATERIAL.clip() + "|" + r.MODPAINT.clip() + "|" +
           n(r.COST.units) + "|" + r.LOCATION.clip() + "|" + n(r.CURRENTVALUE.units) + "|" + r.PROMFGR.clip() + "|" +
           r.PROMODEL.clip() + "|" + r.PROROAD.clip() + "|" + n(r.PRONUMBER.units) + "|" + r.NOTES.clip();
}

}  // namespace roster_forms
