// The command line, the files refused as carledger-csv refuses them, the
// page written whole or not at all, photos and the progress line.
#include "html_folder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iterator>

#include "bench/bulk_load.h"
#include "records/record_file.h"
#include "tests/harness/held_files.h"

namespace html::test {
namespace {

using namespace records;

const char* const USAGE = "Usage: carledger-html [--photos DIR] [-o FILE]\n       carledger-html --help | --version\n";

TEST_F(HtmlFolder, HelpGoesToStandardOutputAndAWrongCommandLineIsRefusedWithTheUsage) {
    Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, HELP);
    EXPECT_EQ(help.err, "");
    // The escape byte in the second case must come back as the text U+001B, so that an argument
    // cannot send control codes to the terminal. Command-line errors end with status 2, unlike the
    // status 1 of file errors in the tests below.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x\x1B[2J"}, "unknown option -xU+001B[2J"},
        {{"roster.html"}, "unexpected argument roster.html"},
        {{"-o"}, "-o needs a value"},
        {{"--photos"}, "--photos needs a value"},
        {{"-o", "a.html", "-o", "b.html"}, "-o is given twice"},
    };
    for (const auto& [args, problem] : cases) {
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << problem;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "carledger-html: " + problem + "\n" + USAGE);
    }
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(HtmlFolder, MissingForeignAndHeldFilesAreRefusedAsCarledgerCsvRefusesThem) {
    // With both files missing the roster is the one named, and the run may create neither the
    // files nor the page.
    Outcome none = run({"-o", "page.html"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "carledger-html: Cannot Open ROSTER.DAT - Error: FILE NOT FOUND\n");
    EXPECT_TRUE(std::filesystem::is_empty("."));

    make_files();
    std::filesystem::remove("ROADNAME.DAT");
    Outcome no_railroads = run({});
    EXPECT_EQ(no_railroads.status, 1);
    EXPECT_EQ(no_railroads.err, "carledger-html: Cannot Open ROADNAME.DAT - Error: FILE NOT FOUND\n");
    EXPECT_EQ(no_railroads.out, "");

    write_file("ROADNAME.DAT", "ROADNAMES,RPTMARK\nUNION PACIFIC,UP\n");
    Outcome foreign = run({});
    EXPECT_EQ(foreign.status, 1);
    EXPECT_EQ(foreign.err, "carledger-html: Cannot Open ROADNAME.DAT - Error: INVALID RECORD DECLARATION\n");
    EXPECT_EQ(bytes_of("ROADNAME.DAT"), "ROADNAMES,RPTMARK\nUNION PACIFIC,UP\n");

    std::filesystem::remove("ROADNAME.DAT");
    make_files();
    Outcome held_out;
    {
        // Holds the files only inside this block. The destructor kills the child and waits for it,
        // so the last run() below finds them free and shows that the holding caused the refusal.
        harness::HeldFiles held;
        ASSERT_TRUE(held.opened());
        held_out = run({});
    }
    EXPECT_EQ(held_out.status, 1);
    EXPECT_EQ(held_out.err, "carledger-html: the record files are in use\n");
    EXPECT_EQ(held_out.out, "");
    EXPECT_EQ(run({}).status, 0);
}

TEST_F(HtmlFolder, TheOutputFileIsReplacedOnlyByAWholePage) {
    make_files();
    add_roster(1, "BOX CAR", "HO", "UP");
    write_file("page.html", "old page");
    Outcome made = run({"-o", "page.html"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "");
    const std::string page = bytes_of("page.html");
    EXPECT_EQ(page.substr(0, 16), "<!DOCTYPE html>\n");
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");

    // Without the roster a new page cannot be made, so the earlier page must survive byte for
    // byte.
    std::filesystem::remove("ROSTER.DAT");
    Outcome refused = run({"-o", "page.html"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(bytes_of("page.html"), page);
    const std::string railroads = bytes_of("ROADNAME.DAT");
    // ROSTER.DAT is still missing in this run and the next, yet the messages are about the output
    // path, so a bad path is reported ahead of a missing record file. The ./ makes the path differ
    // in spelling from the record file's name.
    Outcome over_a_record_file = run({"-o", "./ROADNAME.DAT"});
    EXPECT_EQ(over_a_record_file.status, 1);
    EXPECT_EQ(over_a_record_file.err,
              "carledger-html: ./ROADNAME.DAT is the record file ROADNAME.DAT; the page is not written over it\n");
    EXPECT_EQ(bytes_of("ROADNAME.DAT"), railroads);
    Outcome unwritable = run({"-o", "no/such/folder/page.html"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "carledger-html: cannot write no/such/folder/page.html: No such file or directory\n");
    // The full listing shows that the failed runs left no partial or temporary file. It is sorted
    // because directory_iterator gives no fixed order.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(".")) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ROADNAME.DAT", "page.html"}));
}

TEST_F(HtmlFolder, PhotosShowForTheirRecordsAndABadOneIsSkippedWithAWarning) {
    make_files();
    for (int n = 1; n <= 3; ++n) add_roster(n, "BOX CAR", "HO", "UP");
    std::filesystem::create_directory("photos");
    // A photo belongs to the record whose number its name spells, leading zeros and the case of
    // the extension aside: 0002.PNG goes to record 2. The eight signature bytes alone are enough
    // for it to be accepted.
    write_file("photos/0002.PNG", std::string("\x89PNG\r\n\x1A\n", 8));
    write_file("photos/3.jpg", "not a photo");
    write_file("photos/9.png", std::string("\x89PNG\r\n\x1A\n", 8));  // no record 9
    Outcome r = run({"--photos", "photos"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "carledger-html: photo photos/3.jpg skipped: it is not a JPEG, PNG or WebP image\n");
    // The last value of a row is the photo, or 0 for a record without one.
    EXPECT_NE(r.out.find(",\"\",0]"), std::string::npos);                                       // record 1
    EXPECT_NE(r.out.find(",\"\",\"data:image/png;base64,iVBORw0KGgo=\"]"), std::string::npos);  // record 2
    // Searches on from just past record 2's photo, since the page's policy has a data: of its own.
    // Finding nothing shows that 9.png was not embedded.
    EXPECT_EQ(r.out.find("data:", r.out.find("base64,iVBORw0KGgo=") + 1), std::string::npos);

    Outcome no_folder = run({"--photos", "nowhere"});
    EXPECT_EQ(no_folder.status, 1);
    EXPECT_EQ(no_folder.err, "carledger-html: cannot read the photos folder nowhere: No such file or directory\n");
    EXPECT_EQ(no_folder.out, "");
}

TEST_F(HtmlFolder, AboveTenThousandRecordsAProgressLineIsKeptWhenAsked) {
    make_files();
    auto fill = [](int i) {
        ROS.RECORDNUMBER.units = i;
        ROS.CATEGORY = "BOX CAR";
        ROS.MODSCALE = "HO";
        ROS.MODROAD = "UP";
    };
    // Exactly 10000 records stay silent; one more brings the progress line.
    ASSERT_TRUE(bench::bulk_load(File::ROSTER, 10000, fill));
    Outcome small = run({}, true);
    EXPECT_EQ(small.status, 0);
    EXPECT_EQ(small.err, "");
    std::filesystem::remove("ROSTER.DAT");
    ASSERT_TRUE(bench::bulk_load(File::ROSTER, 10001, fill));
    Outcome large = run({}, true);
    EXPECT_EQ(large.status, 0);
    // Each carriage return puts the new text over the old on a terminal, and the line break at the
    // end keeps the final count.
    EXPECT_EQ(large.err, "\rcarledger-html: 10001 records read\rcarledger-html: 10001 records read\n");
    EXPECT_EQ(run({}, false).err, "");
}

}  // namespace
}  // namespace html::test

namespace html::test {
namespace {

// The README's commands for making the page: its indented carledger-html lines.
std::vector<std::vector<std::string>> readme_commands() {
    // A README that cannot be opened gives an empty list, which the size check in the test turns
    // into a failure.
    std::ifstream in(CARLEDGER_README);
    std::vector<std::vector<std::string>> commands;
    std::string line;
    bool in_section = false;
    while (std::getline(in, line)) {
        // Each second-level heading switches the section on or off; a ### heading does not match
        // and stays inside it.
        if (line.rfind("## ", 0) == 0) in_section = line.find("`carledger-html`") != std::string::npos;
        if (!in_section || line.rfind("    carledger-html ", 0) != 0) continue;
        // Skips 19 characters: four spaces, the 14 of carledger-html and one space. The rest is
        // split at white space with no quoting, so an argument in the README cannot contain a
        // space.
        std::istringstream words(line.substr(19));
        commands.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    return commands;
}

TEST_F(HtmlFolder, TheReadmeCommandsMakeThePageAsWritten) {
    make_files();
    add_roster(1, "BOX CAR", "HO", "UP");
    add_roster(42, "HOPPER", "N", "ATSF");
    std::filesystem::create_directory("photos");
    write_file("photos/00042.jpeg", std::string("\xFF\xD8\xFF\xE0", 4));
    const auto commands = readme_commands();
    ASSERT_EQ(commands.size(), 2u);
    for (const auto& args : commands) {
        // Removed first so that each command has to make the page itself.
        std::filesystem::remove("roster.html");
        Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string page = bytes_of("roster.html");
        EXPECT_NE(page.find("</html>"), std::string::npos);
        // The photo of record 42 must be in the page exactly when the command has --photos.
        EXPECT_EQ(page.find("data:image/jpeg") != std::string::npos,
                  std::find(args.begin(), args.end(), "--photos") != args.end());
    }
}

}  // namespace
}  // namespace html::test
