// A fresh ROSTER.DAT in a temporary folder, records added through the
// record service, and the print job read back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "harness/harness.h"
#include "records/files.h"
#include "records/record_file.h"

namespace printed {

struct Equipment {
    std::string_view category;
    std::string_view mfgr;
    std::string_view model;
    std::string_view scale;
    std::string_view road;
    std::int64_t number;
};

class RosterTest : public harness::ScreenTest {
protected:
    void SetUp() override {
        records::ROSTER().create();
        ASSERT_EQ(records::error_code(), 0) << records::error_text();
    }
    void TearDown() override { records::ROSTER().close(); }

    // Adds a record; returns its position.
    std::int64_t add(const Equipment& e) {
        using records::ROS;
        records::ROSTER().clear();
        ROS.RECORDNUMBER.units = ++last_number_;
        ROS.CATEGORY = e.category;
        ROS.MODMFGR = e.mfgr;
        ROS.MODMODEL = e.model;
        ROS.MODSCALE = e.scale;
        ROS.MODROAD = e.road;
        ROS.MODNUMBER.units = e.number;
        records::ROSTER().add();
        EXPECT_EQ(records::error_code(), 0) << records::error_text();
        return records::ROSTER().position();
    }

    // The one job the printer took.
    const std::string& the_job() {
        static const std::string none;
        EXPECT_EQ(h.printer.jobs.size(), 1u);
        return h.printer.jobs.empty() ? none : h.printer.jobs.front();
    }

    std::int64_t last_number_ = 0;
};

}  // namespace printed
