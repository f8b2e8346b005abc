// Export: header row, one row a record in main key order, values as a
// spreadsheet reads them.
#include "csv_folder.h"

#include <algorithm>

#include "records/layout.h"
#include "records/record_file.h"

namespace csv::test {
namespace {

using namespace records;

// Runs the export command in-process on record files made in the temporary folder and compares its
// status, output and error text with expected bytes. A test fills the shared record buffers (ROS,
// CAT), hands them to the record service and closes the files, so that the command opens them
// itself. The refusals have two statuses: 1 for a record file that is missing, 2 for a wrong
// command line, and both must leave the folder empty. The column order is tied to a form by
// reading that form's source text.
TEST_F(CsvFolder, ExportWritesTheRosterByRecordNumberWithValuesAsASpreadsheetReadsThem) {
    make_lookups();
    ROSTER().create();
    add_roster(7, "TANK CAR", "N", "UP", 9);
    add_roster(2, "BOX CAR", "HO", "ATSF", 12345);
    // The number in the buffer is the key for get, which loads record 2. The fields set after it
    // change that stored record, and put writes it back.
    ROS.RECORDNUMBER.units = 2;
    ROSTER().get(ROS_AUTONUMBER);
    ROS.PROMFGR = "ACF";
    ROS.PRONUMBER.units = -42;
    ROS.COST.units = 123456;        // 1234.56
    ROS.CURRENTVALUE.units = -5;    // -0.05
    ROS.MODPAINT = "Caf\x82 \xC9";  // code page 437: e acute, a box corner
    ROS.MODMODEL = "40' BOX, \"OLD\"";
    std::string notes(180, ' ');
    notes.replace(0, 9, "WEATHERED");
    notes.replace(120, 5, "  END");
    ROS.NOTES = notes;
    ROSTER().put();
    ASSERT_EQ(error_code(), 0);
    close_all();

    Outcome r = run({"export"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")), roster_header());
    // Record 2 comes first although 7 was added first. In record 7 the unset text fields are
    // empty, but unset numbers are written as 0.00 or 0.
    EXPECT_EQ(rows_of(r.out),
              "2,BOX CAR,HO,ATSF,12345,ATHEARN,\"40' BOX, \"\"OLD\"\"\",,Caf\xC3\xA9 \xE2\x95\x94,1234.56,,-0.05,"
              "ACF,,,-42,\"WEATHERED\n\n  END\"|"
              "7,TANK CAR,N,UP,9,ATHEARN,40FT BOX,,,0.00,,0.00,,,,0,|");
}

// The roster's columns follow the fields of RECORDFORM as its window
// definition lists them, the record number (shown on its key line) first.
TEST_F(CsvFolder, TheRostersColumnsComeInTheOrderOfTheDeluxeRecordForm) {
    const auto source = std::filesystem::path(CARLEDGER_README).parent_path() / "roster" / "RECORDFORM.cpp";
    const std::string text = bytes_of(source.string());
    ASSERT_FALSE(text.empty()) << source;
    std::string form = "RECORDNUMBER";
    // Takes the capitals after "ROS." in file order, so "ROS.COST)" gives COST. A second mention
    // of a field in that source, even in a comment, would add a column here and fail the test.
    for (std::size_t at = text.find("ROS."); at != std::string::npos; at = text.find("ROS.", at + 4)) {
        std::size_t end = at + 4;
        while (end < text.size() && text[end] >= 'A' && text[end] <= 'Z') ++end;
        form += "," + text.substr(at + 4, end - at - 4);
    }
    EXPECT_EQ(roster_header(), form);
    // Every field once, and the notes.
    std::vector<std::string> names;
    for (const records::FieldDef& f : file_def(File::ROSTER).fields) names.emplace_back(f.name);
    names.emplace_back("NOTES");
    std::vector<std::string> columns;
    std::istringstream in(form);
    for (std::string c; std::getline(in, c, ',');) columns.push_back(c);
    // Sorting takes the order out of this comparison, which leaves missing, extra and repeated
    // names to be caught.
    std::sort(names.begin(), names.end());
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, names);
}

TEST_F(CsvFolder, ExportOfALookupFileFollowsItsKeyWithEqualValuesInTheOrderAdded) {
    RRCAT().create();
    // The key ignores case: in plain byte order "box car" would come last, after "TANK CAR".
    for (const char* c : {"TANK CAR", "box car", "BOX CAR", "Caboose"}) {
        CAT.CATEGORY = c;
        RRCAT().add();
    }
    close_all();
    Outcome r = run({"export", "rrcat"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "CATEGORY\r\nbox car\r\nBOX CAR\r\nCaboose\r\nTANK CAR\r\n");
}

TEST_F(CsvFolder, ExportOfTheRailroadsNamesBothColumns) {
    make_lookups();
    Outcome r = run({"export", "ROADNAME"});
    EXPECT_EQ(r.out, "ROADNAMES,RPTMARK\r\nSANTA FE,ATSF\r\nUNION PACIFIC,UP\r\n");
}

TEST_F(CsvFolder, ExportOfAMissingFileIsRefusedAndCreatesNothing) {
    // With no file named, export takes the roster, as the message below shows.
    Outcome r = run({"export"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "carledger-csv: Cannot Open ROSTER.DAT - Error: FILE NOT FOUND\n");
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(CsvFolder, WrongCommandLinesAreRefusedWithTheUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* first_line;
    };
    // The third import argument, a.csv, does not exist, yet the message is about the option: the
    // command line is checked before the file is looked for.
    const Case cases[] = {
        {{}, "carledger-csv: say export or import"},
        {{"export", "TRAINS"}, "carledger-csv: no record file is called TRAINS"},
        {{"import", "ROSTER"}, "carledger-csv: import takes a record file and a CSV file"},
        {{"import", "RRCAT", "a.csv", "--add-lookups"},
         "carledger-csv: --add-lookups belongs to an import of the roster"},
        {{"export", "--all"}, "carledger-csv: unknown option --all"},
        {{"delete"}, "carledger-csv: unknown command delete"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first_line);
        EXPECT_NE(r.err.find("Usage: carledger-csv export"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(CsvFolder, HelpShowsBothCommandsWithAnExample) {
    Outcome r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("carledger-csv export [ROSTER|RRCAT|SCALES|ROADNAME]"), std::string::npos);
    EXPECT_NE(r.out.find("carledger-csv import ROSTER|RRCAT|SCALES|ROADNAME FILE.csv [--update] [--dry-run]\n"
                         "                     [--add-lookups] [--allow-copies]"),
              std::string::npos);
    EXPECT_NE(r.out.find("Example:\n  carledger-csv export > roster.csv"), std::string::npos);
}

}  // namespace
}  // namespace csv::test
