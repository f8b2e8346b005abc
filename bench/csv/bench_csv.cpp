// carledger-csv on a full roster (99,999 records, every record number) against the same work done
// without it, in the same run:
//   export: our export (in the process, and as the command) beside the
//           sqlite3 command-line shell writing the same rows with -csv;
//   import: our import of the exported CSV (parse, check every value as
//           the forms do, give record numbers, add through the record
//           service in one transaction) beside a raw SQLite bulk insert of
//           the same rows, keys and notes into the same empty file, with
//           the same journal and sync settings, in one transaction.
// Prints the medians of the repetitions and the ratios.
//
// The roster is made once and kept in /tmp/carledger-bench-csv; every run
// works on copies. Usage: bench_csv [--records=N] [benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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
#include "csv/export_file.h"
#include "csv/import_file.h"
#include "records/layout.h"
#include "records/record_file.h"

namespace fs = std::filesystem;
using namespace records;

namespace {

const fs::path cache_dir = "/tmp/carledger-bench-csv";
int records_count = 99999;  // record numbers run from 1 to 99999: the fullest roster
fs::path work, lookups_dir, csv_path, command;

const char* const CATEGORIES[] = {"BOX CAR", "TANK CAR", "HOPPER", "FLAT CAR", "GONDOLA", "CABOOSE",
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
    return true;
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
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                         "BEGIN IMMEDIATE",
                     nullptr, nullptr, nullptr);
        for (auto [table, set] : {std::pair{"records", &rows.records}, std::pair{"notes", &rows.notes}}) {
            std::string params = "?";
            for (std::size_t c = 1; c < set->front().size(); ++c) params += ", ?";
            sqlite3_stmt* ins = nullptr;
            sqlite3_prepare_v2(db, ("INSERT INTO " + std::string(table) + " VALUES (" + params + ")").c_str(), -1,
                               &ins, nullptr);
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
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--records=", 0) == 0) records_count = std::stoi(a.substr(10));
        else args.push_back(argv[i]);
    }
    command = fs::canonical("/proc/self/exe").parent_path().parent_path() / "carledger-csv";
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
    const Entry entries[] = {
        {"export", export_in_process},         {"export command", export_command},
        {"sqlite3 -csv", sqlite3_cli_export},  {"import", import_in_process},
        {"raw bulk insert", raw_bulk_insert},
    };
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
    benchmark::Shutdown();
    return 0;
}
