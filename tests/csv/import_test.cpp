// Import: columns by name, every value checked as the forms check it,
// everything or nothing, every problem by line, column and reason.
#include "csv_folder.h"

#include "records/record_file.h"

namespace csv::test {
namespace {

using namespace records;

// The roster as short strings, in record-number order:
// number:category/scale/marks/road number/manufacturer/model.
std::string roster() {
    // Entries end with a blank, so an empty roster gives an empty string. A failed open gives a
    // text that no expected list matches, which puts the cause in the test's output.
    std::string s;
    ROSTER().open();
    if (error_code() != 0) return "cannot open: " + error_text();
    // Selects the record-number order and starts before its first record, so the first next()
    // below gives the lowest number.
    ROSTER().set(ROS_AUTONUMBER);
    // A nonzero error code ends the walk. That is the normal end of the file, but a read error
    // would end it too and show up as a list that is too short.
    for (ROSTER().next(); error_code() == 0; ROSTER().next()) {
        s += std::to_string(ROS.RECORDNUMBER.units) + ":" + ROS.CATEGORY.clip() + "/" + ROS.MODSCALE.clip() + "/" +
             ROS.MODROAD.clip() + "/" + std::to_string(ROS.MODNUMBER.units) + "/" + ROS.MODMFGR.clip() + "/" +
             ROS.MODMODEL.clip() + " ";
    }
    // Closed again so that a later run of the command or a removal of the file starts from a
    // closed roster.
    ROSTER().close();
    return s;
}

// Lists one lookup file with a semicolon after each value, and a railroad as marks=name. Like
// roster(), it returns the error text when the file does not open.
std::string lookup(File f) {
    std::string s;
    RecordFile& file = records::file(f);
    file.open();
    if (error_code() != 0) return "cannot open: " + error_text();
    // Key 0 decides the order of the list. For railroads it goes by marks: a test below expects
    // ATSF=SANTA FE before NYC=NYC, which an order by name would turn round.
    file.set(Key{f, 0});
    for (file.next(); error_code() == 0; file.next()) {
        // next() fills the buffer that belongs to the file, so the file decides which buffer is
        // read here.
        if (f == File::RRCAT) s += CAT.CATEGORY.clip();
        if (f == File::SCALES) s += SCA.SCALE.clip();
        if (f == File::ROADNAME) s += ROA.RPTMARK.clip() + "=" + ROA.ROADNAMES.clip();
        s += ";";
    }
    file.close();
    return s;
}

// One import with much of what spreadsheets do to a CSV. Values are found by column name, text
// other than the notes is stored in capitals without its leading blanks, and the empty row between
// the two records is passed over.
TEST_F(CsvFolder, ASpreadsheetsCsvIsReadWithQuotedCommasQuotesLineBreaksByteOrderMarkAndCrLf) {
    make_lookups();
    // Columns in another order, header names in small letters, missing
    // columns, a cell of blanks, values in small letters with leading blanks.
    // clang-format off
    write_file("in.csv",
               "\xEF\xBB\xBF" "modmodel,Category,MODSCALE,MODMFGR,MODROAD,MODNUMBER,COST,CURRENTVALUE,NOTES,PROROAD\r\n"
               "\"40' box, \"\"old\"\"\",box car,ho,  Athearn,atsf,\"1,234\",\"1,234.5\",999999.99,"
               "\"Weathered, new\r\ncouplers\",   \r\n"
               "\r\n"
               "GP9,CABOOSE,N,KATO,UP,-7,.5,0,,UP\r\n");
    // clang-format on
    Outcome r = run({"import", "ROSTER", "in.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Added 2 records to ROSTER.DAT\n");
    // The file has no RECORDNUMBER column and there was no roster yet, so the rows get 1 and 2.
    // The road number "1,234" loses its comma and is stored as 1234.
    EXPECT_EQ(roster(), "1:BOX CAR/HO/ATSF/1234/ATHEARN/40' BOX, \"OLD\" 2:CABOOSE/N/UP/-7/KATO/GP9 ");
    ROSTER().open();
    ROS.RECORDNUMBER.units = 1;
    ROSTER().get(ROS_AUTONUMBER);
    // Money is held in cents: "1,234.5" becomes 123450, and ".5" in the second record becomes 50.
    EXPECT_EQ(ROS.COST.units, 123450);
    EXPECT_EQ(ROS.CURRENTVALUE.units, 99999999);
    // Notes keep their small letters, and a line break moves on to the next 60-character line.
    // "Weathered, new" has 14 characters and 46 blanks; "couplers" has 8, then 52 blanks end its
    // line and 60 make the third.
    EXPECT_EQ(ROS.NOTES.str(), "Weathered, new" + std::string(46, ' ') + "couplers" + std::string(112, ' '));
    // A cell of blanks counts as empty, and an empty PROROAD is accepted.
    EXPECT_TRUE(ROS.PROROAD.blank());
    ROS.RECORDNUMBER.units = 2;
    ROSTER().get(ROS_AUTONUMBER);
    EXPECT_EQ(ROS.COST.units, 50);
    EXPECT_EQ(ROS.PROROAD.clip(), "UP");
}

// Reads the same rows with three kinds of line end. SCALES.DAT is not removed between rounds, so
// it grows by two records a round; the message counts what was added, not what the file holds.
TEST_F(CsvFolder, RowsMayEndWithLfCrLfOrCrTheLastNeedsNoEndAndLinesAreCountedEitherWay) {
    const char* ends[] = {"\n", "\r\n", "\r"};
    for (const char* e : ends) {
        SCOPED_TRACE(testing::PrintToString(std::string(e)));
        const std::string eol = e;
        write_file("in.csv", "SCALE" + eol + "HO" + eol + eol + "N,X" + eol + "\"S" + eol + "\"");
        Outcome bad = run({"import", "SCALES", "in.csv"});
        // Inside quotes a line end is part of the value, and a scale may not hold one. The first
        // character of the end is the one reported, so CR LF gives U+000D just as a lone CR does.
        EXPECT_EQ(bad.err,
                  "carledger-csv: nothing was imported; in.csv has 2 problems:\n"
                  "  line 4: has 2 fields; the header row has 1\n"
                  "  line 5, column 1 (SCALE): holds a control character (U+00" +
                      std::string(eol == "\n" ? "0A" : "0D") + ")\n");
        // The last row has no line end here and must still be read as a record.
        write_file("in.csv", "SCALE" + eol + "HO" + eol + eol + "N");
        Outcome good = run({"import", "SCALES", "in.csv"});
        EXPECT_EQ(good.status, 0) << good.err;
        EXPECT_EQ(good.out, "Added 2 records to SCALES.DAT\n");
    }
}

// Cost and value as spreadsheets write money; other numbers stay plain.
TEST_F(CsvFolder, MoneyMayHaveADollarSignThousandsCommasAndBlanks) {
    make_lookups();
    struct Case {
        const char* cell;
        std::int64_t cents;
        // Also chooses the path of the loop: with a reason the import must fail with that text,
        // with an empty one the stored cents are compared.
        const char* reason;  // "": taken
    };
    // One dollar sign may stand right before the number, after a minus sign if there is one.
    // Commas must part the digits in threes, so "$1,200.00" is taken and "$1,20" is not. COST has
    // room for 5 digits before the point, which "$123,456.00" exceeds.
    const Case cases[] = {
        {"$1,200.00", 120000, ""},
        {" 1,200 ", 120000, ""},
        {"  $12,345.5  ", 1234550, ""},
        {"-$5.00", -500, ""},
        {"$.75", 75, ""},
        {"1200", 120000, ""},
        {"$", 0, "\"$\" is not a number"},
        {"$$1", 0, "\"$$1\" is not a number"},
        {"$1,20", 0, "\"$1,20\" is not a number"},
        {"12$", 0, "\"12$\" is not a number"},
        {"$ 12", 0, "\"$ 12\" is not a number"},
        {"($12.00)", 0, "\"($12.00)\" is not a number"},
        {"EUR 12", 0, "\"EUR 12\" is not a number"},
        {"$123,456.00", 0, "\"$123,456.00\" has more than 5 digits before the point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Without the old roster the imported record is number 1 again, which is the number read
        // back below. Removing a file that is not there is no error.
        std::filesystem::remove("ROSTER.DAT");
        // The cell is put in quotes because a comma in it would otherwise split it into two
        // fields.
        write_file("in.csv", std::string("CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER,COST\n") +
                                 "BOX CAR,HO,A,B,ATSF,1,\"" + c.cell + "\"\n");
        Outcome r = run({"import", "ROSTER", "in.csv"});
        // Tests the first character of the reason, which is the terminating zero when the reason
        // is empty.
        if (*c.reason) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "carledger-csv: nothing was imported; in.csv has 1 problem:\n  line 2, column 7 (COST): " +
                                 std::string(c.reason) + "\n");
            // A refused import has made no roster, so there is nothing to read back.
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        ROSTER().open();
        ROS.RECORDNUMBER.units = 1;
        ROSTER().get(ROS_AUTONUMBER);
        EXPECT_EQ(ROS.COST.units, c.cents);
        close_all();
    }
    // The value takes it too; the export stays plain; a road number does not.
    write_file("in.csv",
               "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER,CURRENTVALUE\n"
               "BOX CAR,HO,A,B,ATSF,\"$1,200\",\"$1,200\"\nBOX CAR,HO,A,B,ATSF,5,\"$1,200\"\n");
    // Both rows have "$1,200" as CURRENTVALUE, yet the one problem listed is the road number. That
    // shows the value column takes the money form and MODNUMBER does not.
    Outcome r = run({"import", "ROSTER", "in.csv"});
    EXPECT_EQ(r.err,
              "carledger-csv: nothing was imported; in.csv has 1 problem:\n"
              "  line 2, column 6 (MODNUMBER): \"$1,200\" is not a number\n");
    write_file("in.csv",
               "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER,CURRENTVALUE\n"
               "BOX CAR,HO,A,B,ATSF,5,\"$1,200\"\n");
    std::filesystem::remove("ROSTER.DAT");
    r = run({"import", "ROSTER", "in.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The 120000 cents come out as 1200.00, without the dollar sign and the comma.
    EXPECT_NE(run({"export"}).out.find(",1200.00,"), std::string::npos);
}

TEST_F(CsvFolder, ALongNotesLineWrapsAtItsLastBlankAsTheNotesBoxWrapsTyping) {
    make_lookups();
    std::string word10 = "ABCDEFGHI ";  // nine letters and a blank
    std::string line;
    // Seven words of ten characters make 70, which is ten more than a notes line holds.
    for (int i = 0; i < 7; ++i) line += word10;  // 70 characters
    write_file("in.csv", std::string("CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER,NOTES\n") +
                             "BOX CAR,HO,A,B,ATSF,1," + line + "\n");
    Outcome r = run({"import", "ROSTER", "in.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    ROSTER().open();
    ROS.RECORDNUMBER.units = 1;
    ROSTER().get(ROS_AUTONUMBER);
    // The sixth word ends at character 59 and its blank fills the 60th place, so the seventh word
    // starts the second line. Its 9 letters and 51 blanks make 60 again.
    std::string row1 = line.substr(0, 59) + " ", row2 = "ABCDEFGHI" + std::string(51, ' ');
    EXPECT_EQ(ROS.NOTES.str(), row1 + row2 + std::string(60, ' '));
}

// Each bad file is refused whole with one listed problem; the roster keeps
// its one record.
TEST_F(CsvFolder, EveryRefusalNamesItsLineColumnAndReason) {
    make_lookups();
    // The roster gets one record, number 5, which the case of a number already in the file runs
    // into.
    ROSTER().create();
    add_roster(5, "BOX CAR", "HO", "ATSF", 1);
    close_all();
    const std::string head = "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER";
    const std::string good = "BOX CAR,HO,ATHEARN,BOX,ATSF,1";
    struct Case {
        const char* what;
        std::string csv;
        // Expected text after the two leading blanks of its line. Column numbers count fields from
        // 1, but the quote case counts characters: in BOX CAR,H"O the quote is the tenth.
        std::string problem;
    };
    // clang-format off
    const Case cases[] = {
        {"unknown column", head + ",COLOUR\n" + good + ",RED\n",
         "line 1, column 7 (COLOUR): unknown column \"COLOUR\"; ROSTER.DAT has the columns RECORDNUMBER, CATEGORY, "
         "MODSCALE, MODROAD, MODNUMBER, MODMFGR, MODMODEL, MODMATERIAL, MODPAINT, COST, LOCATION, CURRENTVALUE, "
         "PROMFGR, PROMODEL, PROROAD, PRONUMBER, NOTES"},
        {"column twice", head + ",modscale\n" + good + ",HO\n",
         "line 1, column 7 (modscale): the column MODSCALE is named twice"},
        {"required column missing", "CATEGORY,MODSCALE,MODMFGR,MODROAD,MODNUMBER\nBOX CAR,HO,A,ATSF,1\n",
         "line 1: the column MODMODEL is missing, and every record needs it"},
        {"railroad names without --add-lookups", head + ",ROADNAMES\n" + good + ",SANTA FE\n",
         "line 1, column 7 (ROADNAMES): ROADNAMES names the railroads that --add-lookups adds; the roster itself "
         "has no such column"},
        {"too few fields", head + "\n" + good + "\nBOX CAR,HO\n", "line 3: has 2 fields; the header row has 6"},
        {"quote inside a field", head + "\n" + good + "\nBOX CAR,H\"O,A,B,ATSF,1\n",
         "line 3: at character 10, a quote stands where a field cannot have one"},
        {"quote never closed", head + "\n" + good + "\nBOX CAR,HO,\"A,B,ATSF,1\n\n",
         "line 3: a quoted field that starts in this row is never closed"},
        {"not UTF-8", head + "\n" + good + "\nBOX CAR,HO,CAF\xC9,B,ATSF,1\n",
         "line 3, column 3 (MODMFGR): is not UTF-8 text (byte 0xC9; save the sheet as CSV in UTF-8)"},
        {"outside code page 437", head + "\n" + good + "\nBOX CAR,HO,A,\xE2\x82\xAC" "5 CAR,ATSF,1\n",
         "line 3, column 4 (MODMODEL): holds \"\xE2\x82\xAC\" (U+20AC), which code page 437 does not have"},
        {"control character", head + "\n" + good + "\nBOX CAR,HO,A\tB,B,ATSF,1\n",
         "line 3, column 3 (MODMFGR): holds a control character (U+0009)"},
        {"too long", head + "\n" + good + "\nBOX CAR,HO,ABCDEFGHIJKLMNOPQRSTU,B,ATSF,1\n",
         "line 3, column 3 (MODMFGR): \"ABCDEFGHIJKLMNOPQRSTU\" is longer than 20 characters"},
        {"required blank", head + "\n" + good + "\nBOX CAR,HO,  ,B,ATSF,1\n",
         "line 3, column 3 (MODMFGR): is required"},
        {"required zero", head + "\n" + good + "\nBOX CAR,HO,A,B,ATSF,0\n",
         "line 3, column 6 (MODNUMBER): is required (not zero)"},
        {"not a number", head + "\n" + good + "\nBOX CAR,HO,A,B,ATSF,12A\n",
         "line 3, column 6 (MODNUMBER): \"12A\" is not a number"},
        {"misplaced thousands comma", head + "\n" + good + "\nBOX CAR,HO,A,B,ATSF,\"12,34\"\n",
         "line 3, column 6 (MODNUMBER): \"12,34\" is not a number"},
        {"not a whole number", head + "\n" + good + "\nBOX CAR,HO,A,B,ATSF,1.5\n",
         "line 3, column 6 (MODNUMBER): \"1.5\" is not a whole number"},
        {"too many digits", head + "\n" + good + "\nBOX CAR,HO,A,B,ATSF,1234567890123\n",
         "line 3, column 6 (MODNUMBER): \"1234567890123\" has more than 12 digits"},
        {"value beyond the form's digits", head + ",CURRENTVALUE\n" + good + ",1000000\n",
         "line 2, column 7 (CURRENTVALUE): \"1000000\" has more than 6 digits before the point"},
        {"too many decimals", head + ",COST\n" + good + ",1.005\n",
         "line 2, column 7 (COST): \"1.005\" has more than 2 digits after the point"},
        {"lookup missing", head + "\n" + good + "\nFLAT CAR,HO,A,B,ATSF,1\n",
         "line 3, column 1 (CATEGORY): category-type \"FLAT CAR\" is not in RRCAT.DAT (--add-lookups adds it)"},
        {"marks missing", head + "\n" + good + "\nBOX CAR,HO,A,B,sp,1\n",
         "line 3, column 5 (MODROAD): railroad \"SP\" is not in ROADNAME.DAT (--add-lookups adds it)"},
        {"blank lookup", head + "\n" + good + "\nBOX CAR,,A,B,ATSF,1\n",
         "line 3, column 2 (MODSCALE): is blank, and SCALES.DAT has no blank scale"},
        {"record number in the file", head + ",RECORDNUMBER\n" + good + ",5\n",
         "line 2, column 7 (RECORDNUMBER): record number 5 is in ROSTER.DAT already (--update changes that record)"},
        {"record number twice", head + ",RECORDNUMBER\n" + good + ",8\n" + good + ",8\n",
         "line 3, column 7 (RECORDNUMBER): record number 8 is given twice (first on line 2)"},
        {"record number out of range", head + ",RECORDNUMBER\n" + good + ",0\n",
         "line 2, column 7 (RECORDNUMBER): record number 0 is not from 1 to 99999"},
        {"no record number left", head + ",RECORDNUMBER\n" + good + ",99999\n" + good + ",\n",
         "line 3, column 7 (RECORDNUMBER): no record number is left after 99999"},
        {"notes too long", head + ",NOTES\n" + good + ",\"1\n2\n3\n4\"\n",
         "line 2, column 7 (NOTES): are longer than 3 lines of 60 characters"},
        {"value under no name", head + ",\n" + good + ",X\n",
         "line 2, column 7: holds a value, but its column has no name in the header row"},
    };
    // clang-format on
    const std::string before = bytes_of("ROSTER.DAT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("in.csv", c.csv);
        Outcome r = run({"import", "ROSTER", "in.csv"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // The count has to be exactly 1, so a new case must hold a single fault; a second one in
        // the same file would fail here.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "carledger-csv: nothing was imported; in.csv has 1 problem:");
        // The line break and two blanks in front tie the text to the start of a problem line. Its
        // end is left open, so a longer message would pass.
        EXPECT_NE(r.err.find("\n  " + c.problem), std::string::npos) << r.err;
        // Reads the roster through the record service after each case, so the case that did the
        // damage is the one named.
        EXPECT_EQ(roster(), "5:BOX CAR/HO/ATSF/1/ATHEARN/40FT BOX ");
    }
    // The bytes are compared as well, which catches a rewrite that leaves the same records.
    EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
}

TEST_F(CsvFolder, EveryBadRowIsListedInLineOrderAndNothingIsWritten) {
    make_lookups();
    write_file("in.csv",
               "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\n"
               "BOX CAR,HO,A,B,ATSF,1\n"
               "BOX CAR,Z,,B,ATSF,1\n"
               "BOX CAR,HO,A,B,ATSF,1\n"
               "BOX CAR,HO,A,\"two\nlines\",XX,1\n");
    Outcome r = run({"import", "ROSTER", "in.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "carledger-csv: nothing was imported; in.csv has 4 problems:\n"
              "  line 3, column 2 (MODSCALE): scale \"Z\" is not in SCALES.DAT (--add-lookups adds it)\n"
              "  line 3, column 3 (MODMFGR): is required\n"
              "  line 5, column 4 (MODMODEL): holds a control character (U+000A)\n"
              "  line 5, column 5 (MODROAD): railroad \"XX\" is not in ROADNAME.DAT (--add-lookups adds it)\n");
    // There was no roster before, and a refused import must not leave an empty one.
    EXPECT_FALSE(std::filesystem::exists("ROSTER.DAT"));
}

TEST_F(CsvFolder, AddLookupsAddsEachMissingValueOnceAndARailroadTakesItsNameOrItsMarks) {
    make_lookups();
    // "Flat Car" and "FLAT CAR", "S" and "s", "SP" and "sp" differ only in case and count as one
    // value each. SP takes its name from the first row, NYC has an empty name and takes its marks,
    // and ATSF is known, so its ROADNAMES cell is not used.
    write_file("in.csv",
               "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER,ROADNAMES\n"
               "Flat Car,S,A,B,SP,1,Southern Pacific\n"
               "FLAT CAR,s,A,B,sp,2,\n"
               "BOX CAR,HO,A,B,NYC,3,\n"
               "box car,HO,A,B,ATSF,4,ignored for a known railroad\n");
    Outcome r = run({"import", "ROSTER", "in.csv", "--add-lookups"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The lookup files are reported before the roster. ROADNAME.DAT gets two records, SP and NYC.
    EXPECT_EQ(r.out,
              "Added 1 record to RRCAT.DAT\nAdded 1 record to SCALES.DAT\nAdded 2 records to ROADNAME.DAT\n"
              "Added 4 records to ROSTER.DAT\n");
    EXPECT_EQ(lookup(File::RRCAT), "BOX CAR;CABOOSE;FLAT CAR;TANK CAR;");
    EXPECT_EQ(lookup(File::SCALES), "HO;N;O;S;");
    // SANTA FE keeps its name although the last row gave ATSF another one.
    EXPECT_EQ(lookup(File::ROADNAME), "ATSF=SANTA FE;NYC=NYC;SP=SOUTHERN PACIFIC;UP=UNION PACIFIC;");
    EXPECT_EQ(roster(), "1:FLAT CAR/S/SP/1/A/B 2:FLAT CAR/S/SP/2/A/B 3:BOX CAR/HO/NYC/3/A/B 4:BOX CAR/HO/ATSF/4/A/B ");
}

TEST_F(CsvFolder, AddLookupsStillRefusesABlankValueAndAddsNothingThen) {
    make_lookups();
    // Kept to show that FLAT CAR, which could have been added on its own, is not added when
    // another row is refused.
    const std::string before = bytes_of("RRCAT.DAT");
    write_file("in.csv",
               "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\nFLAT CAR,HO,A,B,ATSF,1\n,HO,A,B,ATSF,2\n");
    Outcome r = run({"import", "ROSTER", "in.csv", "--add-lookups"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("  line 3, column 1 (CATEGORY): is blank; a blank category-type cannot be added to RRCAT.DAT"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(bytes_of("RRCAT.DAT"), before);
    EXPECT_FALSE(std::filesystem::exists("ROSTER.DAT"));
}

TEST_F(CsvFolder, RecordNumbersAreKeptWhenGivenAndOtherwiseGivenAfterTheHighest) {
    make_lookups();
    ROSTER().create();
    // The higher number is added first, so the highest has to be found by number and not taken
    // from the last record added.
    add_roster(10, "BOX CAR", "HO", "ATSF", 1);
    add_roster(3, "BOX CAR", "HO", "ATSF", 2);
    close_all();
    // Number 4 fills a gap and 20 becomes the highest. The rows without a number get 21 and 22 in
    // their own order, although the first of them stands above the row with 20. Counting on from
    // the stored 10 would have given it 11.
    write_file("in.csv",
               "RECORDNUMBER,CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\n"
               ",BOX CAR,HO,A,B,ATSF,11\n"
               "4,BOX CAR,HO,A,B,ATSF,12\n"
               "20,BOX CAR,HO,A,B,ATSF,13\n"
               ",BOX CAR,HO,A,B,ATSF,14\n");
    Outcome r = run({"import", "roster", "in.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The road numbers 11 to 14 show which row each new record came from.
    EXPECT_EQ(roster(),
              "3:BOX CAR/HO/ATSF/2/ATHEARN/40FT BOX 4:BOX CAR/HO/ATSF/12/A/B 10:BOX CAR/HO/ATSF/1/ATHEARN/40FT BOX "
              "20:BOX CAR/HO/ATSF/13/A/B 21:BOX CAR/HO/ATSF/11/A/B 22:BOX CAR/HO/ATSF/14/A/B ");
}

TEST_F(CsvFolder, LookupFilesImportAsTheirFormsAddWithRepeatsAllowed) {
    make_lookups();
    // BOX CAR is in the file already and is added a second time; importing a lookup file directly
    // does not look for repeats. "hopper" is stored in capitals.
    write_file("cat.csv", "CATEGORY\nhopper\nBOX CAR\n");
    Outcome r = run({"import", "RRCAT", "cat.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lookup(File::RRCAT), "BOX CAR;BOX CAR;CABOOSE;HOPPER;TANK CAR;");
    // A direct import requires the railroad's name, while --add-lookups lets the marks stand in
    // for it. The good CB&Q row is held back along with the faulty one.
    write_file("roads.csv", "RPTMARK,ROADNAMES\nCB&Q,Burlington Route\nMILW,\n");
    r = run({"import", "ROADNAME", "roads.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "carledger-csv: nothing was imported; roads.csv has 1 problem:\n"
              "  line 3, column 2 (ROADNAMES): is required\n");
    EXPECT_EQ(lookup(File::ROADNAME), "ATSF=SANTA FE;UP=UNION PACIFIC;");
}

TEST_F(CsvFolder, AHeaderRowAloneAddsNothing) {
    make_lookups();
    // A header with no rows is a valid file and ends with status 0, unlike an empty file, which
    // has no header row and is refused.
    write_file("head.csv", "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\r\n");
    Outcome r = run({"import", "ROSTER", "head.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "No rows to import; nothing was added\n");
    // With nothing to add, the import must not create the roster either.
    EXPECT_FALSE(std::filesystem::exists("ROSTER.DAT"));
}

}  // namespace
}  // namespace csv::test
