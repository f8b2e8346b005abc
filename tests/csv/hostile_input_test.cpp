// Whatever the input, the command answers in plain lines with the real
// cause, exits 1 and leaves the record files as they were: control bytes in
// the CSV or its path, paths that are no readable regular file, an empty
// file, a full disk, a folder it may not write in, a field of 10 MB.
// Assertions are on the escaped text, so that no test prints a control byte.
#include "csv_folder.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <functional>
#include <map>

#include "records/fault_injection.h"
#include "records/record_file.h"

namespace csv::test {
namespace {

using namespace records;

// Gives the command bad CSV files, odd paths and failing disks, and checks for a short escaped
// message, the right status and unchanged files. The fixture makes the lookup files and a
// one-record roster; folder() takes their names and bytes before and after a run. One loop goes
// through a table of cases: it clears the last case's input, prepares the folder, takes the
// snapshot, runs the command, then lifts the disk fault and the folder's mode before it checks,
// since both outlast the run. Cases about file rights use a forked child that takes the id below
// for user and group, because root passes permission checks.
constexpr uid_t NOBODY = 65534;

// Bytes below 32 but line feeds, 127 and C1 (as UTF-8) in text.
bool has_control_bytes(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20
        // without this cast.
        auto c = static_cast<unsigned char>(s[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
        // UTF-8 writes U+0080 to U+009F as C2 80 to C2 9F. So C2 9B is a control character, while
        // C2 A0, a no-break space, is not.
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) return true;
    }
    return false;
}

// Starts a test with three lookup files and a roster holding record 1, closed so that the command
// has to open them itself.
class HostileInput : public CsvFolder {
protected:
    void SetUp() override {
        // Comes first because the record files below must land in the temporary folder.
        CsvFolder::SetUp();
        make_lookups();
        ROSTER().create();
        add_roster(1, "BOX CAR", "HO", "ATSF", 1);
        close_all();
    }
    void TearDown() override {
        // The fault and the folder's mode are put back before the base class clears up, so that a
        // test that stopped early leaves neither behind.
        records::testing::disarm_disk_fault();
        ::chmod(dir().c_str(), 0700);
        CsvFolder::TearDown();
    }
    // Every file of the folder and its bytes.
    std::map<std::string, std::string> folder() {
        // Keyed by file name, so two snapshots compare equal whatever order the directory is read
        // in.
        std::map<std::string, std::string> all;
        // Folders and pipes are passed over; opening the pipe of one case to read it would wait
        // for a writer.
        for (const auto& e : std::filesystem::directory_iterator("."))
            if (e.is_regular_file()) all[e.path().filename().string()] = bytes_of(e.path().string());
        return all;
    }
    // The command run by a user without root's rights over files: as nobody
    // when the tests run as root, else as the user the tests run as.
    Outcome run_unprivileged(const std::vector<std::string>& args) {
        // Without root the process can run the command as it is. As root the folder gets 0755
        // instead: another user may enter and read it but not write, so the case of the unwritable
        // folder still holds.
        if (geteuid() != 0) return run(args);
        ::chmod(dir().c_str(), 0755);
        // Carries the child's error text to the parent. Its standard output is not sent back, and
        // the Outcome returned for it has an empty out.
        int out[2];
        if (pipe(out) != 0) return {-1, "", "no pipe"};
        // A separate process is needed because giving up root cannot be undone, and the later
        // cases need it back.
        pid_t child = fork();
        if (child == 0) {
            ::close(out[0]);
            // The group goes first: after setuid the process may no longer change it. Statuses 98
            // and 99 mark a failed set-up and cannot be taken for the expected 1.
            if (setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(99);
            Outcome r = run(args);
            std::string bytes = r.err;
            if (write(out[1], bytes.data(), bytes.size()) < 0) _exit(98);
            // _exit skips the exit handlers and stream flushing that belong to the parent's test
            // run.
            _exit(r.status);
        }
        ::close(out[1]);
        std::string err;
        char buf[4096];
        // Ends when both write ends are closed, the parent's above and the child's at its exit.
        // Reading before waitpid matters: a child with more text than the pipe holds would block
        // while the parent waited for it.
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal gives -1, which matches no expected status.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", err};
    }
};

// The six columns a roster import needs. A case that adds a seventh name here also adds a field,
// or just a comma, to GOOD, so that the field counts agree and the intended problem is the one
// reported.
const std::string HEAD = "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER";
const std::string GOOD = "BOX CAR,HO,ATHEARN,BOX,ATSF,2";

TEST_F(HostileInput, EachIsRefusedInPlainLinesWithItsCauseAndTheFilesStayAsTheyWere) {
    struct Case {
        const char* what;
        // Prepares the folder for one case. It runs before the snapshot, so the input file itself
        // must also survive unchanged.
        std::function<void()> make;
        std::vector<std::string> args;
        std::string message;  // the whole of standard error, or a part when `part`
        bool part = false;
        bool unprivileged = false;
    };
    // 10 << 20 is 10,485,760 characters. The messages may quote 60 of them, followed by three
    // dots.
    const std::string ten_mb(10 << 20, 'A');
    const Case cases[] = {
        {"control bytes in a header",
         [] { write_file("in.csv", HEAD + ",\x1B]2;owned\x07\x1B[2J\n" + GOOD + ",\n"); },
         {"import", "ROSTER", "in.csv"},
         "\n  line 1, column 7 (U+001B]2;ownedU+0007U+001B[2J): unknown column \"U+001B]2;ownedU+0007U+001B[2J\"; "
         "ROSTER.DAT has the columns RECORDNUMBER, ",
         true},
        {"control bytes in a value",
         [] {
             // The literal is broken after \x9B because a hex escape takes in all the hex digits
             // that follow, and the 2 would become part of it.
             write_file("in.csv", HEAD +
                                      "\nBOX CAR,HO,A\xC2\x9B"
                                      "2J,B,ATSF,\"7\x1B[2J\x1B]0;x\x07\"\n");
         },
         {"import", "ROSTER", "in.csv"},
         "carledger-csv: nothing was imported; in.csv has 2 problems:\n"
         "  line 2, column 3 (MODMFGR): holds a control character (U+009B)\n"
         "  line 2, column 6 (MODNUMBER): \"7U+001B[2JU+001B]0;xU+0007\" is not a number\n"},
        {"control bytes in the path",
         [] {},
         {"import", "ROSTER", "in\x1B[2J.csv"},
         "carledger-csv: inU+001B[2J.csv does not exist\n"},
        {"a folder",
         [] { std::filesystem::create_directory("d.csv"); },
         {"import", "ROSTER", "d.csv"},
         "carledger-csv: d.csv is a folder\n"},
        {"a missing file", [] {}, {"import", "ROSTER", "absent.csv"}, "carledger-csv: absent.csv does not exist\n"},
        {"an unreadable file",
         [] {
             write_file("locked.csv", HEAD + "\n" + GOOD + "\n");
             ::chmod("locked.csv", 0);
         },
         {"import", "ROSTER", "locked.csv"},
         "carledger-csv: locked.csv may not be read\n",
         false,
         true},
        {"a pipe",
         [] { ::mkfifo("fifo.csv", 0644); },
         {"import", "ROSTER", "fifo.csv"},
         "carledger-csv: fifo.csv is not a regular file\n"},
        {"an empty file",
         [] { write_file("empty.csv", ""); },
         {"import", "ROSTER", "empty.csv"},
         "carledger-csv: nothing was imported; empty.csv has 1 problem:\n  line 1: no header row\n"},
        {"blank lines only",
         [] { write_file("blank.csv", "\r\n\r\n"); },
         {"import", "ROSTER", "blank.csv"},
         "carledger-csv: nothing was imported; blank.csv has 1 problem:\n  line 1: no header row\n"},
        {"a full disk",
         [] {
             write_file("in.csv", HEAD + "\n" + GOOD + "\n");
             // The count of 1 << 30 outlasts the run, so the backup and the import after it both
             // meet the full disk.
             records::testing::arm_disk_fault(
                 {.on = records::testing::FaultOn::Write, .count = 1 << 30, .disk_full = true});
         },
         {"import", "ROSTER", "in.csv"},
         // The backup set before the import finds the disk full first.
         "carledger-csv: BACKUP NOT MADE: DISK FULL\n"
         "carledger-csv: ROSTER.DAT was not written: the disk is full; nothing was imported\n"},
        {"a full disk for a new file",
         [] {
             // The roster stays away for the cases after this one too, because the loop clears
             // away CSV files but does not make record files again.
             std::filesystem::remove("ROSTER.DAT");
             write_file("in.csv", HEAD + "\n" + GOOD + "\n");
             records::testing::arm_disk_fault(
                 {.on = records::testing::FaultOn::Write, .count = 1 << 30, .disk_full = true});
         },
         {"import", "ROSTER", "in.csv"},
         "carledger-csv: BACKUP NOT MADE: DISK FULL\n"
         "carledger-csv: Cannot Create ROSTER.DAT - the disk is full; nothing was imported\n"},
        {"a disk that fails reading",
         [] {
             write_file("in.csv", HEAD + "\n" + GOOD + "\n");
             records::testing::arm_disk_fault({.on = records::testing::FaultOn::Read, .count = 1 << 30});
         },
         {"import", "ROSTER", "in.csv"},
         "the disk failed (a read error)",
         true},
        {"a folder it may not write in",
         [this] {
             // Written before the folder loses its write permission, since a user other than root
             // could not create it afterwards.
             write_file("in.csv", HEAD + "\n" + GOOD + "\n");
             ::chmod(dir().c_str(), 0555);
         },
         {"import", "ROSTER", "in.csv"},
         "carledger-csv: Cannot Open RRCAT.DAT - may not write in this folder\n",
         false,
         true},
        {"a field of 10 MB",
         [&] { write_file("in.csv", HEAD + "\nBOX CAR,HO," + ten_mb + ",B,ATSF,1\n"); },
         {"import", "ROSTER", "in.csv"},
         "carledger-csv: nothing was imported; in.csv has 1 problem:\n"
         "  line 2, column 3 (MODMFGR): \"" +
             std::string(60, 'A') + "...\" is longer than 20 characters\n"},
        {"a header name of 10 MB",
         [&] { write_file("in.csv", HEAD + "," + ten_mb + "\n" + GOOD + ",\n"); },
         {"import", "ROSTER", "in.csv"},
         "\n  line 1, column 7 (" + std::string(60, 'A') + "...): unknown column \"" + std::string(60, 'A') + "...\"; ",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all rather than remove, so that a directory named like a CSV file would go even
        // with something in it.
        for (const auto& e : std::filesystem::directory_iterator("."))
            if (e.path().extension() == ".csv") std::filesystem::remove_all(e.path());
        close_all();
        ::chmod(dir().c_str(), 0700);
        c.make();
        const auto before = folder();
        Outcome r = c.unprivileged ? run_unprivileged(c.args) : run(c.args);
        // Lifted before the checks, so that the second snapshot is taken under normal conditions.
        records::testing::disarm_disk_fault();
        ::chmod(dir().c_str(), 0700);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(has_control_bytes(r.err)) << ::testing::PrintToString(r.err);
        // Holds the message short even for the inputs of 10 MB.
        EXPECT_LT(r.err.size(), 1000u);
        if (c.part)
            EXPECT_NE(r.err.find(c.message), std::string::npos) << ::testing::PrintToString(r.err);
        else
            EXPECT_EQ(r.err, c.message);
        EXPECT_TRUE(folder() == before);
        EXPECT_FALSE(std::filesystem::exists("ROSTER.DAT-wal"));
    }
}

TEST_F(HostileInput, AnExportOntoAFullDiskSaysSo) {
    // On Linux this device opens normally and fails writes with "no space left". Systems without
    // it skip the test.
    std::ofstream full("/dev/full", std::ios::binary);
    if (!full) GTEST_SKIP() << "no /dev/full";
    std::ostringstream err;
    // Calls the command directly, since the fixture's run() collects output in a string. So short
    // a CSV may sit in the stream's buffer, and then the failure shows at a flush and not at a
    // write.
    EXPECT_EQ(csv::run({"export"}, full, err), 1);
    EXPECT_EQ(err.str(), "carledger-csv: the CSV could not be written: the disk is full\n");
}

TEST_F(HostileInput, ControlBytesOnTheCommandLineAreShownEscaped) {
    Outcome r = run({"export", "\x1B[2J"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "carledger-csv: no record file is called U+001B[2J");
    // A lone 0x9B is not valid UTF-8 and has no code point to show, so it appears as U+FFFD, while
    // the escape byte above keeps its own number.
    r =
        run({"--\x9B"
             "2J"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "carledger-csv: unknown option --U+FFFD2J");
}

}  // namespace
}  // namespace csv::test
