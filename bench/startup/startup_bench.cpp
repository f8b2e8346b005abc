// Start-up to the main menu beside opening the four databases with raw
// SQLite, with a roster of 1,000 and of 1,000,000 records: the program opens
// and checks the four record files, draws the main menu and waits for the
// first key. Prints each start-up's ratio to raw SQLite and the growth from
// 1,000 to 1,000,000 records (start-up does no work that grows with the
// roster). Beside them, the start that checks every key (after an unclean
// end or a damaged key met) and the start after another tool changed a
// hundred records.
//
// The rosters are made once in /tmp/carledger-bench-startup.
// Usage: bench_startup [benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "app/startup.h"
#include "bench/bulk_load.h"
#include "harness/harness.h"
#include "records/record_file.h"
#include "screen/screen.h"

namespace fs = std::filesystem;

namespace {

const fs::path cache_dir = "/tmp/carledger-bench-startup";
const char* const FILES[] = {"RRCAT.DAT", "ROSTER.DAT", "SCALES.DAT", "ROADNAME.DAT"};

void fill_roster(int i) {
    using records::ROS;
    static const char* roads[] = {"ATSF", "UP", "BN", "SP", "CNW", "NYC", "PRR"};
    static const char* cats[] = {"BOX CAR", "CABOOSE", "TANK CAR", "HOPPER", "FLAT CAR"};
    ROS.RECORDNUMBER.units = i;  // unique; past five digits in the large roster, which the key still orders
    ROS.MODROAD = roads[i % 7];
    ROS.CATEGORY = cats[i % 5];
    ROS.MODSCALE = i % 3 ? "HO" : "N";
    ROS.MODMFGR = "MAKER " + std::to_string(i % 50);
    ROS.MODMODEL = "MODEL " + std::to_string(i % 400);
    ROS.MODNUMBER.units = i;
    ROS.PROROAD = roads[(i / 7) % 7];
    ROS.PRONUMBER.units = i;
}

// A folder holding the four files, the roster with n records.
fs::path folder_of(int n) {
    const fs::path folder = cache_dir / ("work-" + std::to_string(n));
    if (fs::exists(folder / "ROSTER.DAT")) return folder;
    fs::create_directories(folder);
    fs::current_path(folder);
    if (!bench::make_cached(records::File::ROSTER, n, fill_roster, cache_dir, "roster-" + std::to_string(n) + ".DAT"))
        std::fprintf(stderr, "could not make the roster of %d records\n", n);
    for (records::File f : {records::File::RRCAT, records::File::SCALES, records::File::ROADNAME}) {
        records::file(f).create();
        records::close_all();
    }
    return folder;
}

void StartupToMainMenu(benchmark::State& state) {
    fs::current_path(folder_of(static_cast<int>(state.range(0))));
    harness::Harness h;
    for (auto _ : state) {
        // No keys: the main menu's first wait for one ends the run.
        bool menu_shown = false;
        h.checkpoint([&] { menu_shown = h.text(3, 30, 9) == "CARLEDGER"; });
        try {
            program_body();
        } catch (const harness::ScriptEnd&) {
        }
        if (!menu_shown) state.SkipWithError("the main menu did not show");
        records::close_all();
    }
}

// Runs plain SQL on the closed roster, as another tool would.
void on_roster(const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2("ROSTER.DAT", &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// One start-up to the main menu, timed alone; before it (not timed) the
// roster is prepared by `before`.
template <typename Before> void startup_after(benchmark::State& state, Before before) {
    fs::current_path(folder_of(static_cast<int>(state.range(0))));
    harness::Harness h;
    for (auto _ : state) {
        state.PauseTiming();
        before();
        state.ResumeTiming();
        bool menu_shown = false;
        h.checkpoint([&] { menu_shown = h.text(3, 30, 9) == "CARLEDGER"; });
        try {
            program_body();
        } catch (const harness::ScriptEnd&) {
        }
        if (!menu_shown) state.SkipWithError("the main menu did not show");
        records::close_all();
    }
}

// The start that checks every key: after a run that met a damaged key (the
// same check follows an unclean end).
void StartupCheckingEveryKey(benchmark::State& state) {
    startup_after(state, [] { on_roster("UPDATE state SET value = 1"); });
}

// The start after another tool changed 100 records: their keys are made.
void StartupAfterAHundredChangedByAnotherTool(benchmark::State& state) {
    startup_after(state, [] { on_roster("UPDATE records SET COST = COST + 1 WHERE position % 10000 = 7"); });
}

void RawOpenFourDatabases(benchmark::State& state) {
    fs::current_path(folder_of(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        for (const char* name : FILES) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(name, &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; SELECT * FROM sqlite_schema",
                         nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }
}

BENCHMARK(StartupToMainMenu)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartupCheckingEveryKey)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StartupAfterAHundredChangedByAnotherTool)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawOpenFourDatabases)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Keeps the times of the runs for the ratios printed at the end.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    const char* start_1k = "StartupToMainMenu/1000";
    const char* start_1m = "StartupToMainMenu/1000000";
    const char* raw_1m = "RawOpenFourDatabases/1000000";
    if (t.count(start_1k) && t.count(start_1m) && t.count(raw_1m)) {
        std::printf("\nstart-up at 1,000,000 records: %.2fx raw SQLite opening the four files (target 2x)\n",
                    t[start_1m] / t[raw_1m]);
        std::printf("growth of start-up from 1,000 to 1,000,000 records: %.2fx\n", t[start_1m] / t[start_1k]);
    }
    benchmark::Shutdown();
    return 0;
}
