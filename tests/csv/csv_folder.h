// The command's tests, each in a fresh temporary folder
// (harness/temp_folder_test.h): helpers that make record files through the
// record service, run the command as its main would, and read files back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "csv/command.h"
#include "records/record_file.h"
#include "tests/harness/temp_folder_test.h"

namespace csv::test {

struct Outcome {
    int status;
    std::string out, err;
};

class CsvFolder : public harness::TempFolderTest {
protected:
    static Outcome run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        int status = csv::run(args, out, err);
        return {status, out.str(), err.str()};
    }

    // The lookup files with a few entries, made as the forms make them.
    static void make_lookups() {
        using namespace records;
        RRCAT().create();
        for (const char* c : {"BOX CAR", "CABOOSE", "TANK CAR"}) {
            CAT.CATEGORY = c;
            RRCAT().add();
        }
        SCALES().create();
        for (const char* s : {"HO", "N", "O"}) {
            SCA.SCALE = s;
            SCALES().add();
        }
        ROADNAME().create();
        for (auto [name, marks] : {std::pair{"SANTA FE", "ATSF"}, std::pair{"UNION PACIFIC", "UP"}}) {
            ROA.ROADNAMES = name;
            ROA.RPTMARK = marks;
            ROADNAME().add();
        }
        close_all();
    }

    // A roster record with the six fields every record has; the rest blank.
    static void add_roster(std::int64_t number, const char* category, const char* scale, const char* road,
                           std::int64_t road_number, const char* mfgr = "ATHEARN", const char* model = "40FT BOX") {
        using namespace records;
        ROSTER().clear();
        ROS.RECORDNUMBER.units = number;
        ROS.CATEGORY = category;
        ROS.MODSCALE = scale;
        ROS.MODROAD = road;
        ROS.MODNUMBER.units = road_number;
        ROS.MODMFGR = mfgr;
        ROS.MODMODEL = model;
        ROSTER().add();
        ASSERT_EQ(error_code(), 0) << error_text();
    }

    static const char* roster_header() {
        return "RECORDNUMBER,CATEGORY,MODSCALE,MODROAD,MODNUMBER,MODMFGR,MODMODEL,MODMATERIAL,MODPAINT,COST,"
               "LOCATION,CURRENTVALUE,PROMFGR,PROMODEL,PROROAD,PRONUMBER,NOTES";
    }

    // The rows of an export after the header, CR LF turned into | so that an
    // assertion shows the row ends.
    static std::string rows_of(const std::string& exported) {
        std::string s = exported.substr(exported.find("\r\n") + 2);
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s.compare(i, 2, "\r\n") == 0) {
                out += "|";
                ++i;
            } else {
                out += s[i];
            }
        }
        return out;
    }
};

}  // namespace csv::test
