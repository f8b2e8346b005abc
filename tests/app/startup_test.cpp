// Start-up: the record files opened in their order, created, rebuilt, or
// refused in the stop window; then the main menu.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/startup.h"
#include "harness/harness.h"
#include "records/error_state.h"
#include "records/record_file.h"
#include "screen/screen.h"

namespace {

namespace fs = std::filesystem;
using screen::keys::ENTER;
using screen::keys::ESC;

// Reads in binary mode, so that comparisons before and after a start cover each byte of the file.
std::string file_bytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void run_sql(const char* file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file, &db), SQLITE_OK);
    char* err = nullptr;
    // This check does not return on failure, so the message is still freed and the database
    // closed. sqlite3_free accepts the null left by a successful call.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Makes the four files as a first start would, then lets them go.
void make_files() {
    for (records::File f :
         {records::File::RRCAT, records::File::ROSTER, records::File::SCALES, records::File::ROADNAME}) {
        records::file(f).create();
        ASSERT_EQ(records::error_code(), 0) << records::file(f).name();
    }
    // Closing lets a test alter the files through SQLite or a second process before start-up opens
    // them again.
    records::close_all();
}

class StartupTest : public harness::ScreenTest {
protected:
    void TearDown() override { records::close_all(); }

    // The stop window's quoted message on row 13, without the centring blanks.
    std::string stop_message() const {
        // The window's text runs over 46 columns from column 18. A message must be on the row:
        // with nothing but blanks the search finds no position and substr throws
        // std::out_of_range.
        std::string s = screen::clip(h.text(13, 18, 46));
        return s.substr(s.find_first_not_of(' '));
    }
};

TEST_F(StartupTest, AnEmptyFolderGetsFourEmptyFilesAndTheMainMenu) {
    // The checkpoint runs while the main menu waits for a key, so the files are seen as start-up
    // left them and before Esc ends the program.
    h.checkpoint([&] {
         for (const char* name : {"RRCAT.DAT", "ROSTER.DAT", "SCALES.DAT", "ROADNAME.DAT"})
             EXPECT_TRUE(fs::exists(name)) << name;
         EXPECT_EQ(h.text(3, 30, 23), "CARLEDGER - Version 1.1");
         EXPECT_EQ(h.attr(3, 30), 0x4F);
     }).key(ESC);

    program_body();

    EXPECT_TRUE(h.script_done());
    // The main menu's window has put back the blank screen of start-up.
    EXPECT_TRUE(h.all_attr(1, 1, 25, 80, 0x07));
    EXPECT_EQ(h.row_text(25), std::string(80, ' '));
    EXPECT_EQ(h.row_text(3), std::string(80, ' '));
}

TEST_F(StartupTest, FilesOpenInTheirFixedOrderAndAStopHaltsTheRest) {
    // SCALES.DAT, third in the order, is not a record file of ours.
    { std::ofstream("SCALES.DAT") << "a shopping list, not a roster\n"; }
    // The stream above was a temporary and is already destroyed, so its text has been flushed and
    // the file closed before it is read.
    const std::string before = file_bytes("SCALES.DAT");

    h.checkpoint([&] {
         // The two files before SCALES.DAT exist and the one after it does not, which shows both
         // the order and where start-up stopped.
         EXPECT_TRUE(fs::exists("RRCAT.DAT"));
         EXPECT_TRUE(fs::exists("ROSTER.DAT"));
         EXPECT_FALSE(fs::exists("ROADNAME.DAT"));
         // The first 32 characters end at the colon, so the test does not depend on which error
         // text follows.
         EXPECT_EQ(stop_message().substr(0, 32), "'Cannot Open SCALES.DAT - Error:");
         // The status line of the file being opened stays beneath the window.
         EXPECT_EQ(h.row_text(25), screen::centre("OPENING FILE: SCALES.DAT", 80));
         EXPECT_TRUE(h.all_attr(25, 1, 1, 80, 0x07));
     }).key(ESC);

    EXPECT_THROW(program_body(), screen::EndProgram);
    // Start-up must leave a file it cannot recognise as it is, neither replacing nor repairing it.
    EXPECT_EQ(file_bytes("SCALES.DAT"), before);
    EXPECT_FALSE(fs::exists("ROADNAME.DAT"));
}

// Delegates to a real record file; sees the screen while the keys are rebuilt.
class WatchedFile : public records::RecordFile {
public:
    // Both references are kept, so the real file and the harness must outlive this object.
    explicit WatchedFile(records::RecordFile& real, harness::Harness& h) : real_(real), h_(h) {}
    std::string row25_during_build;
    std::uint8_t attr25_during_build = 0;
    int builds = 0;

    void open() override { real_.open(); }
    void create() override { real_.create(); }
    void build_keys() override {
        ++builds;
        // The screen is sampled before the real build starts, when the status line must already be
        // showing.
        row25_during_build = h_.row_text(25);
        attr25_during_build = h_.attr(25, 1);
        // The recorded attribute comes from column 1; this check makes it stand for the whole row.
        EXPECT_TRUE(h_.all_attr(25, 1, 1, 80, attr25_during_build));
        real_.build_keys();
    }
    void close() override { real_.close(); }
    std::string name() const override { return real_.name(); }
    void set(records::Key k) override { real_.set(k); }
    void set_by_value(records::Key k) override { real_.set_by_value(k); }
    void set_by_value(records::Key k, std::int64_t p) override { real_.set_by_value(k, p); }
    void next() override { real_.next(); }
    void previous() override { real_.previous(); }
    void skip(std::int64_t n) override { real_.skip(n); }
    bool eof() const override { return real_.eof(); }
    bool bof() const override { return real_.bof(); }
    void get(records::Key k) override { real_.get(k); }
    void get(std::int64_t p) override { real_.get(p); }
    std::int64_t position() const override { return real_.position(); }
    void add() override { real_.add(); }
    void put() override { real_.put(); }
    void remove() override { real_.remove(); }
    void clear(records::ClearTo how) override { real_.clear(how); }
    void read_cache(records::Key k, double f) override { real_.read_cache(k, f); }

private:
    records::RecordFile& real_;
    harness::Harness& h_;
};

TEST_F(StartupTest, MissingKeysAreRebuiltUnderABlackOnLightGreyStatusLine) {
    make_files();
    records::SCA.SCALE = "HO";
    records::SCALES().open();
    records::SCALES().add();
    ASSERT_EQ(records::error_code(), 0);
    records::close_all();
    // Dropping the index leaves the record in place but takes away its key, so opening the file
    // leads to a rebuild.
    run_sql("SCALES.DAT", "DROP INDEX MODSCALE");

    // Sets a known colour and a blank screen, because the test later expects row 25 to return to
    // exactly this state.
    screen::set_colour(screen::LIGHT_GREY, screen::BLACK);
    screen::blank();
    WatchedFile scales(records::SCALES(), h);
    // The wrapper is passed in place of the real file, so the rebuild goes through its build_keys
    // and can be observed.
    G_OPENFILES2(scales);

    EXPECT_EQ(scales.builds, 1);
    EXPECT_EQ(scales.row25_during_build, screen::centre("REBUILDING KEY FILES FOR SCALES.DAT", 80));
    EXPECT_EQ(scales.attr25_during_build, 0x70);
    EXPECT_EQ(h.row_text(25), std::string(80, ' '));
    EXPECT_TRUE(h.all_attr(25, 1, 1, 80, 0x07));

    // The file is open and its key works.
    records::SCA.SCALE = "ho";
    // The lookup uses small letters and finds the record stored in capitals, so the rebuilt key
    // ignores case. The buffer then holds the stored value, padded to four characters.
    records::SCALES().get(records::SCA_MODSCALE);
    EXPECT_EQ(records::error_code(), 0);
    EXPECT_EQ(records::SCA.SCALE.str(), "HO  ");
    records::close_all();
    // Opening again without an error shows that the rebuilt key was saved in the file and not just
    // held in memory.
    records::SCALES().open();
    EXPECT_EQ(records::error_code(), 0);
}

TEST_F(StartupTest, AMissingNotesStoreStopsWithTheMemoMessageAgainAndAgain) {
    make_files();
    // The records and keys stay intact; the notes table alone is missing, so the failure concerns
    // the memo part of the file.
    run_sql("ROSTER.DAT", "DROP TABLE notes");
    const std::string before = file_bytes("ROSTER.DAT");

    auto memo_window = [&] {
        EXPECT_EQ(stop_message(), "'Cannot Open Memo File for ROSTER.DAT");
        // The memo message carries no error text, unlike the other refusals.
        EXPECT_EQ(h.text(13, 18, 46).find(records::error_text()), std::string::npos);
        EXPECT_EQ(h.attr(13, 30), 0x4F);
    };
    // Enter brings the same window back, so the second checkpoint sees it again; Esc is the way
    // out.
    h.checkpoint(memo_window).key(ENTER).checkpoint(memo_window).key(ESC);

    EXPECT_THROW(program_body(), screen::EndProgram);
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(file_bytes("ROSTER.DAT"), before);
}

TEST_F(StartupTest, AFileHeldByAnotherCopyIsRefusedWithAccessDenied) {
    make_files();
    int ready[2];
    // The pipe tells the parent when the child has the file open. Without it the parent might
    // start first and find no lock.
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        // The child opens the file, reports whether that worked and then sleeps, which keeps the
        // file held until the parent kills it.
        records::RRCAT().open();
        char c = records::error_code() == 0 ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has reported, and the next line makes sure that it really holds the
    // file.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    auto denied = [&] {
        // 44 characters and their quotes fill the window's 46 columns.
        EXPECT_EQ(h.text(13, 18, 46), "'Cannot Open RRCAT.DAT - Error: ACCESS DENIED'");
        EXPECT_EQ(h.text(15, 18, 46), screen::centre("Press Esc to quit program, Enter to continue", 46));
    };
    h.checkpoint(denied).key(ENTER).checkpoint(denied).key(ESC);
    EXPECT_THROW(program_body(), screen::EndProgram);
    // RRCAT.DAT comes first, so a refusal there must leave ROSTER.DAT unopened: its log is either
    // absent or empty.
    EXPECT_FALSE(fs::exists("ROSTER.DAT-wal") && fs::file_size("ROSTER.DAT-wal") > 0);
    // The stop window stays as it is; the program says why on standard error
    // once the terminal is restored.
    EXPECT_EQ(end_note(), "the record files are in use by another CARLEDGER");

    // The child never ends by itself. Waiting for it after the kill makes sure that its lock is
    // gone before the next test.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

// A log of another file put beside ROADNAME.DAT: start-up stops at that
// file, and neither the file nor the log changes.
TEST_F(StartupTest, ALogOfAnotherFileStopsStartUpAndIsLeftAsItWas) {
    make_files();
    // The inserts go into a copy, so SCALES.DAT itself stays as make_files left it.
    fs::copy_file("SCALES.DAT", "copy.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open("copy.db", &db), SQLITE_OK);
    // With automatic checkpoints off, the inserted rows stay in the write-ahead log instead of
    // being moved into the database.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0; INSERT INTO records (SCALE) VALUES ('HO'), ('N')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Copied while the connection is open, because closing the last connection normally
    // checkpoints the log and deletes it.
    fs::copy_file("copy.db-wal", "ROADNAME.DAT-wal");
    sqlite3_close(db);
    const std::string file = file_bytes("ROADNAME.DAT"), log = file_bytes("ROADNAME.DAT-wal");

    // The window shows 46 columns, so the message is cut after REC.
    auto refused = [&] { EXPECT_EQ(h.text(13, 18, 46), "'Cannot Open ROADNAME.DAT - Error: INVALID REC"); };
    h.checkpoint(refused).key(ENTER).checkpoint(refused).key(ESC);
    EXPECT_THROW(program_body(), screen::EndProgram);
    EXPECT_TRUE(h.script_done());
    // Everything is closed before the comparison, so that a change made on closing would be
    // noticed too.
    records::close_all();
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure output.
    EXPECT_TRUE(file_bytes("ROADNAME.DAT") == file);
    EXPECT_TRUE(file_bytes("ROADNAME.DAT-wal") == log);
}

// ROSTER.DAT a link into a folder that is not there: start-up cannot create
// the file and says so; the link stays.
TEST_F(StartupTest, ALinkToAFolderThatIsNotThereStopsStartUpAndStays) {
    fs::create_symlink("/not/mounted/ROSTER.DAT", "ROSTER.DAT");
    auto refused = [&] { EXPECT_EQ(h.text(13, 18, 46), "'Cannot Create ROSTER.DAT - Error: PATH NOT FO"); };
    h.checkpoint(refused).key(ESC);
    EXPECT_THROW(program_body(), screen::EndProgram);
    // is_symlink looks at the link itself and does not follow it, so it holds although the target
    // is missing. A regular file put in the link's place would fail here.
    EXPECT_TRUE(fs::is_symlink("ROSTER.DAT"));
    EXPECT_EQ(fs::read_symlink("ROSTER.DAT"), "/not/mounted/ROSTER.DAT");
}

// A record file whose open reports a code and whose create and build fail
// with ACCESS DENIED; it counts the attempts.
class RefusingFile : public records::RecordFile {
public:
    // The code is what open() reports, and with it a test chooses the path that start-up takes.
    explicit RefusingFile(int open_code) : open_code_(open_code) {}
    int opens = 0, creates = 0, builds = 0;

    void open() override {
        ++opens;
        // Failure is reported through the shared error state, as the functions return nothing; the
        // caller has to read it after each call.
        records::set_error(open_code_);
    }
    void create() override {
        ++creates;
        records::set_error(records::ACCESS_DENIED);
    }
    void build_keys() override {
        ++builds;
        records::set_error(records::ACCESS_DENIED);
    }
    void close() override {}
    std::string name() const override { return "SCALES.DAT"; }
    void set(records::Key) override {}
    void set_by_value(records::Key) override {}
    void set_by_value(records::Key, std::int64_t) override {}
    void next() override {}
    void previous() override {}
    void skip(std::int64_t) override {}
    // The remaining operations are inert: the file looks empty, and the test looks at nothing but
    // the three counters.
    bool eof() const override { return true; }
    bool bof() const override { return true; }
    void get(records::Key) override {}
    void get(std::int64_t) override {}
    std::int64_t position() const override { return 0; }
    void add() override {}
    void put() override {}
    void remove() override {}
    void clear(records::ClearTo) override {}
    void read_cache(records::Key, double) override {}

private:
    int open_code_;
};

struct RefusalCase {
    const char* name;
    int open_code;
    const char* message;  // as the stop window shows it, quotes included
    // How often start-up is expected to call create and build_keys for this code.
    int creates, builds;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class StartupRefusal : public StartupTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(StartupRefusal, StopsWithTheMessageAgainOnEnterAndNeverTriesTheFileAgain) {
    const RefusalCase& c = GetParam();
    RefusingFile file(c.open_code);
    auto refused = [&] {
        EXPECT_EQ(h.text(13, 18, 46), screen::centre(c.message, 46));
        EXPECT_EQ(h.attr(13, 18), 0x4F);
    };
    // Two Enters and an Esc show the window three times, while the counters below must still stand
    // at one open and at most one create or build.
    h.checkpoint(refused).key(ENTER).checkpoint(refused).key(ENTER).checkpoint(refused).key(ESC);
    // Calls the opening step for this one file directly, so the refusal does not depend on the
    // state of the other files.
    EXPECT_THROW(G_OPENFILES2(file), screen::EndProgram);
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(file.opens, 1);
    EXPECT_EQ(file.creates, c.creates);
    EXPECT_EQ(file.builds, c.builds);
    EXPECT_EQ(end_note(), "");  // not another copy's lock
}

// A file not found leads to create, either of the two key errors leads to a build, and other codes
// stop at once. The verb in the message names the step that failed. In CreateFails the text ends
// at DENI because 46 characters are used up there, so the closing quote is lost as well.
INSTANTIATE_TEST_SUITE_P(Refusals, StartupRefusal,
                         ::testing::Values(RefusalCase{"CreateFails", records::FILE_NOT_FOUND,
                                                       "'Cannot Create SCALES.DAT - Error: ACCESS DENI", 1, 0},
                                           RefusalCase{"BuildFails", records::KEY_FILE_MUST_BE_REBUILT,
                                                       "'Cannot Build SCALES.DAT - Error: ACCESS DENIE", 0, 1},
                                           RefusalCase{"DamagedKeyBuildFails", records::INVALID_KEY_FILE,
                                                       "'Cannot Build SCALES.DAT - Error: ACCESS DENIE", 0, 1},
                                           RefusalCase{"OtherOpenError", records::TOO_MANY_OPEN_FILES,
                                                       "'Cannot Open SCALES.DAT - Error: TOO MANY OPEN", 0, 0},
                                           RefusalCase{"AccessDeniedWithoutALock", records::ACCESS_DENIED,
                                                       "'Cannot Open SCALES.DAT - Error: ACCESS DENIED'", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
