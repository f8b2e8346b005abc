// The spreadsheet round trip: export, change rows and add rows in a
// spreadsheet, import with --update (and --dry-run first); the copy guard
// that keeps a repeated export from adding the roster twice.
#include "csv_folder.h"

#include <algorithm>

#include "csv/csv_reader.h"
#include "records/record_file.h"

namespace csv::test {
namespace {

using namespace records;
using Table = std::vector<std::vector<std::string>>;

// Row 0 of the result is the header, so in an export of the eight-record roster t[n] is record n.
// A reading error marks the test failed, but the rows read up to then are still returned.
Table parse(const std::string& text) {
    Table rows;
    CsvReader reader([&](CsvRow& r) { rows.push_back(r.fields); });
    EXPECT_TRUE(reader.feed(text) && reader.finish()) << reader.error().reason;
    return rows;
}

// As a spreadsheet saves a sheet: every field in quotes, CR LF.
std::string as_spreadsheet_saves(const Table& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) out += ",";
            out += "\"";
            // A quote inside a field is doubled, so the field 5" is written as "5""" once the
            // outer quotes are on.
            for (char c : row[i]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
            out += "\"";
        }
        out += "\r\n";
    }
    return out;
}

// Finding a column by its header keeps the tests free of the export's column order. The table must
// have its header row. An unknown name marks the test failed and gives 0, so the test runs on with
// the first column.
std::size_t column(const Table& t, const std::string& name) {
    for (std::size_t i = 0; i < t[0].size(); ++i)
        if (t[0][i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
}

class Update : public CsvFolder {
protected:
    // Eight records; the even ones with notes.
    void make_roster() {
        make_lookups();
        ROSTER().create();
        for (std::int64_t n = 1; n <= 8; ++n) {
            // Records 3 and 6 are cabooses and the odd ones are ATSF. The last argument runs from
            // 101 to 108, so no two records are copies of each other.
            add_roster(n, n % 3 ? "BOX CAR" : "CABOOSE", "HO", n % 2 ? "ATSF" : "UP", 100 + n);
            // The record just added is still in the ROS buffer, so cost and notes are filled in
            // there and put() writes it again.
            ROS.COST.units = 1000 * n;
            // Both branches give 180 characters: "notes of 4" is 10 and the blanks are 170. A
            // two-digit n would make 181.
            ROS.NOTES = n % 2 ? std::string(180, ' ') : "notes of " + std::to_string(n) + std::string(170, ' ');
            ROSTER().put();
            ASSERT_EQ(error_code(), 0) << error_text();
        }
        close_all();
    }
    std::vector<std::string> all_bytes() {
        std::vector<std::string> all;
        // Whole files are compared, the lookups too, so a write that leaves every record value
        // alike but alters other bytes still shows.
        for (const char* f : {"RRCAT.DAT", "ROSTER.DAT", "SCALES.DAT", "ROADNAME.DAT"}) all.push_back(bytes_of(f));
        return all;
    }
    // number:paint/cost in cents/notes, in record-number order.
    static std::string roster() {
        std::string s;
        // Reads through the shared ROS buffer, in the order of the ROS_AUTONUMBER key. The loop
        // ends at the first next() that leaves an error code, which is how the end of the file is
        // met.
        ROSTER().open();
        ROSTER().set(ROS_AUTONUMBER);
        for (ROSTER().next(); error_code() == 0; ROSTER().next())
            s += std::to_string(ROS.RECORDNUMBER.units) + ":" + ROS.MODPAINT.clip() + "/" +
                 std::to_string(ROS.COST.units) + "/" + ROS.NOTES.clip() + " ";
        ROSTER().close();
        return s;
    }
};

TEST_F(Update, ASheetWithThreeRowsChangedAndTwoAddedIsCheckedByADryRunAndThenUpdates) {
    make_roster();
    Table t = parse(run({"export"}).out);
    // The header and eight records. This is an ASSERT because rows up to t[7] are indexed below.
    ASSERT_EQ(t.size(), 9u);
    const std::size_t number = column(t, "RECORDNUMBER"), paint = column(t, "MODPAINT"), cost = column(t, "COST"),
                      notes = column(t, "NOTES");
    t[2][paint] = "Boxcar Red";    // record 2
    // Read back as 120000 cents. The comma inside the amount would split the field if the sheet
    // were saved without quotes.
    t[5][cost] = "$1,200.00";      // record 5
    t[7][notes] = "new couplers";  // record 7
    for (int i = 0; i < 2; ++i) {
        // Starting from record 1's row fills every required column and gives the cost of 1000
        // expected below. The blank record number is what makes the row an addition; the two
        // become records 9 and 10.
        std::vector<std::string> added = t[1];
        added[number] = "";
        added[paint] = "added " + std::to_string(i);
        t.push_back(added);
    }
    write_file("sheet.csv", as_spreadsheet_saves(t));
    const std::vector<std::string> before = all_bytes();

    Outcome dry = run({"import", "ROSTER", "sheet.csv", "--update", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "ROSTER.DAT: 3 changed, 2 added, 5 unchanged (--dry-run: nothing was written)\n");
    EXPECT_EQ(dry.err, "");
    EXPECT_TRUE(all_bytes() == before);

    Outcome r = run({"import", "ROSTER", "sheet.csv", "--update"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ROSTER.DAT: 3 changed, 2 added, 5 unchanged\n");
    // The paint typed as "Boxcar Red" is expected back in capitals, and each changed record keeps
    // its other values.
    EXPECT_EQ(roster(),
              "1:/1000/ 2:BOXCAR RED/2000/notes of 2 3:/3000/ 4:/4000/notes of 4 5:/120000/ 6:/6000/notes of 6 "
              "7:/7000/new couplers 8:/8000/notes of 8 9:ADDED 0/1000/ 10:ADDED 1/1000/ ");
    // The same sheet again: its changes are there; its two new rows, without
    // record numbers, would be added again, and are refused as copies
    // only without --update.
    r = run({"import", "ROSTER", "sheet.csv", "--update", "--dry-run"});
    EXPECT_EQ(r.out, "ROSTER.DAT: 0 changed, 2 added, 8 unchanged (--dry-run: nothing was written)\n");
}

TEST_F(Update, AMissingColumnKeepsTheStoredValueAndARowThatAddsNeedsEveryRequiredColumn) {
    make_roster();
    // The header leaves out COST and NOTES, so those must survive. Record 4's paint cell is empty,
    // but so is its stored paint, so the row counts as unchanged. The six records the sheet does
    // not name are in none of the counts.
    write_file("paint.csv", "RECORDNUMBER,MODPAINT\n2,GREEN\n4,\n");
    Outcome r = run({"import", "ROSTER", "paint.csv", "--update"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ROSTER.DAT: 1 changed, 0 added, 1 unchanged\n");
    EXPECT_EQ(roster(),
              "1:/1000/ 2:GREEN/2000/notes of 2 3:/3000/ 4:/4000/notes of 4 5:/5000/ 6:/6000/notes of 6 7:/7000/ "
              "8:/8000/notes of 8 ");
    const std::string before = bytes_of("ROSTER.DAT");
    // The row for record 2 is good by itself, but 20 names no record and the last row has no
    // number. One bad row holds back the whole import, so record 2 must not turn RED either.
    write_file("paint.csv", "RECORDNUMBER,MODPAINT\n2,RED\n20,RED\n,BLUE\n");
    r = run({"import", "ROSTER", "paint.csv", "--update"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "carledger-csv: nothing was imported; paint.csv has 2 problems:\n"
              "  line 3: names no stored record, and a new record needs the columns CATEGORY, MODSCALE, MODROAD, "
              "MODNUMBER, MODMFGR, MODMODEL\n"
              "  line 4: names no stored record, and a new record needs the columns CATEGORY, MODSCALE, MODROAD, "
              "MODNUMBER, MODMFGR, MODMODEL\n");
    EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
}

TEST_F(Update, AnUpdateNamingAMissingLookupValueIsRefusedByLineAndColumn) {
    make_roster();
    Table t = parse(run({"export"}).out);
    t[3][column(t, "MODSCALE")] = "Z";
    t[6][column(t, "MODROAD")] = "SP";
    write_file("sheet.csv", as_spreadsheet_saves(t));
    const std::vector<std::string> before = all_bytes();
    Outcome r = run({"import", "ROSTER", "sheet.csv", "--update"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "carledger-csv: nothing was imported; sheet.csv has 2 problems:\n"
              "  line 4, column 3 (MODSCALE): scale \"Z\" is not in SCALES.DAT (--add-lookups adds it)\n"
              "  line 7, column 4 (MODROAD): railroad \"SP\" is not in ROADNAME.DAT (--add-lookups adds it)\n");
    EXPECT_TRUE(all_bytes() == before);
}

TEST_F(Update, LookupFilesUpdateByTheirKeyTheNthRowOfAValueGoingWithItsNthRecord) {
    make_lookups();
    RRCAT().open();
    CAT.CATEGORY = "BOX CAR";  // a repeat, as the lookup forms allow
    RRCAT().add();
    close_all();
    // The export holds BOX CAR twice. The first such row goes with the first record and the second
    // with the repeat, so all four rows count as unchanged and only HOPPER is added.
    write_file("cats.csv", run({"export", "RRCAT"}).out + "HOPPER\r\n");
    Outcome r = run({"import", "RRCAT", "cats.csv", "--update"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "RRCAT.DAT: 0 changed, 1 added, 4 unchanged\n");
    write_file("roads.csv",
               "RPTMARK,ROADNAMES\nATSF,ATCHISON TOPEKA & SANTA FE\nUP,UNION PACIFIC\nSP,SOUTHERN PACIFIC\n");
    r = run({"import", "ROADNAME", "roads.csv", "--update"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ROADNAME.DAT: 1 changed, 1 added, 1 unchanged\n");
    // SP came last in the sheet but is exported between the other two, in order of road name.
    EXPECT_EQ(rows_of(run({"export", "ROADNAME"}).out),
              "ATCHISON TOPEKA & SANTA FE,ATSF|SOUTHERN PACIFIC,SP|UNION PACIFIC,UP|");
}

TEST_F(Update, ARepeatedExportIsRefusedAsCopiesUnlessAllowed) {
    make_roster();
    const std::string exported = run({"export"}).out;
    write_file("again.csv", exported);
    const std::string before = bytes_of("ROSTER.DAT");
    // With its record numbers: each names the record that --update changes.
    Outcome r = run({"import", "ROSTER", "again.csv"});
    EXPECT_EQ(r.status, 1);
    // Only the count and the first problem are compared, the other seven being of the same kind.
    EXPECT_NE(r.err.find("has 8 problems:\n  line 2, column 1 (RECORDNUMBER): record number 1 is in ROSTER.DAT "
                         "already (--update changes that record)\n"),
              std::string::npos)
        << r.err;
    // Without them, as the old advice had it: every row is a copy.
    Table t = parse(exported);
    for (std::size_t i = 1; i < t.size(); ++i) t[i][column(t, "RECORDNUMBER")] = "";
    t[3][column(t, "MODNUMBER")] = "999";  // one row is a car of its own
    write_file("again.csv", as_spreadsheet_saves(t));
    r = run({"import", "ROSTER", "again.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("has 7 problems:\n  line 2: is a copy of record 1 in ROSTER.DAT (every field but the record "
                         "number is the same; --allow-copies adds it anyway)\n  line 3: is a copy of record 2 "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("line 4:"), std::string::npos) << r.err;
    EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
    r = run({"import", "ROSTER", "again.csv", "--allow-copies"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Added 8 records to ROSTER.DAT\n");
    // The header, the eight old records and the eight added ones.
    EXPECT_EQ(parse(run({"export"}).out).size(), 17u);
}

TEST_F(Update, ADryRunCreatesNoFileAndWritesNoLookup) {
    make_lookups();
    const std::string before = bytes_of("RRCAT.DAT");
    // FLAT CAR is not yet in RRCAT.DAT, so the roster row passes only if the check counts the
    // category that --add-lookups would add, though the dry run writes it nowhere.
    write_file("in.csv", "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\nFLAT CAR,HO,A,B,ATSF,1\n");
    Outcome r = run({"import", "ROSTER", "in.csv", "--add-lookups", "--dry-run"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Added 1 record to RRCAT.DAT (--dry-run: nothing was written)\n"
              "Added 1 record to ROSTER.DAT (--dry-run: nothing was written)\n");
    EXPECT_FALSE(std::filesystem::exists("ROSTER.DAT"));
    EXPECT_EQ(bytes_of("RRCAT.DAT"), before);
}

// The README's round trip, its commands as written.
TEST_F(Update, TheReadmeRoundTripWorksAsWritten) {
    make_roster();
    std::ifstream in(CARLEDGER_README);
    std::vector<std::vector<std::string>> commands;
    std::string line;
    bool in_section = false;
    while (std::getline(in, line)) {
        // Each "## " heading turns the section on or off. A "### " heading does not match, so
        // subsections stay within their section.
        if (line.rfind("## ", 0) == 0) in_section = line.find("carledger-csv") != std::string::npos;
        if (!in_section || line.rfind("    carledger-csv ", 0) != 0) continue;
        // Cuts the four-blank indent and a trailing # comment. Without a #, find gives npos, and
        // npos - 4 is still long enough to take the rest of the line.
        std::istringstream words(line.substr(4, line.find('#') - 4));
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        if (std::find(args.begin(), args.end(), "roster.csv") != args.end()) commands.push_back(args);
    }
    // Must hold before commands[0] is read. A README that gains or loses a roster.csv command
    // fails here.
    ASSERT_EQ(commands.size(), 3u);
    // carledger-csv export > roster.csv
    ASSERT_EQ(commands[0], (std::vector<std::string>{"carledger-csv", "export", ">", "roster.csv"}));
    // The test does the shell's redirection itself: it runs the export and writes the output to
    // roster.csv.
    write_file("roster.csv", run({"export"}).out);
    Table t = parse(bytes_of("roster.csv"));
    t[1][column(t, "MODPAINT")] = "RED";
    // The blank record number makes this copy of record 2 an added row, and 4242 makes it a
    // different car.
    t.push_back(t[2]);
    t.back()[column(t, "RECORDNUMBER")] = "";
    t.back()[column(t, "MODNUMBER")] = "4242";
    write_file("roster.csv", as_spreadsheet_saves(t));
    const std::string before = bytes_of("ROSTER.DAT");
    for (std::size_t i = 1; i < commands.size(); ++i) {
        // Drops the program name, since run() takes only the arguments.
        Outcome r = run(std::vector<std::string>(commands[i].begin() + 1, commands[i].end()));
        EXPECT_EQ(r.status, 0) << r.err;
        bool dry = std::find(commands[i].begin(), commands[i].end(), "--dry-run") != commands[i].end();
        EXPECT_EQ(r.out, std::string("ROSTER.DAT: 1 changed, 1 added, 7 unchanged") +
                             (dry ? " (--dry-run: nothing was written)" : "") + "\n");
        // The bytes must be unchanged after a dry run and changed after the real one. This also
        // holds the README to giving the dry run first, as "before" is taken once, ahead of both.
        EXPECT_EQ(bytes_of("ROSTER.DAT") == before, dry);
    }
}

}  // namespace
}  // namespace csv::test
