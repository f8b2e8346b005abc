// A fresh temporary folder as the current folder for each test, record
// files made through the record service, and the command run as its main
// runs it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "html/command.h"
#include "records/record_file.h"
#include "tests/harness/temp_folder_test.h"

namespace html::test {

struct Outcome {
    int status;
    std::string out, err;
};

class HtmlFolder : public harness::TempFolderTest {
protected:
    static Outcome run(const std::vector<std::string>& args, bool progress = false) {
        std::ostringstream out, err;
        int status = html::run(args, out, err, Options{.progress = progress, .made = "2026-05-01 12:00"});
        return {status, out.str(), err.str()};
    }

    // The railroads, as the forms make them (texts in code page 437), and an
    // empty roster.
    static void make_files(std::vector<std::pair<std::string, std::string>> railroads = {{"UNION PACIFIC", "UP"},
                                                                                         {"SANTA FE", "ATSF"}}) {
        using namespace records;
        ROADNAME().create();
        for (const auto& [name, marks] : railroads) {
            ROA.ROADNAMES = name;
            ROA.RPTMARK = marks;
            ROADNAME().add();
        }
        ROSTER().create();
        close_all();
    }

    // A roster record with the six fields every record has, and cost and value.
    static void add_roster(std::int64_t number, const char* category, const char* scale, const char* road,
                           std::int64_t cost = 0, std::int64_t value = 0, const char* model = "40FT BOX") {
        using namespace records;
        ROSTER().open();
        ROSTER().clear();
        ROS.RECORDNUMBER.units = number;
        ROS.CATEGORY = category;
        ROS.MODSCALE = scale;
        ROS.MODROAD = road;
        ROS.MODNUMBER.units = 1000 + number;
        ROS.MODMFGR = "ATHEARN";
        ROS.MODMODEL = model;
        ROS.COST.units = cost;
        ROS.CURRENTVALUE.units = value;
        ROSTER().add();
        ASSERT_EQ(error_code(), 0) << error_text();
        close_all();
    }
};

}  // namespace html::test
