// carledger-csv on a full roster (99,999 records, every record number) against the same work done
// without it, in the same run:
//   export: our export (in the process, and as the command) beside the
//           sqlite3 command-line shell writing the same rows with -csv;
//   import: our import of the exported CSV (parse, check every value as
//           the forms do, give record numbers, add through the record
//           service in one transaction) beside a raw SQLite bulk insert of
//           the same rows, keys and notes into the same empty file, with
//           the same journal and sync settings, in one transaction;
//   update: our import --update of the export with 1,000 rows changed
//           (every 100th record: its railroad, cost and location, so that
//           keys change too) into the full roster, beside a raw SQLite
//           update of the same 1,000 rows, with their key columns and
//           notes as our update leaves them, by position, in one
//           transaction;
//   peak memory of the command (its own process) importing all 99,999
//           rows into an empty roster, and updating the full roster.
// Prints the medians of the repetitions and the ratios.
//
// The roster is made once and kept in /tmp/carledger-bench-csv; every run
// works on copies. Every import runs with the backup sets off
// (CARLEDGER_BACKUPS=0): the set an import makes first is measured by
// bench_startup beside sqlite3's own backup. Usage: bench_csv [--records=N]
// [benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/bulk_load.h"
#include "csv/command.h"
#include "csv/csv_reader.h"
#include "csv/csv_writer.h"
#include "csv/export_file.h"
#include "csv/import_file.h"
#include "records/layout.h"
#include "records/record_file.h"

namespace fs = std::filesystem;
using namespace records;

namespace {

const fs::path cache_dir = "/tmp/carledger-bench-csv";
int records_count = 99999;  // record numbers run from 1 to 99999: the fullest roster
fs::path work, lookups_dir, csv_path, update_csv, command;
const std::string own = std::to_string(getpid());  // folders of this run's own

const char* const CATEGORIES[] = {"BOX CAR",          "TANK CAR",          "HOPPER", "FLAT CAR", "GONDOLA", "CABOOSE",
                                  "STEAM LOCOMOTIVE", "DIESEL LOCOMOTIVE", "REEFER", "STOCK CAR"};
const char* const SCALES_[] = {"HO", "N", "O", "S", "G"};
const char* const ROADS[] = {"ATSF", "UP", "SP", "GN", "NP", "PRR", "NYC", "B&O", "CB&Q", "MILW"};

class NullBuf : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void fill(int i) {
    ROS.RECORDNUMBER.units = i;
    ROS.CATEGORY = CATEGORIES[i % 10];
    ROS.MODSCALE = SCALES_[i % 5];
    ROS.MODROAD = ROADS[i % 10];
    ROS.MODNUMBER.units = 1000 + i;
    ROS.MODMFGR = "ATHEARN";
    ROS.MODMODEL = "40' BOX, \"BLUE BOX\"";
    ROS.MODMATERIAL = "PLASTIC";
    ROS.MODPAINT = "MINERAL RED";
    ROS.COST.units = 1495 + i % 1000;
    ROS.LOCATION = "SHELF " + std::to_string(i % 40);
    ROS.CURRENTVALUE.units = 2500 + i % 5000;
    ROS.PROMFGR = "PULLMAN-STANDARD";
    ROS.PROMODEL = "PS-1";
    ROS.PROROAD = ROADS[(i + 3) % 10];
    ROS.PRONUMBER.units = 30000 + i;
    std::string notes(180, ' ');
    if (i % 2) {
        notes.replace(0, 27, "Weathered, Kadee couplers.");
        notes.replace(60, 20, "Bought at the swap m");
    }
    ROS.NOTES = notes;
}

void make_lookups() {
    RRCAT().create();
    for (const char* c : CATEGORIES) {
        CAT.CATEGORY = c;
        RRCAT().add();
    }
    SCALES().create();
    for (const char* s : SCALES_) {
        SCA.SCALE = s;
        SCALES().add();
    }
    ROADNAME().create();
    for (const char* r : ROADS) {
        ROA.ROADNAMES = r;
        ROA.RPTMARK = r;
        ROADNAME().add();
    }
    close_all();
}

// A fresh folder with the lookup files and an empty roster.
void fresh_folder(const fs::path& dir) {
    fs::current_path(cache_dir);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : {"RRCAT.DAT", "SCALES.DAT", "ROADNAME.DAT"}) fs::copy_file(lookups_dir / f, dir / f);
    fs::current_path(dir);
    ROSTER().create();
    close_all();
}

// The roster's rows as SQLite read them back, for the raw insert.
struct Rows {
    std::vector<std::vector<sqlite3_value*>> records, notes;
    ~Rows() {
        for (auto* set : {&records, &notes})
            for (auto& row : *set)
                for (sqlite3_value* v : row) sqlite3_value_free(v);
    }
};
Rows rows;
Rows changed;  // the 1,000 rows as our update leaves them

constexpr int CHANGE_EVERY = 100;

void load_rows(sqlite3* db, const char* select, std::vector<std::vector<sqlite3_value*>>& into) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, select, -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::vector<sqlite3_value*> row;
        for (int c = 0; c < sqlite3_column_count(s); ++c) row.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
        into.push_back(std::move(row));
    }
    sqlite3_finalize(s);
}

// A copy of the full roster in a fresh folder of this run's own.
void full_roster_folder(const fs::path& dir) {
    fresh_folder(dir);
    fs::copy_file(cache_dir / ("roster-" + std::to_string(records_count) + ".DAT"), "ROSTER.DAT",
                  fs::copy_options::overwrite_existing);
}

// update.csv: the export with every 100th record changed as a spreadsheet
// would save it; and the changed rows as our update writes them, for the
// raw update.
bool prepare_update() {
    std::string text;
    {
        FILE* f = std::fopen(csv_path.c_str(), "rb");
        char buf[1 << 16];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    std::ostringstream out;
    {
        csv::CsvWriter writer(out);
        std::size_t road = 0, cost = 0, location = 0;
        int row = 0;
        csv::CsvReader reader([&](csv::CsvRow& r) {
            if (row == 0) {
                for (std::size_t i = 0; i < r.fields.size(); ++i) {
                    if (r.fields[i] == "MODROAD") road = i;
                    if (r.fields[i] == "COST") cost = i;
                    if (r.fields[i] == "LOCATION") location = i;
                }
            } else if ((row - 1) % CHANGE_EVERY == 0) {
                r.fields[road] = ROADS[(row + 1) % 10];
                r.fields[cost] = "$1,234.50";
                r.fields[location] = "SHELF 99";
            }
            ++row;
            for (const std::string& f : r.fields) writer.field(f);
            writer.end_row();
        });
        if (!reader.feed(text) || !reader.finish()) return false;
    }
    update_csv = cache_dir / ("update-" + own + ".csv");
    FILE* f = std::fopen(update_csv.c_str(), "wb");
    std::fwrite(out.str().data(), 1, out.str().size(), f);
    std::fclose(f);

    full_roster_folder(cache_dir / ("prepare-" + own));
    std::ostringstream told, err;
    csv::ImportOptions update;
    update.update = true;
    if (csv::import_file(File::ROSTER, update_csv.string(), update, told, err) != 0) {
        std::fprintf(stderr, "%s", err.str().c_str());
        return false;
    }
    std::fprintf(stderr, "update.csv: %s", told.str().c_str());
    sqlite3* db = nullptr;
    sqlite3_open_v2("ROSTER.DAT", &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string which =
        "(SELECT position FROM records WHERE (RECORDNUMBER - 1) % " + std::to_string(CHANGE_EVERY) + " = 0)";
    load_rows(db, ("SELECT * FROM records WHERE position IN " + which + " ORDER BY position").c_str(), changed.records);
    load_rows(db, ("SELECT * FROM notes WHERE position IN " + which + " ORDER BY position").c_str(), changed.notes);
    sqlite3_close(db);
    fs::current_path(cache_dir);
    fs::remove_all(cache_dir / ("prepare-" + own));
    return changed.records.size() == static_cast<std::size_t>((records_count + CHANGE_EVERY - 1) / CHANGE_EVERY);
}

bool prepare() {
    fs::create_directories(cache_dir);
    lookups_dir = cache_dir / "lookups";
    if (!fs::exists(lookups_dir / "ROADNAME.DAT")) {
        fs::remove_all(lookups_dir);
        fs::create_directories(lookups_dir);
        fs::current_path(lookups_dir);
        make_lookups();
    }
    work = cache_dir / "work";
    fs::current_path(cache_dir);
    fs::remove_all(work);
    fs::create_directories(work);
    for (const char* f : {"RRCAT.DAT", "SCALES.DAT", "ROADNAME.DAT"}) fs::copy_file(lookups_dir / f, work / f);
    fs::current_path(work);
    if (!bench::make_cached(File::ROSTER, records_count, fill, cache_dir,
                            "roster-" + std::to_string(records_count) + ".DAT"))
        return false;
    csv_path = cache_dir / "roster.csv";
    {
        std::ostringstream out, err;
        if (csv::export_file(File::ROSTER, out, err) != 0) {
            std::fprintf(stderr, "%s", err.str().c_str());
            return false;
        }
        FILE* f = std::fopen(csv_path.c_str(), "wb");
        std::fwrite(out.str().data(), 1, out.str().size(), f);
        std::fclose(f);
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2("ROSTER.DAT", &db, SQLITE_OPEN_READONLY, nullptr);
    load_rows(db, "SELECT * FROM records ORDER BY position", rows.records);
    load_rows(db, "SELECT * FROM notes ORDER BY position", rows.notes);
    sqlite3_close(db);
    std::fprintf(stderr, "%zu records, %zu notes, CSV of %ju bytes\n", rows.records.size(), rows.notes.size(),
                 static_cast<std::uintmax_t>(fs::file_size(csv_path)));
    return prepare_update();
}

void run_shell(benchmark::State& st, const std::string& cmd) {
    if (std::system(cmd.c_str()) != 0) st.SkipWithError(("failed: " + cmd).c_str());
}

void export_in_process(benchmark::State& st) {
    fs::current_path(work);
    NullBuf nb;
    std::ostream out(&nb);
    std::ostringstream err;
    for (auto _ : st)
        if (csv::export_file(File::ROSTER, out, err) != 0) st.SkipWithError(err.str().c_str());
}

void export_command(benchmark::State& st) {
    fs::current_path(work);
    for (auto _ : st) run_shell(st, command.string() + " export > /dev/null");
}

void sqlite3_cli_export(benchmark::State& st) {
    fs::current_path(work);
    std::string cols;
    for (const FieldDef& f : file_def(File::ROSTER).fields) cols += "r." + std::string(f.name) + ", ";
    std::string cmd = "sqlite3 -csv -header ROSTER.DAT \"SELECT " + cols +
                      "n.NOTES FROM records AS r LEFT JOIN notes AS n ON n.position = r.position "
                      "ORDER BY r.key_AUTONUMBER\" > /dev/null";
    for (auto _ : st) run_shell(st, cmd);
}

void import_in_process(benchmark::State& st) {
    NullBuf nb;
    std::ostream out(&nb);
    for (auto _ : st) {
        st.PauseTiming();
        fresh_folder(cache_dir / "import");
        std::ostringstream err;
        st.ResumeTiming();
        if (csv::import_file(File::ROSTER, csv_path.string(), {}, out, err) != 0)
            st.SkipWithError(err.str().substr(0, 300).c_str());
    }
}

void raw_bulk_insert(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        fresh_folder(cache_dir / "raw");
        st.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open("ROSTER.DAT", &db);
        sqlite3_exec(db,
                     "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                     "BEGIN IMMEDIATE",
                     nullptr, nullptr, nullptr);
        for (auto [table, set] : {std::pair{"records", &rows.records}, std::pair{"notes", &rows.notes}}) {
            std::string params = "?";
            for (std::size_t c = 1; c < set->front().size(); ++c) params += ", ?";
            sqlite3_stmt* ins = nullptr;
            sqlite3_prepare_v2(db, ("INSERT INTO " + std::string(table) + " VALUES (" + params + ")").c_str(), -1, &ins,
                               nullptr);
            for (const auto& row : *set) {
                for (std::size_t c = 0; c < row.size(); ++c) sqlite3_bind_value(ins, static_cast<int>(c) + 1, row[c]);
                if (sqlite3_step(ins) != SQLITE_DONE) st.SkipWithError(sqlite3_errmsg(db));
                sqlite3_reset(ins);
            }
            sqlite3_finalize(ins);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) st.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
    }
}

void update_in_process(benchmark::State& st) {
    NullBuf nb;
    std::ostream out(&nb);
    csv::ImportOptions update;
    update.update = true;
    for (auto _ : st) {
        st.PauseTiming();
        full_roster_folder(cache_dir / ("update-" + own));
        std::ostringstream err;
        st.ResumeTiming();
        if (csv::import_file(File::ROSTER, update_csv.string(), update, out, err) != 0)
            st.SkipWithError(err.str().substr(0, 300).c_str());
    }
}

void raw_update(benchmark::State& st) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((cache_dir / ("roster-" + std::to_string(records_count) + ".DAT")).c_str(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> names;
    sqlite3_stmt* cols = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM records LIMIT 0", -1, &cols, nullptr);
    for (int c = 0; c < sqlite3_column_count(cols); ++c) names.emplace_back(sqlite3_column_name(cols, c));
    sqlite3_finalize(cols);
    sqlite3_close(db);
    std::string sets;
    for (std::size_t c = 1; c < names.size(); ++c)
        sets += (c > 1 ? ", " : "") + names[c] + " = ?" + std::to_string(c + 1);
    const std::string update = "UPDATE records SET " + sets + " WHERE position = ?1";
    for (auto _ : st) {
        st.PauseTiming();
        full_roster_folder(cache_dir / ("raw-update-" + own));
        st.ResumeTiming();
        sqlite3_open("ROSTER.DAT", &db);
        // The program's own connections write with the other tools' triggers off.
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_exec(db,
                     "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                     "BEGIN IMMEDIATE",
                     nullptr, nullptr, nullptr);
        for (auto [sql, set] : {std::pair{update.c_str(), &changed.records},
                                std::pair{"INSERT OR REPLACE INTO notes VALUES (?1, ?2)", &changed.notes}}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            for (const auto& row : *set) {
                for (std::size_t c = 0; c < row.size(); ++c) sqlite3_bind_value(s, static_cast<int>(c) + 1, row[c]);
                if (sqlite3_step(s) != SQLITE_DONE) st.SkipWithError(sqlite3_errmsg(db));
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) st.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
    }
}

// The peak memory of the command is measured in a process of its own,
// started by a helper forked at the start, while this process is still
// small: a process's peak counts the memory of the one it was forked from.
struct Spawner {
    int requests = -1, answers = -1;
};
Spawner spawner;

// The helper: reads a folder and the arguments, each ended by '\0' and the
// request by an empty one; runs the command there; answers its peak in KB
// (0 when it failed).
[[noreturn]] void serve(int requests, int answers) {
    FILE* in = fdopen(requests, "r");
    for (;;) {
        std::vector<std::string> words;
        std::string word;
        int c;
        while ((c = std::fgetc(in)) != EOF) {
            if (c != 0) {
                word += static_cast<char>(c);
            } else if (word.empty()) {
                break;
            } else {
                words.push_back(word);
                word.clear();
            }
        }
        if (c == EOF || words.size() < 2) _exit(0);
        pid_t child = fork();
        if (child == 0) {
            std::vector<char*> argv;
            for (std::size_t i = 1; i < words.size(); ++i) argv.push_back(words[i].data());
            argv.push_back(nullptr);
            if (chdir(words[0].c_str()) != 0 || !std::freopen("/dev/null", "w", stdout)) _exit(127);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        wait4(child, &status, 0, &usage);
        long kb = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : 0;
        if (write(answers, &kb, sizeof kb) != sizeof kb) _exit(1);
    }
}

void start_spawner() {
    int requests[2], answers[2];
    if (pipe(requests) != 0 || pipe(answers) != 0) return;
    std::fflush(nullptr);
    if (fork() == 0) {
        ::close(requests[1]);
        ::close(answers[0]);
        serve(requests[0], answers[1]);
    }
    ::close(requests[0]);
    ::close(answers[1]);
    spawner = {requests[1], answers[0]};
}

// The command's peak memory in MB in the folder dir; 0 when it failed.
double command_peak_mb(const fs::path& dir, const std::vector<std::string>& args) {
    std::string request = dir.string() + '\0' + command.string() + '\0';
    for (const std::string& a : args) request += a + '\0';
    request += '\0';
    long kb = 0;
    if (write(spawner.requests, request.data(), request.size()) != static_cast<ssize_t>(request.size()) ||
        read(spawner.answers, &kb, sizeof kb) != sizeof kb)
        return 0;
    return static_cast<double>(kb) / 1024.0;
}

struct Collector : benchmark::ConsoleReporter {
    std::map<std::string, double> median_ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median_ms[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("CARLEDGER_BACKUPS", "0", 1);
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--records=", 0) == 0)
            records_count = std::stoi(a.substr(10));
        else
            args.push_back(argv[i]);
    }
    command = fs::canonical("/proc/self/exe").parent_path().parent_path() / "carledger-csv";
    start_spawner();
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (!fs::exists(command)) {
        std::fprintf(stderr, "build carledger-csv first: %s\n", command.c_str());
        return 1;
    }
    if (!prepare()) return 1;

    struct Entry {
        const char* name;
        void (*fn)(benchmark::State&);
    };
    // clang-format off
    const Entry entries[] = {
        {"export", export_in_process},         {"export command", export_command},
        {"sqlite3 -csv", sqlite3_cli_export},  {"import", import_in_process},
        {"raw bulk insert", raw_bulk_insert},  {"import --update", update_in_process},
        {"raw update", raw_update},
    };
    // clang-format on
    for (const Entry& e : entries)
        benchmark::RegisterBenchmark(e.name, e.fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5)
            ->UseRealTime();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    auto& m = collector.median_ms;
    std::printf("\n%d roster records, medians of 5 runs\n", records_count);
    std::printf("%-34s %10s %10s %7s %7s\n", "", "ours", "baseline", "ratio", "target");
    auto line = [&](const char* what, const char* ours, const char* base, double target) {
        if (!m.count(ours) || !m.count(base)) return;
        std::printf("%-34s %8.0f ms %8.0f ms %6.2fx %6.1fx\n", what, m[ours], m[base], m[ours] / m[base], target);
    };
    line("export (in process) / sqlite3 -csv", "export", "sqlite3 -csv", 2.0);
    line("export command / sqlite3 -csv", "export command", "sqlite3 -csv", 2.0);
    line("import / raw bulk insert", "import", "raw bulk insert", 3.0);
    line("import --update / raw update", "import --update", "raw update", 3.0);

    fresh_folder(cache_dir / ("peak-" + own));
    double import_mb = command_peak_mb(cache_dir / ("peak-" + own), {"import", "ROSTER", csv_path.string()});
    full_roster_folder(cache_dir / ("peak-" + own));
    double update_mb =
        command_peak_mb(cache_dir / ("peak-" + own), {"import", "ROSTER", update_csv.string(), "--update"});
    std::printf("%-34s %8.1f MB %21s %6.1f MB\n", "peak memory, import", import_mb, "", 64.0);
    std::printf("%-34s %8.1f MB %21s %6.1f MB\n", "peak memory, import --update", update_mb, "", 64.0);
    ::close(spawner.requests);
    for (const char* dir : {"peak-", "update-", "raw-update-"}) fs::remove_all(cache_dir / (dir + own));
    fs::remove(update_csv);
    benchmark::Shutdown();
    return 0;
}
