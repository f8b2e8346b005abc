// What the screen costs a key on a real terminal: the program's own main
// menu, its category-type table opened from it over 150 varied names, and
// the keys a user scrolls with, on the real terminal layer in a
// pseudo-terminal (xterm-256color answering, as xterm does, that it has
// left and right margins, and tmux-256color, which has none): bytes, writes and CPU of the program thread
// a key, beside the CPU of the same keys headless.
//
// Usage: bench_screen [benchmark flags]
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bulk_load.h"
#include "bench/pty_session.h"
#include "harness/harness.h"
#include "kit/procedures.h"
#include "records/layout.h"
#include "records/record_file.h"
#include "screen/keys.h"

namespace fs = std::filesystem;
namespace keys = screen::keys;

namespace {

// Category-types as a railroader names them, no two alike and no two
// neighbours sharing much.
std::string varied_name(int i) {
    static const char* kinds[] = {"BOXCAR",    "CABOOSE",  "COVERED HOPPER", "FLATCAR",      "GONDOLA",
                                  "HOPPER",    "DIESEL",   "STEAM",          "COACH",        "REEFER",
                                  "STOCK CAR", "TANK CAR", "AUTORACK",       "BULKHEAD FLAT"};
    static const char* details[] = {"40FT",     "50FT PS-1", "2-BAY", "3-BAY",  "WOOD", "STEEL",       "WIDE VISION",
                                    "EXTENDED", "4-8-4",     "GP9",   "SD40-2", "F7A",  "DOUBLE DOOR", "INSULATED"};
    // Seeding from the index makes the name depend on i alone, so every run loads the same 150
    // names and figures can be compared between runs. The factor spreads neighbouring indexes
    // apart; the unsigned product wraps, which is harmless.
    std::mt19937 rng(static_cast<unsigned>(i) * 2654435761u);
    // Both % 14 must follow the lengths of the two arrays above. The number lies between 100 and
    // 999, so it has three digits.
    std::string s =
        std::string(kinds[rng() % 14]) + " " + details[rng() % 14] + " " + std::to_string(rng() % 900 + 100);
    // The longest name the words allow, COVERED HOPPER WIDE VISION 100, has 14 + 1 + 11 + 1 + 3 =
    // 30 characters, so the cut only takes effect once a longer word is added.
    return s.substr(0, 30);
}

// Builds the table on the first call; later calls only go back to its folder and open it again,
// which they must because each benchmark ends by closing all record files.
void make_files() {
    static bool made = false;
    // The process id keeps runs going on at the same time apart. main() builds the same path again
    // to delete it, so change both together.
    static const fs::path dir = "/tmp/carledger-bench-screen-" + std::to_string(getpid());
    if (!made) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        bench::bulk_load(records::File::RRCAT, 150, [](int i) { records::CAT.CATEGORY = varied_name(i); });
        records::close_all();
        made = true;
    }
    fs::current_path(dir);
    records::RRCAT().open();
}

// One scrolling case, described twice: setup and key are the bytes a terminal would send,
// setup_codes and key_code the same keys for the headless harness. The two must stay in step, or
// the table compares different work. A key_code of 0 means there is no headless run.
struct Run {
    const char* name;
    std::string setup;  // after the main menu's "Categories - Types" is chosen
    std::string key;
    int key_code;
    int count;
    std::vector<int> setup_codes;
};

// The registered benchmarks hold references to these elements, so the vector must not change once
// they are registered.
const std::vector<Run> runs = {
    {"Down at the bottom row", "\x1b[F", "\x1b[B", keys::DOWN, 100, {keys::END}},
    {"Up at the top row", "\x1b[6;5~\x1b[H", "\x1b[A", keys::UP, 100, {keys::CTRL_PGDN, keys::HOME}},
    {"PgDn", "", "\x1b[6~", keys::PGDN, 6, {}},
    {"Nothing changes", "", "\x1b[5;5~", keys::CTRL_PGUP, 100, {}},
    // keypad 5 alone has no code: what the terminal layer costs by itself
    {"A key without a code", "", "\x1b[E", 0, 100, {}},
};

// Figures for one key. bytes, writes and cpu_us come from the paced run, ahead_us from the
// typed-ahead run and headless_us from the harness; a field stays 0 when its benchmark was
// filtered out.
struct Row {
    double headless_us = 0, cpu_us = 0, ahead_us = 0, bytes = 0, writes = 0;
};
std::map<std::pair<std::string, std::string>, Row> g_rows;

const std::string TO_TABLE = "C\r";  // the main menu's item, chosen

void on_terminal(benchmark::State& st, const char* term_type, const Run& run, bool paced) {
    make_files();
    std::vector<double> cpu, bytes, writes;
    for (auto _ : st) {
        bench::PtyProgram program(term_type, std::string(term_type) == "xterm-256color" ? "\x1b[?69;2$y" : "");
        auto f = program.run([] { MAIN(); }, TO_TABLE + run.setup, run.key, run.count, {"\x1b", "\x1b"}, paced);
        st.SetIterationTime(f.cpu_us * 1e-6);
        cpu.push_back(f.cpu_us);
        bytes.push_back(f.bytes);
        writes.push_back(f.writes);
    }
    // Paced, typed-ahead and headless benchmarks each fill their own fields of the same row, so
    // whichever runs first creates it.
    Row& r = g_rows[{run.name, term_type}];
    if (!paced) {
        r.ahead_us = bench::median(cpu);
        st.counters["cpu_us_per_key"] = r.ahead_us;
        records::close_all();
        return;
    }
    r.cpu_us = bench::median(cpu);
    r.bytes = bench::median(bytes);
    r.writes = bench::median(writes);
    st.counters["bytes_per_key"] = r.bytes;
    st.counters["writes_per_key"] = r.writes;
    st.counters["cpu_us_per_key"] = r.cpu_us;
    records::close_all();
}

double process_cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void headless(benchmark::State& st, const Run& run) {
    make_files();
    std::vector<double> cpu;
    for (auto _ : st) {
        // The whole script is queued first and nothing runs until MAIN(). The checkpoints stand
        // just before and after the measured keys, so opening the table and leaving it with the
        // two Escapes stay out of the time.
        harness::Harness h;
        double t0 = 0, t1 = 0;
        h.key('C').key(keys::ENTER);
        for (int k : run.setup_codes) h.key(k);
        h.checkpoint([&] { t0 = process_cpu(); });
        for (int i = 0; i < run.count; ++i) h.key(run.key_code);
        h.checkpoint([&] { t1 = process_cpu(); });
        h.key(keys::ESC).key(keys::ESC);
        MAIN();
        // With 100 keys and 0.002 s between the checkpoints this gives 20 us a key.
        cpu.push_back((t1 - t0) * 1e6 / run.count);
        st.SetIterationTime((t1 - t0) / run.count);
    }
    // No terminal type plays a part headless, so the one median goes beside both terminals.
    for (const char* t : {"xterm-256color", "tmux-256color"}) g_rows[{run.name, t}].headless_us = bench::median(cpu);
    records::close_all();
}

int register_all() {
    for (const Run& run : runs) {
        if (run.key_code != 0)
            benchmark::RegisterBenchmark((std::string("headless/") + run.name).c_str(),
                                         [&run](benchmark::State& st) { headless(st, run); })
                ->Iterations(5)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        for (const char* t : {"xterm-256color", "tmux-256color"})
            for (bool paced : {true, false})
                benchmark::RegisterBenchmark((std::string(t) + (paced ? "/" : "/typed ahead/") + run.name).c_str(),
                                             [&run, t, paced](benchmark::State& st) { on_terminal(st, t, run, paced); })
                    ->Iterations(5)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}
// Registers during static initialization, before main() runs the benchmarks. It must stay below
// runs, since objects in one source file are initialized in the order they are defined.
[[maybe_unused]] const int registered = register_all();

void print_table() {
    std::printf(
        "\nCPU a key on the terminal: keys typed one at a time (one every 5 ms), and all typed ahead\n"
        "at once; targets are checked on the first.\n");
    std::printf("%-24s %-15s %9s %9s %9s %9s %7s  %s\n", "key (CATTABLE over MAIN)", "terminal", "headless", "CPU",
                "typed ahd", "bytes", "writes", "against target");
    for (const Run& run : runs)
        for (const char* t : {"xterm-256color", "tmux-256color"}) {
            auto it = g_rows.find({run.name, t});
            // Looking up with find leaves out cases that no benchmark ran, where [] would add a
            // row of zeros.
            if (it == g_rows.end()) continue;
            const Row& r = it->second;
            // The targets are picked by name, so a case renamed in runs loses its target here
            // without any error.
            bool scroll =
                std::string(run.name) == "Down at the bottom row" || std::string(run.name) == "Up at the top row";
            std::printf("%-24s %-15s %7.1fus %7.1fus %7.1fus %9.0f %7.2f  writes %.2f / 1 (%s)", run.name, t,
                        r.headless_us, r.cpu_us, r.ahead_us, r.bytes, r.writes, r.writes,
                        r.writes <= 1.0 ? "met" : "MISSED");
            if (scroll)
                std::printf("; bytes %.0f / 400 = %.2f (%s)", r.bytes, r.bytes / 400, r.bytes < 400 ? "met" : "MISSED");
            if (std::string(run.name) == "Nothing changes")
                std::printf("; CPU %.1f / 50 us = %.2f (%s)", r.cpu_us, r.cpu_us / 50,
                            r.cpu_us < 50 ? "met" : "MISSED");
            std::printf("\n");
        }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    print_table();
    records::close_all();
    // Leaves the folder before deleting it, since make_files() made it the current directory.
    fs::current_path("/tmp");
    fs::remove_all("/tmp/carledger-bench-screen-" + std::to_string(getpid()));
    benchmark::Shutdown();
    return 0;
}
