// A small corpus of damaged and foreign files, made here from one roster:
// bit flips, truncations, foreign layouts, logs of other files put beside
// it, position copy edits and changed key bytes. Each goes through start-up
// (open, and build the keys when they are missing or damaged) and a browse
// of every key both ways, again after a damaged key was met. Nothing may
// hang or crash, a foreign file or log is never changed, and a file that
// opens in the end has every key sound.
#include <functional>
#include <map>
#include <random>

#include "record_folder.h"

namespace records::test {
namespace {

constexpr int RECORDS = 40;
constexpr int STEP_LIMIT = 4 * RECORDS;  // far more steps than any order has

const Key ROSTER_KEYS[] = {ROS_AUTONUMBER,  ROS_PROCATTYPE, ROS_MODCATTYPE, ROS_PROROADNAME,
                           ROS_MODROADNAME, ROS_SCALE,      ROS_MODELINFO,  ROS_STANDARD};

struct Damage {
    std::string what;
    std::function<void()> make;
    bool ours = true;        // a file of the program (else it must stay as it was)
    bool keys_only = false;  // only keys damaged: every record must be kept
};

class DamagedFiles : public RecordFolder {
protected:
    static void run(const std::vector<Damage>& corpus);
    static std::vector<Damage> bit_flips(int first);

    static const std::string& roster() {
        static std::string made;
        if (!made.empty()) return made;
        const char* cats[] = {"BOX CAR", "TANK CAR", "Caboose"};
        const char* roads[] = {"ATSF", "UP", "SP", "BN"};
        create(ROSTER());
        for (int i = 1; i <= RECORDS; ++i) {
            ROSTER().clear();
            ROS.RECORDNUMBER.units = i;
            ROS.CATEGORY = cats[i % 3];
            ROS.MODROAD = roads[i % 4];
            ROS.PROROAD = roads[(i / 4) % 4];
            ROS.MODSCALE = i % 2 ? "HO" : "N";
            ROS.MODMFGR = "MAKER " + std::to_string(i % 5);
            ROS.MODNUMBER.units = 100 - i;
            if (i % 3 == 0) ROS.NOTES = "notes of " + std::to_string(i);
            ROSTER().add();
        }
        close_all();
        made = bytes_of("ROSTER.DAT");
        return made;
    }

    // Reads every key both ways; false when a walk met a damaged key. A
    // walk that does not end within the limit fails the test.
    static bool browse(int& records_read) {
        bool sound = true;
        records_read = 0;
        for (Key key : ROSTER_KEYS) {
            for (bool forward : {true, false}) {
                ROSTER().set(key);
                int steps = 0;
                while (!(forward ? ROSTER().eof() : ROSTER().bof())) {
                    if (++steps > STEP_LIMIT) {
                        ADD_FAILURE() << "a walk did not end";
                        return false;
                    }
                    forward ? ROSTER().next() : ROSTER().previous();
                    if (error_code() == INVALID_KEY_FILE) sound = false;
                    if (error_code() != 0) break;
                }
                if (key == ROS_AUTONUMBER && forward) records_read = steps;
            }
        }
        return sound;
    }

    // Start-up as the program does it, then a browse; again while a browse
    // meets a damaged key. The final opening's error code.
    static int start_and_browse(int& records_read) {
        int code = 0;
        for (int round = 0; round < 3; ++round) {
            ROSTER().open();
            code = error_code();
            if (code == INVALID_KEY_FILE || code == KEY_FILE_MUST_BE_REBUILT) {
                ROSTER().build_keys();
                code = error_code();
            }
            if (code != 0) break;
            const bool sound = browse(records_read);
            close_all();
            if (sound) break;
            code = 38;
        }
        close_all();
        return code;
    }
};

// Runs every file of a corpus through start-up and browsing and checks the
// outcome.
void DamagedFiles::run(const std::vector<Damage>& corpus) {
    std::map<int, int> outcomes;  // final error code -> files
    int found_by_check = 0;
    for (const Damage& d : corpus) {
        SCOPED_TRACE(d.what);
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e.path());
        d.make();
        const std::string before = bytes_of("ROSTER.DAT");
        const bool had_log = std::filesystem::exists("ROSTER.DAT-wal");
        const std::string log_before = bytes_of("ROSTER.DAT-wal");
        int records_read = 0;
        const int code = start_and_browse(records_read);
        ++outcomes[code];
        if (!d.ours) {
            EXPECT_NE(code, 0);
            EXPECT_EQ(bytes_of("ROSTER.DAT"), before);
            EXPECT_EQ(std::filesystem::exists("ROSTER.DAT-wal"), had_log);
            EXPECT_EQ(bytes_of("ROSTER.DAT-wal"), log_before);
            continue;
        }
        EXPECT_NE(code, 38) << "a damaged key was left";
        if (d.keys_only) {
            EXPECT_EQ(code, 0) << error_text();
        }
        if (code != 0) continue;
        // Damage that no read met is found by the whole check that a start
        // runs after an unclean end or a damaged key met; the build mends it.
        sql("ROSTER.DAT", "UPDATE state SET value = 1");
        ROSTER().open();
        if (error_code() == INVALID_KEY_FILE) {
            ++found_by_check;
            ROSTER().build_keys();
        }
        EXPECT_EQ(error_code(), 0) << error_text();
        close_all();
        // Every key sound: the whole check finds nothing, and the keys reach
        // every record.
        sql("ROSTER.DAT", "UPDATE state SET value = 1");
        ROSTER().open();
        EXPECT_EQ(error_code(), 0) << error_text();
        int read_now = 0;
        EXPECT_TRUE(browse(read_now));
        if (d.keys_only) {
            EXPECT_EQ(read_now, RECORDS);
        }
        records_read = read_now;
        close_all();
        const int stored = std::stoi(query("ROSTER.DAT", "SELECT count(*) FROM records NOT INDEXED")[0]);
        EXPECT_EQ(records_read, stored);
    }
    std::string summary;
    for (const auto& [code, files] : outcomes) summary += std::to_string(code) + ":" + std::to_string(files) + " ";
    RecordProperty("outcomes", summary);
    std::printf("%zu files, final codes (code:files): %s; damage only the whole check found: %d\n", corpus.size(),
                summary.c_str(), found_by_check);
}

// The roster with 1 to 4 bits flipped at random places (the first three in
// the header).
std::vector<Damage> DamagedFiles::bit_flips(int first) {
    const std::string& good = roster();
    const std::size_t size = good.size();
    std::mt19937 random(20261220 + static_cast<unsigned>(first));
    std::vector<Damage> corpus;
    for (int i = first; i < first + 15; ++i) {
        std::vector<std::size_t> flips;
        const int count = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < count; ++f) flips.push_back(i < first + 3 ? random() % 100 : 100 + random() % (size - 100));
        std::uint32_t bits = static_cast<std::uint32_t>(random());
        corpus.push_back({"bit flips " + std::to_string(i), [&good, flips, bits] {
                              std::string b = good;
                              for (std::size_t n = 0; n < flips.size(); ++n)
                                  b[flips[n]] = static_cast<char>(b[flips[n]] ^ (1 << ((bits >> (3 * n)) & 7)));
                              write_file("ROSTER.DAT", b);
                          }});
    }
    return corpus;
}

TEST_F(DamagedFiles, BitFlips) { run(bit_flips(0)); }
TEST_F(DamagedFiles, MoreBitFlips) { run(bit_flips(15)); }

TEST_F(DamagedFiles, Truncations) {
    const std::string& good = roster();
    const std::size_t size = good.size();
    const std::size_t page = 4096;
    std::vector<Damage> corpus;
    for (std::size_t cut : {std::size_t{100}, page, page + 1, size / 3, size / 2, size - page, size - 1}) {
        corpus.push_back(
            {"truncated to " + std::to_string(cut), [&good, cut] { write_file("ROSTER.DAT", good.substr(0, cut)); }});
    }
    run(corpus);
}

TEST_F(DamagedFiles, ForeignFilesAreRefusedAndLeftAsTheyWere) {
    const std::string& good = roster();
    std::vector<Damage> corpus;
    corpus.push_back({"a text file", [] { write_file("ROSTER.DAT", "a list of cars\n"); }, false});
    corpus.push_back({"an empty file", [] { write_file("ROSTER.DAT", ""); }, false});
    corpus.push_back({"another program's database", [] { sql("ROSTER.DAT", "CREATE TABLE records (x)"); }, false});
    corpus.push_back({"another application id",
                      [&good] {
                          write_file("ROSTER.DAT", good);
                          sql("ROSTER.DAT", "PRAGMA application_id = 1");
                      },
                      false});
    corpus.push_back({"a later layout",
                      [&good] {
                          write_file("ROSTER.DAT", good);
                          sql("ROSTER.DAT", "PRAGMA user_version = 9");
                      },
                      false});
    corpus.push_back({"another record layout",
                      [&good] {
                          write_file("ROSTER.DAT", good);
                          sql("ROSTER.DAT", "UPDATE layout SET width = 9 WHERE name = 'MODROAD'");
                      },
                      false});
    // A log written for another file, put beside the roster.
    for (File other : {File::RRCAT, File::SCALES}) {
        corpus.push_back({"a log of " + file(other).name() + " beside it",
                          [&good, other] {
                              create(file(other));
                              for (const char* value : {"BOX CAR", "HO", "TANK CAR"}) {
                                  file(other).clear();
                                  if (other == File::RRCAT)
                                      CAT.CATEGORY = value;
                                  else
                                      SCA.SCALE = std::string(value).substr(0, 4);
                                  file(other).add();
                              }
                              close_all();
                              const std::string other_name = file(other).name();
                              const std::string log = log_of_a_copy(
                                  other_name, other == File::RRCAT ? "INSERT INTO records (CATEGORY) VALUES ('HOPPER')"
                                                                   : "INSERT INTO records (SCALE) VALUES ('O')");
                              std::filesystem::remove(other_name);
                              write_file("ROSTER.DAT", good);
                              write_file("ROSTER.DAT-wal", log);
                          },
                          false});
    }
    run(corpus);
}

TEST_F(DamagedFiles, KeysChangedBehindTheFilesBack) {
    const std::string& good = roster();
    std::vector<Damage> corpus;
    const char* raw_edits[] = {
        "UPDATE records SET position_copy = 5 WHERE position = 1",
        "UPDATE records SET position_copy = position + 1",
        "UPDATE records SET position_copy = NULL WHERE position = 7",
        "UPDATE records SET key_STANDARD = x'00' WHERE position = 3",
        "UPDATE records SET key_MODCATTYPE = key_MODROADNAME WHERE position % 5 = 0",
        "UPDATE records SET key_AUTONUMBER = x'FFFFFF' WHERE position = 40",
        "UPDATE records SET MODROAD = 'ZZ' WHERE position = 12",
    };
    for (const char* edit : raw_edits) {
        corpus.push_back({std::string("triggers off: ") + edit,
                          [&good, edit] {
                              write_file("ROSTER.DAT", good);
                              sql_without_triggers("ROSTER.DAT", edit);
                          },
                          true, true});
    }
    corpus.push_back({"position copy edited with the triggers on",
                      [&good] {
                          write_file("ROSTER.DAT", good);
                          sql("ROSTER.DAT", "UPDATE records SET position_copy = 5 WHERE position = 1");
                      },
                      true, true});
    for (const char* index : {"MODCATTYPE", "STANDARD", "AUTONUMBER"}) {
        corpus.push_back({std::string("key bytes changed in the index ") + index,
                          [&good, index] {
                              write_file("ROSTER.DAT", good);
                              const int root =
                                  std::stoi(query("ROSTER.DAT", std::string("SELECT rootpage FROM "
                                                                            "sqlite_schema WHERE name = '") +
                                                                    index + "'")[0]);
                              std::string b = bytes_of("ROSTER.DAT");
                              // The last bytes of the index's first page hold
                              // its first cells: change every fourth byte.
                              const std::size_t end = static_cast<std::size_t>(root) * 4096;
                              for (std::size_t at = end - 200; at < end; at += 4)
                                  b[at] = static_cast<char>(b[at] ^ 0x20);
                              write_file("ROSTER.DAT", b);
                          },
                          true, true});
    }

    run(corpus);
}

}  // namespace
}  // namespace records::test
