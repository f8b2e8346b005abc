// DELUXE roster records for the report tests: every field the four DELUXE
// rosters print, added through the record service.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/files.h"
#include "records/record_file.h"
#include "roster_fixture.h"

namespace printed {

struct Car {
    std::string_view category;
    std::string_view mfgr;
    std::string_view model;
    std::string_view road;
    std::int64_t number = 0;
    std::string_view scale;
    std::string_view promfgr;
    std::string_view promodel;
    std::string_view material;
    std::int64_t value = 0;  // cents
};

class DeluxeTest : public RosterTest {
protected:
    std::int64_t add_car(const Car& c) {
        using records::ROS;
        records::ROSTER().clear();
        ROS.RECORDNUMBER.units = ++last_number_;
        ROS.CATEGORY = c.category;
        ROS.MODMFGR = c.mfgr;
        ROS.MODMODEL = c.model;
        ROS.MODROAD = c.road;
        ROS.MODNUMBER.units = c.number;
        ROS.MODSCALE = c.scale;
        ROS.PROMFGR = c.promfgr;
        ROS.PROMODEL = c.promodel;
        ROS.MODMATERIAL = c.material;
        ROS.CURRENTVALUE.units = c.value;
        records::ROSTER().add();
        EXPECT_EQ(records::error_code(), 0) << records::error_text();
        return records::ROSTER().position();
    }
    void add_cars(const std::vector<Car>& cars) {
        for (const Car& c : cars) add_car(c);
    }
    // Makes the record at pos the roster's current record.
    void make_current(std::int64_t pos) {
        records::ROSTER().get(pos);
        ASSERT_EQ(records::error_code(), 0);
    }
};

// The picked lookup records the selected rosters print in their headings,
// and the selection value in the roster buffer.
inline void picked_category(std::string_view category) {
    records::CAT.CATEGORY = category;
    records::ROS.CATEGORY = category;
}
inline void picked_railroad(std::string_view name, std::string_view marks) {
    records::ROA.ROADNAMES = name;
    records::ROA.RPTMARK = marks;
    records::ROS.MODROAD = marks;
}

}  // namespace printed
