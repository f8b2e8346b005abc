// The category-type lookup table (20 rows a page) over 1,000 and 1,000,000
// records, driven headless key by key: CPU time and records read per key for
// Down at the bottom row, Up at the top row, PgDn, PgUp, Ctrl+PgDn and
// Ctrl+PgUp, with the same key at 1,000 records as the baseline of the
// 1,000,000-record run, and the memory the process holds while it browses.
//
// Each iteration opens the table, moves to where the keys start, then times
// a run of the same key between two checkpoints of the scripted keyboard
// (process CPU time, so the screen service and the record service count
// too). The files are made once in /tmp/carledger-bench-tables (bulk loaded,
// keys built by the record service) and each run browses a copy.
//
// The same keys run again on the real terminal layer in a pseudo-terminal
// (xterm-256color): CPU of the program thread, bytes and writes per key;
// `less` on a 1,000,000-line file in the same run gives the ratio against a
// pager (Down and PgDn). The table at the end prints medians of the
// repetitions and every ratio against its target.
//
// Usage: bench_tables [benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bulk_load.h"
#include "bench/pty_session.h"
#include "harness/harness.h"
#include "records/layout.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "tables/lookup_tables.h"
#include "tables/tables.h"
#include "tests/tables/counting_file.h"

namespace fs = std::filesystem;
namespace keys = screen::keys;

namespace {

const fs::path cache_dir = "/tmp/carledger-bench-tables";

std::string category_of(int i) {
    char s[32];
    std::snprintf(s, sizeof s, "CATEGORY %07d", i);
    return s;
}

// Closes the working copy and removes its folder.
void close_file() { bench::close_working_copy(cache_dir); }

// Opens a working copy of the file of n records in its own folder.
void open_file_of(int n) {
    bench::open_working_copy(
        records::File::RRCAT, n, [](int i) { records::CAT.CATEGORY = category_of(i); }, cache_dir,
        "rrcat-" + std::to_string(n) + ".DAT");
}

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peak_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

tables_test::CountingFile* counted = nullptr;
records::RecordFile& counted_rrcat() { return *counted; }

struct KeyRun {
    const char* name;
    std::vector<int> setup;  // keys that bring the table to where the timed keys start
    int key;
    int count;  // timed keys an iteration
};

// Per-key CPU of the 1,000-record runs, the baseline of the 1,000,000-record runs.
std::map<std::string, double> baseline_us;

// Medians by key name and record count.
struct Row {
    double headless_us = 0, pty_us = 0, ahead_us = 0, bytes = 0, writes = 0;
};
std::map<std::pair<std::string, int>, Row> g_rows;

void table_key(benchmark::State& st, int records, KeyRun run) {
    open_file_of(records);
    tables_test::CountingFile file(records::RRCAT());
    counted = &file;
    tables::TableDef def = tables::cat_table();
    def.file = &counted_rrcat;

    double total_cpu = 0;
    std::vector<double> per_key;
    long total_reads = 0, keys_timed = 0;
    long rss_growth = 0, rss = 0;
    for (auto _ : st) {
        harness::Harness h;
        double t0 = 0, t1 = 0;
        long reads0 = 0, reads1 = 0, rss0 = 0;
        for (int k : run.setup) h.key(k);
        h.checkpoint([&] {
            rss0 = resident_kb();
            reads0 = file.reads();
            t0 = cpu_seconds();
        });
        for (int i = 0; i < run.count; ++i) h.key(run.key);
        h.checkpoint([&] {
            t1 = cpu_seconds();
            reads1 = file.reads();
            rss = resident_kb();
        });
        h.key(keys::ESC);
        REQUEST = kit::DONE;
        tables::run_table(def);
        st.SetIterationTime((t1 - t0) / run.count);
        total_cpu += t1 - t0;
        per_key.push_back((t1 - t0) * 1e6 / run.count);
        total_reads += reads1 - reads0;
        keys_timed += run.count;
        rss_growth = std::max(rss_growth, rss - rss0);
    }
    const double us = bench::median(per_key);
    g_rows[{run.name, records}].headless_us = us;
    st.counters["cpu_us_per_key"] = us;
    st.counters["reads_per_key"] = static_cast<double>(total_reads) / static_cast<double>(keys_timed);
    st.counters["rss_kB"] = static_cast<double>(rss);
    st.counters["rss_growth_kB"] = static_cast<double>(rss_growth);
    st.counters["peak_rss_kB"] = static_cast<double>(peak_kb());
    if (records == 1000) {
        baseline_us[run.name] = us;
    } else if (baseline_us.count(run.name)) {
        st.counters["x_1000"] = us / baseline_us[run.name];
    }
    counted = nullptr;
    close_file();
}

// The key on the real terminal: the bytes xterm sends for it.
std::string key_bytes(int key) {
    switch (key) {
    case keys::DOWN: return "\x1b[B";
    case keys::UP: return "\x1b[A";
    case keys::PGDN: return "\x1b[6~";
    case keys::PGUP: return "\x1b[5~";
    case keys::CTRL_PGDN: return "\x1b[6;5~";
    case keys::CTRL_PGUP: return "\x1b[5;5~";
    case keys::END: return "\x1b[F";
    case keys::HOME: return "\x1b[H";
    default: return std::string(1, static_cast<char>(key));
    }
}

void pty_table_key(benchmark::State& st, int records, KeyRun run, bool paced) {
    open_file_of(records);
    tables::TableDef def = tables::cat_table();
    std::vector<double> cpu, bytes, writes;
    for (auto _ : st) {
        bench::PtyProgram program("xterm-256color", "\x1b[?69;2$y");
        std::string setup;
        for (int k : run.setup) setup += key_bytes(k);
        auto f = program.run(
            [&] {
                REQUEST = kit::DONE;
                tables::run_table(def);
            },
            setup, key_bytes(run.key), run.count, {"\x1b"}, paced);
        st.SetIterationTime(f.cpu_us * 1e-6);
        cpu.push_back(f.cpu_us);
        bytes.push_back(f.bytes);
        writes.push_back(f.writes);
    }
    Row& row = g_rows[{run.name, records}];
    if (!paced) {
        row.ahead_us = bench::median(cpu);
        st.counters["cpu_us_per_key"] = row.ahead_us;
        close_file();
        return;
    }
    row.pty_us = bench::median(cpu);
    row.bytes = bench::median(bytes);
    row.writes = bench::median(writes);
    st.counters["cpu_us_per_key"] = row.pty_us;
    st.counters["bytes_per_key"] = row.bytes;
    st.counters["writes_per_key"] = row.writes;
    close_file();
}

const std::vector<KeyRun> runs = {
    {"DownAtBottomRow", {keys::END}, keys::DOWN, 200},
    {"UpAtTopRow", {keys::CTRL_PGDN, keys::HOME}, keys::UP, 200},
    {"PgDn", {}, keys::PGDN, 40},
    {"PgUp", {keys::CTRL_PGDN}, keys::PGUP, 40},
    {"CtrlPgDn", {}, keys::CTRL_PGDN, 40},
    {"CtrlPgUp", {keys::CTRL_PGDN}, keys::CTRL_PGUP, 40},
    {"NothingChanges", {}, keys::CTRL_PGUP, 200},  // Ctrl+PgUp on the first page
};

int register_all() {
    for (const KeyRun& run : runs)
        for (int records : {1000, 1000000})
            benchmark::RegisterBenchmark((std::string("CATTABLE/") + run.name + "/" + std::to_string(records)).c_str(),
                                         [records, run](benchmark::State& st) { table_key(st, records, run); })
                ->Iterations(5)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    for (const KeyRun& run : runs)
        for (int records : {1000, 1000000})
            for (bool paced : {true, false})
                benchmark::RegisterBenchmark(
                    (std::string(paced ? "CATTABLE_pty/" : "CATTABLE_pty_typed_ahead/") + run.name + "/" +
                     std::to_string(records))
                        .c_str(),
                    [records, run, paced](benchmark::State& st) { pty_table_key(st, records, run, paced); })
                    ->Iterations(5)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("less/1000000lines", bench::measure_pager_keys)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return 0;
}
[[maybe_unused]] const int registered = register_all();

void print_table() {
    std::printf(
        "\nCPU a key on the terminal: keys typed one at a time (one every 5 ms), and all typed ahead\n"
        "at once; targets are checked on the first.\n");
    std::printf("%-16s %8s %10s %10s %10s %8s %7s  %s\n", "key (1M records)", "headless", "terminal", "typed ahd",
                "bytes/key", "writes", "x 1000", "against target");
    for (const KeyRun& run : runs) {
        auto it = g_rows.find({run.name, 1000000});
        if (it == g_rows.end()) continue;
        const Row& r = it->second;
        const Row& base = g_rows[{run.name, 1000}];
        double x1000 = base.pty_us > 0 ? r.pty_us / base.pty_us : 0;
        bool nothing = std::string(run.name) == "NothingChanges";
        double target = nothing ? 50 : 100;
        bool page =
            run.key == keys::PGDN || run.key == keys::PGUP || run.key == keys::CTRL_PGDN || run.key == keys::CTRL_PGUP;
        double less = page ? bench::pager_keys().pgdn_us : bench::pager_keys().down_us;
        std::printf("%-16s %6.1fus %8.1fus %8.1fus %10.0f %8.2f %7.2f  %.1f us / %.0f us target = %.2f (%s)", run.name,
                    r.headless_us, r.pty_us, r.ahead_us, r.bytes, r.writes, x1000, r.pty_us, target, r.pty_us / target,
                    r.pty_us < target ? "met" : "MISSED");
        if (!nothing && less > 0)
            std::printf("; against less %.1f us = %.2f (%s)", less, r.pty_us / less,
                        r.pty_us <= less ? "met" : "MISSED");
        if (!nothing) std::printf("; x1000 %.2f / 2 (%s)", x1000, x1000 <= 2 ? "met" : "MISSED");
        std::printf("; writes %.2f / 1 (%s)\n", r.writes, r.writes <= 1.0 ? "met" : "MISSED");
    }
    std::printf("less on 1,000,000 lines, keys typed one at a time: Down %.1f us, PgDn %.1f us of CPU a key\n",
                bench::pager_keys().down_us, bench::pager_keys().pgdn_us);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    print_table();
    benchmark::Shutdown();
    return 0;
}
