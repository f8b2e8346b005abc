// The command leaves files alone that CARLEDGER would refuse, keeps out
// while the program holds the files, and an import killed at any moment
// leaves each file as it was or with the whole import.
#include "csv_folder.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "records/record_file.h"
#include "tests/harness/held_files.h"

namespace csv::test {
namespace {

using namespace records;

TEST_F(CsvFolder, WhileTheProgramHoldsTheFilesBothCommandsAreRefusedAndNothingChanges) {
    make_lookups();
    ROSTER().create();
    add_roster(1, "BOX CAR", "HO", "ATSF", 1);
    close_all();
    write_file("in.csv", "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\nBOX CAR,HO,A,B,ATSF,2\n");
    const std::string before = bytes_of("ROSTER.DAT");
    {
        harness::HeldFiles held;
        ASSERT_TRUE(held.opened());
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"export"}, std::vector<std::string>{"export", "SCALES"},
              std::vector<std::string>{"import", "ROSTER", "in.csv"},
              std::vector<std::string>{"import", "RRCAT", "in.csv"}}) {
            Outcome r = run(args);
            EXPECT_EQ(r.status, 1) << args[0];
            EXPECT_EQ(r.err, "carledger-csv: the record files are in use\n") << args[0];
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
    }
    Outcome r = run({"import", "ROSTER", "in.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(CsvFolder, AForeignOrDamagedFileIsRefusedAsTheProgramRefusesItAndLeftUntouched) {
    auto foreign_database = [] {
        sqlite3* db = nullptr;
        sqlite3_open("ROSTER.DAT", &db);
        sqlite3_exec(db,
                     "CREATE TABLE invoices (id INTEGER PRIMARY KEY, total REAL); INSERT INTO invoices VALUES (1, 2.5)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    auto notes_dropped = [] {
        ROSTER().create();
        close_all();
        sqlite3* db = nullptr;
        sqlite3_open("ROSTER.DAT", &db);
        sqlite3_exec(db, "DROP TABLE notes", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;
    };
    const Case cases[] = {
        {"a text file", [] { write_file("ROSTER.DAT", "PROMFGR,RECORDNUMBER\nACF,1\n"); },
         "carledger-csv: Cannot Open ROSTER.DAT - Error: INVALID RECORD DECLARATION\n"},
        {"another program's database", foreign_database,
         "carledger-csv: Cannot Open ROSTER.DAT - Error: INVALID RECORD DECLARATION\n"},
        {"notes store missing", notes_dropped, "carledger-csv: Cannot Open Memo File for ROSTER.DAT\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e.path(), ec);
        make_lookups();
        c.make();
        write_file("in.csv", "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\nBOX CAR,HO,A,B,ATSF,2\n");
        const std::string before = bytes_of("ROSTER.DAT");
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"export"}, std::vector<std::string>{"import", "ROSTER", "in.csv"}}) {
            Outcome r = run(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, c.message);
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
        EXPECT_FALSE(std::filesystem::exists("ROSTER.DAT-wal"));
    }
}

TEST_F(CsvFolder, MissingKeysAreRebuiltAsAtStartUpAndTheImportGoesOn) {
    make_lookups();
    ROSTER().create();
    add_roster(1, "BOX CAR", "HO", "ATSF", 1);
    close_all();
    sqlite3* db = nullptr;
    sqlite3_open("ROSTER.DAT", &db);
    sqlite3_exec(db, "DROP INDEX STANDARD", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    write_file("in.csv", "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\nBOX CAR,HO,A,B,ATSF,2\n");
    Outcome r = run({"import", "ROSTER", "in.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    ROSTER().open();
    EXPECT_EQ(error_code(), 0) << error_text();
}

// A child imports a few thousand rows with new lookups; it is killed
// after a growing delay until it finishes by itself. After every kill each
// file exports as before or as after a whole import.
TEST_F(CsvFolder, AnImportKilledAtAnyMomentLeavesEachFileAsItWasOrWithTheWholeImport) {
    make_lookups();
    ROSTER().create();
    add_roster(1, "BOX CAR", "HO", "ATSF", 1);
    close_all();
    std::string csv = "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER,NOTES\n";
    for (int i = 0; i < 6000; ++i)
        csv += "CAT " + std::to_string(i % 50) + ",S" + std::to_string(i % 7) + ",MAKER,MODEL " + std::to_string(i) +
               ",R" + std::to_string(i % 30) + "," + std::to_string(i + 1) + ",\"note " + std::to_string(i) +
               "\nsecond line\"\n";
    write_file("../kill-in.csv", csv);
    const char* names[] = {"ROSTER", "RRCAT", "SCALES", "ROADNAME"};
    const char* files[] = {"ROSTER.DAT", "RRCAT.DAT", "SCALES.DAT", "ROADNAME.DAT"};
    auto exports = [&] {
        std::vector<std::string> all;
        for (const char* n : names) all.push_back(run({"export", n}).out);
        return all;
    };
    const std::vector<std::string> before = exports();
    const std::filesystem::path base = dir().string() + "-base";
    std::filesystem::create_directory(base);
    for (const char* f : files) std::filesystem::copy_file(f, base / f);
    auto fresh_copy = [&] {
        for (const char* f : files) {
            std::filesystem::remove(std::string(f) + "-wal");
            std::filesystem::copy_file(base / f, f, std::filesystem::copy_options::overwrite_existing);
        }
    };
    Outcome whole = run({"import", "ROSTER", "../kill-in.csv", "--add-lookups"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::vector<std::string> after = exports();

    int kills = 0, finished = 0;
    for (int delay_us = 0; finished == 0 && delay_us < 20'000'000; delay_us = delay_us * 2 + 1000) {
        fresh_copy();
        pid_t child = fork();
        if (child == 0) {
            std::ostringstream out, err;
            _exit(csv::run({"import", "ROSTER", "../kill-in.csv", "--add-lookups"}, out, err));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            ++finished;
        } else
            ++kills;
        std::vector<std::string> now = exports();
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_TRUE(now[i] == before[i] || now[i] == after[i])
                << files[i] << " after a kill at " << delay_us << " us";
        }
        // The roster never names a value its lookup files lack.
        if (now[0] == after[0]) {
            for (std::size_t i = 1; i < now.size(); ++i) EXPECT_EQ(now[i], after[i]) << files[i];
        }
    }
    EXPECT_GT(kills, 3);
    EXPECT_EQ(finished, 1);
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    std::filesystem::remove("../kill-in.csv", ec);
}

}  // namespace
}  // namespace csv::test
