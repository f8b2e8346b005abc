// Export, import into an empty folder, export again: the same bytes.
#include "csv_folder.h"

#include "records/record_file.h"

namespace csv::test {
namespace {

using namespace records;

TEST_F(CsvFolder, ExportImportIntoAnEmptyFolderAndExportAgainGiveTheSameFiles) {
    make_lookups();
    RRCAT().open();
    CAT.CATEGORY =
        "\x8E"
        "BERGANG \xB0\xB1";  // code page 437 letters and shades
    RRCAT().add();
    CAT.CATEGORY = "BOX CAR";  // a repeat
    RRCAT().add();
    close_all();
    ROSTER().create();
    // Numbers with gaps, every field filled, notes on every row.
    for (std::int64_t n : {3, 9, 12}) {
        add_roster(n, n == 9 ? "CABOOSE" : "BOX CAR", "HO", n == 12 ? "UP" : "ATSF", n * 1000 + 7);
        ROS.RECORDNUMBER.units = n;
        ROSTER().get(ROS_AUTONUMBER);
        ROS.PROMFGR = "PULLMAN-STANDARD";
        ROS.PROMODEL = "PS-1, 50'";
        ROS.PROROAD = "ATSF";
        ROS.PRONUMBER.units = -n;
        ROS.MODMATERIAL = "PLASTIC";
        ROS.MODPAINT = "MINERAL \"RED\"";
        ROS.COST.units = n * 101;
        ROS.LOCATION = "SHELF 2";
        ROS.CURRENTVALUE.units = 99999999;  // the most the form takes
        std::string notes(180, ' ');
        notes.replace(0, 60, std::string(60, 'X'));
        notes.replace(60, 12, "  , \"quoted\"");
        notes.replace(150, 3, "\xAB\xAC\x9C");
        ROS.NOTES = notes;
        ROSTER().put();
        ASSERT_EQ(error_code(), 0) << error_text();
    }
    close_all();

    const char* names[] = {"ROSTER", "RRCAT", "SCALES", "ROADNAME"};
    std::vector<std::string> first;
    for (const char* name : names) {
        Outcome r = run({"export", name});
        ASSERT_EQ(r.status, 0) << r.err;
        write_file(std::string("../") + dir().filename().string() + "-" + name + ".csv", r.out);
        first.push_back(r.out);
    }
    std::filesystem::path fresh = dir().string() + "-fresh";
    std::filesystem::create_directory(fresh);
    std::filesystem::current_path(fresh);
    // Lookup files first: the roster's values must stand in them.
    for (const char* name : {"RRCAT", "SCALES", "ROADNAME", "ROSTER"}) {
        Outcome r = run({"import", name, "../" + dir().filename().string() + "-" + name + ".csv"});
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        Outcome r = run({"export", names[i]});
        EXPECT_EQ(r.out, first[i]) << names[i];
    }
    std::filesystem::current_path(dir());
    std::error_code ec;
    std::filesystem::remove_all(fresh, ec);
    for (const char* name : names) std::filesystem::remove(dir().string() + "-" + name + ".csv", ec);
}

}  // namespace
}  // namespace csv::test
