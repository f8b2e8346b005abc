// The roster tables over 1,000 and 1,000,000 roster records, driven headless
// key by key: CPU time, records read and positionings per key in
// MODROADTABLE (a locator burst of four characters, Down at the bottom row,
// PgDn, Ctrl+PgDn, Ctrl+PgUp, Ins up to the form) and in MODCATTABLE on a
// category-type of a tenth of the roster (100,000 of the million) and on
// one of 10 records (Down at the bottom row, PgDn, Ctrl+PgDn, Ctrl+PgUp), with
// the same key at 1,000 records as the baseline of the 1,000,000-record run,
// and the memory the process holds while it browses.
//
// Each iteration opens the table, moves to where the keys start, then times
// a run of the same key between two checkpoints of the scripted keyboard
// (process CPU time: the screen service, the locator's pause on the fake
// clock and the record service all count). The form is a stand-in that
// returns at once, so Ins costs the highest-number lookup and the form call.
// The files are made once in /tmp/carledger-bench-roster (bulk loaded, keys
// built by the record service) and each run browses a copy in a folder of
// its own.
//
// The same keys run again on the real terminal layer in a pseudo-terminal
// (xterm-256color), typed one at a time (one every 5 ms) and typed ahead:
// CPU of the program thread, bytes and writes per key, medians of the
// repetitions, with `less` scrolling a 1,000,000-line file in the same run.
// A locator burst is typed at once and timed until its pause has passed.
//
// Usage: bench_roster_tables [benchmark flags]
#include <benchmark/benchmark.h>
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
#include "kit/request.h"
#include "records/record_file.h"
#include "roster/roster_tables.h"
#include "screen/keys.h"
#include "tests/tables/counting_file.h"

namespace fs = std::filesystem;
namespace keys = screen::keys;

namespace {

const fs::path cache_dir = "/tmp/carledger-bench-roster";

// Record i: a tenth of the roster in BIG, ten records in TINY, the rest
// spread over 97 other category-types; marks of three letters.
void fill_car(int i) {
    records::RosRecord& r = records::ROS;
    char s[32];
    // ROS:AUTONUMBER refuses duplicates and the field holds 5 digits, so a
    // real roster ends at 99,999 records; past that the bulk file numbers
    // its records by position, and Ins at 1,000,000 records stops at the
    // limit (beep, no form) after the same highest-number lookup.
    r.RECORDNUMBER.units = i;
    const int m = i % 17576;
    s[0] = static_cast<char>('A' + m / 676);
    s[1] = static_cast<char>('A' + m / 26 % 26);
    s[2] = static_cast<char>('A' + m % 26);
    s[3] = 0;
    r.MODROAD = s;
    r.MODNUMBER.units = i;
    if (i % 10 == 0) {
        r.CATEGORY = "BIG";
    } else if (i % 10 == 5 && i < 100) {
        r.CATEGORY = "TINY";
    } else {
        std::snprintf(s, sizeof s, "CAT %02d", i % 97);
        r.CATEGORY = s;
    }
    r.MODSCALE = "HO";
    std::snprintf(s, sizeof s, "M%07d", i);
    r.MODMFGR = s;
    r.MODMODEL = "40FT BOX";
}

int open_records = 0;  // the records of the working copy open now (0: none)

void close_file();

// Opens a working copy of the roster of n records in a folder of this run's
// own; the copy stays open for the next run of the same size (the tables
// only browse it: the form is a stand-in that writes nothing).
void open_file_of(int n) {
    if (open_records == n) return;
    if (open_records != 0) close_file();
    bench::open_working_copy(records::File::ROSTER, n, fill_car, cache_dir, "roster-" + std::to_string(n) + ".DAT");
    open_records = n;
}

// Closes the working copy and removes its folder.
void close_file() {
    open_records = 0;
    bench::close_working_copy(cache_dir);
}

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long peak_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

tables_test::CountingFile* counted = nullptr;
records::RecordFile& counted_roster() { return *counted; }
void stand_in_form() {}

struct KeyRun {
    const char* name;
    const roster::RosterTableDef& (*table)();
    const char* category;    // the category tables' category-type
    std::vector<int> setup;  // keys that bring the table to where the timed keys start
    std::vector<int> key;    // one timed key (a burst: several characters)
    int count;               // timed keys an iteration
    int iterations;
};

std::map<std::string, double> baseline_us;

void table_key(benchmark::State& st, int records, const KeyRun& run) {
    open_file_of(records);
    tables_test::CountingFile file(records::ROSTER());
    counted = &file;
    roster::RosterTableDef def = run.table();
    def.table.file = &counted_roster;
    def.table.form = &stand_in_form;

    double total_cpu = 0;
    long total_reads = 0, total_seeks = 0, keys_timed = 0;
    for (auto _ : st) {
        harness::Harness h;
        double t0 = 0, t1 = 0;
        long reads0 = 0, reads1 = 0, seeks0 = 0, seeks1 = 0;
        for (int k : run.setup) h.key(k);
        h.pause(60).checkpoint([&] {
            reads0 = file.reads();
            seeks0 = file.seeks();
            t0 = cpu_seconds();
        });
        for (int i = 0; i < run.count; ++i) {
            for (int k : run.key) h.key(k);
            if (run.key.size() > 1) h.pause(60);  // a burst ends: the locator positions
        }
        h.checkpoint([&] {
            t1 = cpu_seconds();
            reads1 = file.reads();
            seeks1 = file.seeks();
        });
        h.key(keys::ESC);
        records::ROS.CATEGORY = run.category;
        REQUEST = kit::CHANGE;
        roster::run_roster_table(def);
        st.SetIterationTime((t1 - t0) / run.count);
        total_cpu += t1 - t0;
        total_reads += reads1 - reads0;
        total_seeks += seeks1 - seeks0;
        keys_timed += run.count;
    }
    const double us = total_cpu * 1e6 / static_cast<double>(keys_timed);
    st.counters["cpu_us_per_key"] = us;
    st.counters["reads_per_key"] = static_cast<double>(total_reads) / static_cast<double>(keys_timed);
    st.counters["seeks_per_key"] = static_cast<double>(total_seeks) / static_cast<double>(keys_timed);
    st.counters["peak_rss_kB"] = static_cast<double>(peak_kb());
    if (records == 1000) {
        baseline_us[run.name] = us;
    } else if (baseline_us.count(run.name)) {
        st.counters["x_1000"] = us / baseline_us[run.name];
    }
    counted = nullptr;
}

// The key on the real terminal: the bytes xterm sends for it.
std::string key_bytes(const std::vector<int>& keys_typed) {
    std::string s;
    for (int key : keys_typed) {
        switch (key) {
        case keys::DOWN: s += "\x1b[B"; break;
        case keys::PGDN: s += "\x1b[6~"; break;
        case keys::CTRL_PGDN: s += "\x1b[6;5~"; break;
        case keys::CTRL_PGUP: s += "\x1b[5;5~"; break;
        case keys::END: s += "\x1b[F"; break;
        case keys::INS: s += "\x1b[2~"; break;
        default: s += static_cast<char>(key); break;
        }
    }
    return s;
}

struct PtyRow {
    double paced_us = 0, ahead_us = 0, bytes = 0, writes = 0;
};
std::map<std::pair<std::string, int>, PtyRow> pty_rows;

void pty_table_key(benchmark::State& st, int records, const KeyRun& run, bool paced) {
    open_file_of(records);
    roster::RosterTableDef def = run.table();
    def.table.form = &stand_in_form;
    const bool burst = run.key.size() > 1;
    std::vector<double> cpu, bytes, writes;
    for (auto _ : st) {
        bench::PtyProgram program("xterm-256color", "\x1b[?69;2$y");
        auto f = program.run(
            [&] {
                records::ROS.CATEGORY = run.category;
                REQUEST = kit::CHANGE;
                roster::run_roster_table(def);
            },
            key_bytes(run.setup), key_bytes(run.key), burst ? 1 : run.count, {"\x1b"}, paced, burst ? 700 : 0);
        st.SetIterationTime(f.cpu_us * 1e-6);
        cpu.push_back(f.cpu_us);
        bytes.push_back(f.bytes);
        writes.push_back(f.writes);
    }
    PtyRow& row = pty_rows[{run.name, records}];
    (paced ? row.paced_us : row.ahead_us) = bench::median(cpu);
    if (paced) {
        row.bytes = bench::median(bytes);
        row.writes = bench::median(writes);
        st.counters["bytes_per_key"] = row.bytes;
        st.counters["writes_per_key"] = row.writes;
    }
    st.counters["cpu_us_per_key"] = bench::median(cpu);
}

const std::vector<KeyRun> runs = {
    {"MODROADTABLE/LocatorBurst4", &roster::modroad_table, "", {}, {'A', 'B', 'C', 'D'}, 1, 40},
    {"MODROADTABLE/DownAtBottomRow", &roster::modroad_table, "", {keys::END}, {keys::DOWN}, 200, 5},
    {"MODROADTABLE/PgDn", &roster::modroad_table, "", {}, {keys::PGDN}, 40, 5},
    {"MODROADTABLE/CtrlPgDn", &roster::modroad_table, "", {}, {keys::CTRL_PGDN}, 40, 5},
    {"MODROADTABLE/CtrlPgUp", &roster::modroad_table, "", {keys::CTRL_PGDN}, {keys::CTRL_PGUP}, 40, 5},
    {"MODROADTABLE/InsUpToTheForm", &roster::modroad_table, "", {}, {keys::INS}, 40, 5},
    {"MODCATTABLE-BIG/DownAtBottomRow", &roster::modcat_table, "BIG", {keys::END}, {keys::DOWN}, 200, 5},
    {"MODCATTABLE-BIG/PgDn", &roster::modcat_table, "BIG", {}, {keys::PGDN}, 8, 5},
    {"MODCATTABLE-BIG/CtrlPgDn", &roster::modcat_table, "BIG", {}, {keys::CTRL_PGDN}, 40, 5},
    {"MODCATTABLE-BIG/CtrlPgUp", &roster::modcat_table, "BIG", {keys::CTRL_PGDN}, {keys::CTRL_PGUP}, 40, 5},
    {"MODCATTABLE-TINY/DownAtBottomRow", &roster::modcat_table, "TINY", {keys::END}, {keys::DOWN}, 200, 5},
    {"MODCATTABLE-TINY/PgDn", &roster::modcat_table, "TINY", {}, {keys::PGDN}, 8, 5},
    {"MODCATTABLE-TINY/CtrlPgDn", &roster::modcat_table, "TINY", {}, {keys::CTRL_PGDN}, 40, 5},
    {"MODCATTABLE-TINY/CtrlPgUp", &roster::modcat_table, "TINY", {keys::CTRL_PGDN}, {keys::CTRL_PGUP}, 40, 5},
};

int register_all() {
    for (int records : {1000, 1000000})
        for (const KeyRun& run : runs)
            benchmark::RegisterBenchmark((std::string(run.name) + "/" + std::to_string(records)).c_str(),
                                         [records, &run](benchmark::State& st) { table_key(st, records, run); })
                ->Iterations(run.iterations)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    for (int records : {1000, 1000000})
        for (const KeyRun& run : runs) {
            if (std::string(run.name).find("InsUpToTheForm") != std::string::npos) continue;
            for (bool paced : {true, false}) {
                if (!paced && run.key.size() > 1) continue;  // a burst is typed at once either way
                benchmark::RegisterBenchmark(
                    (std::string(paced ? "pty/" : "pty_typed_ahead/") + run.name + "/" + std::to_string(records))
                        .c_str(),
                    [records, &run, paced](benchmark::State& st) { pty_table_key(st, records, run, paced); })
                    ->Iterations(5)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    benchmark::RegisterBenchmark("less/1000000lines", bench::measure_pager_keys)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return 0;
}
[[maybe_unused]] const int registered = register_all();

void print_table() {
    std::printf("\nCPU a key on the terminal (medians): keys typed one at a time (one every 5 ms), and typed ahead\n");
    std::printf("%-34s %10s %10s %10s %10s %7s  %s\n", "key (1M records)", "terminal", "typed ahd", "bytes/key",
                "writes", "x 1000", "against target");
    for (const KeyRun& run : runs) {
        auto it = pty_rows.find({run.name, 1000000});
        if (it == pty_rows.end()) continue;
        const PtyRow& r = it->second;
        const PtyRow& base = pty_rows[{run.name, 1000}];
        const double x1000 = base.paced_us > 0 ? r.paced_us / base.paced_us : 0;
        const bool page = run.key[0] == keys::PGDN || run.key[0] == keys::CTRL_PGDN || run.key[0] == keys::CTRL_PGUP;
        const double less = page ? bench::pager_keys().pgdn_us : bench::pager_keys().down_us;
        std::printf("%-34s %8.1fus %8.1fus %10.0f %10.2f %7.2f  %.1f us / 100 us = %.2f (%s)", run.name, r.paced_us,
                    r.ahead_us, r.bytes, r.writes, x1000, r.paced_us, r.paced_us / 100,
                    r.paced_us < 100 ? "met" : "MISSED");
        if (less > 0)
            std::printf("; against less %.1f us = %.2f (%s)", less, r.paced_us / less,
                        r.paced_us <= less ? "met" : "MISSED");
        std::printf("; x1000 %.2f / 2 (%s)\n", x1000, x1000 <= 2 ? "met" : "MISSED");
    }
    std::printf("less on 1,000,000 lines, keys typed one at a time: Down %.1f us, PgDn %.1f us of CPU a key\n",
                bench::pager_keys().down_us, bench::pager_keys().pgdn_us);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (open_records != 0) close_file();
    print_table();
    benchmark::Shutdown();
    return 0;
}
