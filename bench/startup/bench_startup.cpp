// Start-up to the main menu beside opening the four databases with raw
// SQLite, with a roster of 1,000 and of 1,000,000 records: the program opens
// and checks the four record files, draws the main menu and waits for the
// first key. Prints each start-up's ratio to raw SQLite and the growth from
// 1,000 to 1,000,000 records (start-up does no work that grows with the
// roster). Beside them, the start that checks every key (after a damaged
// key met, and after an unclean end, which checks the log as well) and the
// start after another tool changed a hundred records.
//
// The same start-up runs again on the real terminal layer in a
// pseudo-terminal (xterm-256color): CPU of the program thread until the main
// menu waits for its first key, against the CPU of opening the four files raw.
//
// Backup sets, side by side in each iteration at 1,000, 10,000 and 100,000
// records: the start-up that makes a set (the files changed since the
// newest set), the one that makes none (they did not), today's start-up
// with the sets off, and the sqlite3 command's own ".backup" of the same
// four files. Prints the set's cost (start-up making a set less the
// start-up without sets) against the sqlite3 backups (target 1.5x), and the
// start-up that makes no set against today's (target 1.1x). Every other
// benchmark here runs with the sets off (CARLEDGER_BACKUPS=0), as start-up
// ran before there were any.
//
// The rosters are made once in a cache folder named after the record files'
// layout version (a file of an older layout would be upgraded at every open
// of its copy); each run works on copies in a folder of its own, so that runs
// sharing the cache neither clash on a file's lock nor change each other's files.
// Usage: bench_startup [benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "bench/bulk_load.h"
#include "bench/pty_session.h"
#include "harness/harness.h"
#include "records/backup.h"
#include "records/layout.h"
#include "records/record_file.h"
#include "screen/screen.h"

namespace fs = std::filesystem;

namespace {

const fs::path cache_dir = "/tmp/carledger-bench-startup-layout" + std::to_string(records::LAYOUT_VERSION);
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

// This run's folder holding the four files, the roster with n records.
fs::path folder_of(int n) {
    const fs::path folder = cache_dir / ("work-" + std::to_string(n) + "-" + std::to_string(getpid()));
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
template <typename Before>
void startup_after(benchmark::State& state, Before before) {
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

// The start after a run that did not end cleanly: its log, with frames in
// it, lies beside the roster. The log is checked for rows the file cannot
// hold, then every key, as above.
void StartupAfterAnUncleanEnd(benchmark::State& state) {
    startup_after(state, [] {
        pid_t child = fork();
        if (child == 0) {
            records::ROSTER().open();
            records::ROSTER().get(std::int64_t{1});
            records::ROSTER().put();
            _exit(records::error_code() == 0 ? 0 : 1);  // without closing: the log stays
        }
        int status = 0;
        waitpid(child, &status, 0);
    });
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

// On the real terminal layer: CPU until the main menu waits for a key.
void StartupToMainMenuOnTerminal(benchmark::State& state) {
    fs::current_path(folder_of(static_cast<int>(state.range(0))));
    std::vector<double> cpu;
    for (auto _ : state) {
        bench::PtyProgram program("xterm-256color", "\x1b[?69;2$y");
        cpu.push_back(program.until_first_wait([] { program_body(); }, {"\x1b", "\x1b", "\x1b"}));
        records::close_all();
        state.SetIterationTime(cpu.back() * 1e-6);
    }
    state.counters["median_cpu_us"] = bench::median(cpu);
}

// One start-up to the main menu and out, timed in microseconds.
double timed_start(harness::Harness& h, benchmark::State& state) {
    bool menu_shown = false;
    h.checkpoint([&] { menu_shown = h.text(3, 30, 9) == "CARLEDGER"; });
    auto begin = std::chrono::steady_clock::now();
    try {
        program_body();
    } catch (const harness::ScriptEnd&) {
    }
    records::close_all();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    if (!menu_shown) state.SkipWithError("the main menu did not show");
    return us;
}

// sqlite3 FILE ".backup COPY/FILE" for each of the four files, in microseconds.
double sqlite3_backups(benchmark::State& state) {
    fs::create_directories("COPY");
    auto begin = std::chrono::steady_clock::now();
    for (const char* name : FILES) {
        const std::string dot = ".backup COPY/" + std::string(name);
        char* argv[] = {const_cast<char*>("sqlite3"), const_cast<char*>(name), const_cast<char*>(dot.c_str()), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "sqlite3", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            status != 0)
            state.SkipWithError("sqlite3 .backup failed");
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    fs::remove_all("COPY");
    return us;
}

// Side by side in every iteration, so that all four meet the same load of
// the machine: today's start-up (sets off), the start-up that makes no set
// (the newest set holds the files as they are), the start-up that makes one
// (the files changed since the newest set: here there is none), and the
// sqlite3 command's backups of the same four files. Counters: the medians.
void BackupSetsSideBySide(benchmark::State& state) {
    fs::current_path(folder_of(static_cast<int>(state.range(0))));
    harness::Harness h;
    std::vector<double> without, no_set, making, cli;
    auto start_without = [&] {
        setenv(records::BACKUPS_SETTING, "0", 1);
        without.push_back(timed_start(h, state));
        unsetenv(records::BACKUPS_SETTING);
    };
    bool without_first = false;
    for (auto _ : state) {
        unsetenv(records::BACKUPS_SETTING);
        fs::remove_all("BACKUP");
        making.push_back(timed_start(h, state));
        // The two start-ups that make no set take turns at coming first.
        without_first = !without_first;
        if (without_first) start_without();
        no_set.push_back(timed_start(h, state));
        if (!without_first) start_without();
        if (records::backup_sets().size() != 1) state.SkipWithError("a start that changed nothing made a set");
        cli.push_back(sqlite3_backups(state));
        state.SetIterationTime((without.back() + no_set.back() + making.back() + cli.back()) * 1e-6);
    }
    fs::remove_all("BACKUP");
    setenv(records::BACKUPS_SETTING, "0", 1);
    state.counters["without_us"] = bench::median(without);
    state.counters["no_set_us"] = bench::median(no_set);
    state.counters["making_set_us"] = bench::median(making);
    state.counters["sqlite3_us"] = bench::median(cli);
}

void RemoveRunFolders() {
    fs::current_path(cache_dir);
    for (int n : {1000, 10000, 100000, 1000000})
        fs::remove_all(cache_dir / ("work-" + std::to_string(n) + "-" + std::to_string(getpid())));
}

BENCHMARK(StartupToMainMenu)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartupCheckingEveryKey)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StartupAfterAnUncleanEnd)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(StartupAfterAHundredChangedByAnotherTool)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawOpenFourDatabases)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BackupSetsSideBySide)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StartupToMainMenuOnTerminal)->Arg(1000000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Keeps the times of the runs for the ratios printed at the end.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times, cpu;
    std::map<std::string, std::map<std::string, double>> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // With repetitions, the median stands for the benchmark.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            times[r.run_name.str()] = r.GetAdjustedRealTime();
            for (const auto& [name, counter] : r.counters) counters[r.run_name.str()][name] = counter.value;
            cpu[r.run_name.str()] = r.GetAdjustedCPUTime();
            auto median = r.counters.find("median_cpu_us");
            if (median != r.counters.end()) cpu[r.run_name.str()] = median->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv(records::BACKUPS_SETTING, "0", 1);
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
    const char* pty_1m = "StartupToMainMenuOnTerminal/1000000/iterations:7/manual_time";
    auto& c = reporter.cpu;
    if (c.count(pty_1m) && c.count(raw_1m))
        std::printf(
            "start-up on the terminal at 1,000,000 records: median %.0f us CPU, %.2fx the %.0f us CPU of raw SQLite "
            "opening the four files (target 2x: %s)\n",
            c[pty_1m], c[pty_1m] / c[raw_1m], c[raw_1m], c[pty_1m] / c[raw_1m] <= 2 ? "met" : "MISSED");
    for (int n : {1000, 10000, 100000}) {
        const std::string name = "BackupSetsSideBySide/" + std::to_string(n) + "/iterations:20/manual_time";
        if (!reporter.counters.count(name)) continue;
        auto& m = reporter.counters[name];
        const double set = m["making_set_us"] - m["without_us"];
        std::printf(
            "%7d records: start-up %.0f us; making no set %.0f us (%.2fx, target 1.1x: %s); making a set "
            "%.0f us, the set %.0f us against %.0f us of sqlite3 .backup (%.2fx, target 1.5x: %s)\n",
            n, m["without_us"], m["no_set_us"], m["no_set_us"] / m["without_us"],
            m["no_set_us"] / m["without_us"] <= 1.1 ? "met" : "MISSED", m["making_set_us"], set, m["sqlite3_us"],
            set / m["sqlite3_us"], set / m["sqlite3_us"] <= 1.5 ? "met" : "MISSED");
    }
    RemoveRunFolders();
    benchmark::Shutdown();
    return 0;
}
