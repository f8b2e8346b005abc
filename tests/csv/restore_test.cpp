// carledger-csv restore and backup: the sets listed with their counts, an
// import that makes a set before it writes, a restore that puts back the
// records and notes of a set and keeps the files of before, and no restore
// while the program holds the files.
#include "csv_folder.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cctype>
#include <fstream>

#include "records/backup.h"
#include "records/record_file.h"
#include "tests/harness/held_files.h"

namespace csv::test {
namespace {

using namespace records;

class Restore : public CsvFolder {
protected:
    void SetUp() override {
        CsvFolder::SetUp();
        unsetenv(BACKUPS_SETTING);
        make_lookups();
        ROSTER().create();
        add_roster(1, "BOX CAR", "HO", "ATSF", 101);
        ROS.NOTES = "first notes";
        ROSTER().put();
        add_roster(2, "CABOOSE", "N", "UP", 102);
        close_all();
        write_file("more.csv",
                   "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER,NOTES\n"
                   "TANK CAR,O,LIONEL,TANK,UP,103,new car\n");
    }
    void TearDown() override {
        unsetenv(BACKUPS_SETTING);
        CsvFolder::TearDown();
    }
    static std::vector<std::string> sets() {
        std::vector<std::string> names;
        for (const BackupSet& s : backup_sets()) names.push_back(s.name);
        return names;
    }
};

TEST_F(Restore, AnImportMakesASetBeforeItWritesAndTheListShowsItsCounts) {
    Outcome bad = run({"import", "ROSTER", "missing.csv"});
    EXPECT_EQ(bad.status, 1);
    write_file("bad.csv", "CATEGORY\nNO SUCH CATEGORY\n");
    EXPECT_EQ(run({"import", "ROSTER", "bad.csv"}).status, 1);
    EXPECT_TRUE(sets().empty());  // nothing written, no set

    Outcome r = run({"import", "ROSTER", "more.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(sets().size(), 1u);
    const std::string first = sets()[0];
    // Nothing changed since that set but the import itself: the next one
    // holds the imported record.
    write_file("one-more.csv", "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\nBOX CAR,HO,A,B,ATSF,104\n");
    ASSERT_EQ(run({"import", "ROSTER", "one-more.csv"}).status, 0);
    ASSERT_EQ(sets().size(), 2u);

    Outcome list = run({"restore"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "SET                    RRCAT  ROSTER   NOTES  SCALES  ROADNAME       ROOM\n" +
                            (first + std::string(20 - first.size(), ' ')) +
                            "       3       2       1       3         2     " +
                            std::to_string((backup_sets()[0].bytes + 1023) / 1024) + " KB\n" +
                            (sets()[1] + std::string(20 - sets()[1].size(), ' ')) +
                            "       3       3       2       3         2     " +
                            std::to_string((backup_sets()[1].bytes + 1023) / 1024) + " KB\n");

    // A file the import does not need is copied through a connection of its
    // own, which leaves nothing beside it.
    write_file("cats.csv", "CATEGORY\nHOPPER\n");
    ASSERT_EQ(run({"import", "RRCAT", "cats.csv"}).status, 0);
    EXPECT_EQ(sets().size(), 3u);
    for (const char* name : {"RRCAT.DAT", "ROSTER.DAT", "SCALES.DAT", "ROADNAME.DAT"}) {
        EXPECT_FALSE(std::filesystem::exists(std::string(name) + "-wal")) << name;
        EXPECT_FALSE(std::filesystem::exists(std::string(name) + "-shm")) << name;
    }

    setenv(BACKUPS_SETTING, "0", 1);
    write_file("last.csv", "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\nBOX CAR,HO,A,B,ATSF,105\n");
    ASSERT_EQ(run({"import", "ROSTER", "last.csv"}).status, 0);
    EXPECT_EQ(sets().size(), 3u);
}

TEST_F(Restore, RestorePutsBackTheRecordsAndNotesOfTheSetAndKeepsTheFilesOfBefore) {
    const std::string before_import = run({"export"}).out;
    ASSERT_EQ(run({"import", "ROSTER", "more.csv"}).status, 0);
    const std::string set = sets().at(0);
    ROSTER().open();
    ROSTER().get(1);
    ROS.NOTES = "typed over";
    ROSTER().put();
    close_all();
    const std::string changed = run({"export"}).out;

    Outcome r = run({"restore", set});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(sets().size(), 2u);
    EXPECT_EQ(r.out, "Restored backup set " + set + "; the files of before are backup set " + sets()[1] + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(run({"export"}).out, before_import);
    EXPECT_NE(rows_of(before_import).find("first notes"), std::string::npos);

    // The files of before come back the same way.
    ASSERT_EQ(run({"restore", sets()[1]}).status, 0);
    EXPECT_EQ(run({"export"}).out, changed);
}

TEST_F(Restore, RestoreWhileTheProgramHoldsTheFilesIsRefusedAndChangesNothing) {
    ASSERT_EQ(run({"backup"}).status, 0);
    ASSERT_EQ(run({"import", "ROSTER", "more.csv"}).status, 0);
    const std::string set = sets().at(0);
    const std::string before = bytes_of("ROSTER.DAT");
    const std::size_t count = sets().size();
    Outcome r, b;
    {
        harness::HeldFiles held;
        ASSERT_TRUE(held.opened());
        r = run({"restore", set});
        b = run({"backup"});
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "carledger-csv: the record files are in use; nothing was restored\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(b.status, 1);
    EXPECT_EQ(b.err, "carledger-csv: the record files are in use\n");
    EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
    EXPECT_EQ(sets().size(), count);
}

TEST_F(Restore, WrongSetsAndCommandLines) {
    ASSERT_EQ(run({"backup"}).status, 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // clang-format off
    const Case cases[] = {
        {{"restore", "2001-01-01_000000"}, 1,
         "carledger-csv: no backup set is called 2001-01-01_000000 (carledger-csv restore lists them)\n"},
        {{"restore", "../BACKUP"}, 1,
         "carledger-csv: no backup set is called ../BACKUP (carledger-csv restore lists them)\n"},
        {{"restore", "a\x1b[2Jb"}, 1,
         "carledger-csv: no backup set is called aU+001B[2Jb (carledger-csv restore lists them)\n"},
        {{"restore", "a", "b"}, 2,
         "carledger-csv: restore takes one backup set at most\nUsage: carledger-csv restore [SET]\n"},
        {{"backup", "now"}, 2, "carledger-csv: backup takes nothing more\nUsage: carledger-csv backup\n"},
    };
    // clang-format on
    const std::string before = bytes_of("ROSTER.DAT");
    for (const Case& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
    EXPECT_EQ(sets().size(), 1u);
}

// A name of the form YYYY-MM-DD_HHMMSS.
bool is_set_name(const std::string& s) {
    const std::string form = "9999-99-99_999999";
    if (s.size() != form.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (form[i] == '9' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != form[i]) return false;
    return true;
}

// The README's commands of the way back, run as written; the set name it
// shows stands for the set the first command makes.
TEST_F(Restore, TheReadmeRecipeWorksAsWritten) {
    std::ifstream in(CARLEDGER_README);
    ASSERT_TRUE(in) << CARLEDGER_README;
    std::vector<std::vector<std::string>> commands;
    std::string line;
    bool in_section = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) in_section = line == "## Backing up";
        if (!in_section || line.rfind("    carledger-csv ", 0) != 0) continue;
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        commands.push_back(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    ASSERT_EQ(commands.size(), 3u);
    const std::string before = run({"export"}).out;
    for (std::vector<std::string>& args : commands) {
        for (std::string& a : args) {
            if (is_set_name(a)) a = sets().at(0);
        }
        if (args.size() == 2) {  // a change to go back from
            ASSERT_EQ(run({"import", "ROSTER", "more.csv"}).status, 0);
        }
        Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
        EXPECT_NE(r.out, "") << args[0];
    }
    EXPECT_EQ(run({"export"}).out, before);
}

}  // namespace
}  // namespace csv::test
