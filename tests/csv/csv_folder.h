// A fresh temporary folder as the current folder for each test, with
// helpers that make record files through the record service, run the
// command as its main would, and read files back.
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

namespace csv::test {

struct Outcome {
    int status;
    std::string out, err;
};

class CsvFolder : public ::testing::Test {
protected:
    void SetUp() override {
        records::close_all();
        old_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/carledger-csv-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        records::close_all();
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static Outcome run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        int status = csv::run(args, out, err);
        return {status, out.str(), err.str()};
    }

    static std::string bytes_of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write_file(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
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

    std::filesystem::path old_, dir_;
};

}  // namespace csv::test
