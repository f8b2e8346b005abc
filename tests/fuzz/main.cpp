// carledger-fuzz: a random user over the whole program, headless.
//
//   carledger-fuzz [--seed S] [--keys N] [--runs R] [--require-coverage] [--damage-keys]
//                  [--disk-faults]
//
// Each run takes the next seed: it makes small record files in a fresh
// temporary folder, starts the program body on the scripted devices and
// types N keys, starting the program again whenever the walk leaves it.
// At every key it looks for the stop window (a file error, which sound
// files never give). After every end of the program it checks the record
// files and the printed jobs, and now and then edits the files as another
// SQLite tool may. A watchdog ends the driver when the program has not come
// back to the keyboard within a minute.
//
// --damage-keys also damages a roster key between runs of the program; the
// stop window's "INVALID KEY FILE" is then allowed until the next start
// has mended the key. --disk-faults makes the disk fail now and then, a few
// reads, writes or syncs at a time; a run that the user ends with Abort in
// the disk's device-error window has its model made again from the files,
// since the write it cut short may or may not be there.
//
// It prints what each run did and how often each procedure was entered.
// Exit status: 0 sound, 1 a fault found, 2 a procedure not reached (with
// --require-coverage), 3 a hang.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/devices.h"
#include "app/startup.h"
#include "harness/harness.h"
#include "job_checks.h"
#include "procedure_trace.h"
#include "random_keyboard.h"
#include "record_files.h"
#include "records/fault_injection.h"
#include "records/record_file.h"
#include "reports/print_job.h"
#include "screen/screen.h"

namespace {

using namespace fuzz;

std::atomic<long> progress{0};
std::atomic<std::uint64_t> watched_seed{0};

std::string file_bytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string open_list() {
    std::string s;
    for (Proc p : open_procedures()) (s += s.empty() ? "" : " > ") += name_of(p);
    return s.empty() ? "(none)" : s;
}

bool shown(std::string_view text) {
    const platform::Cells& cells = screen::cells();
    std::string row;
    for (int r = 0; r < platform::ROWS; ++r) {
        row.clear();
        for (int c = 0; c < platform::COLS; ++c)
            row += static_cast<char>(cells[static_cast<std::size_t>(r * platform::COLS + c)].ch);
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string screen_dump() {
    std::string out;
    const platform::Cells& cells = screen::cells();
    for (int r = 0; r < platform::ROWS; ++r) {
        std::string row;
        for (int c = 0; c < platform::COLS; ++c)
            row += static_cast<char>(cells[static_cast<std::size_t>(r * platform::COLS + c)].ch);
        out += "  |" + harness::utf8_of(row) + "|\n";
    }
    return out;
}

struct RunResult {
    long keys = 0;
    long sessions = 0;
    long window_ends = 0;  // the program ended through the device-error window's Abort
    long hangs = 0;
    long problems = 0;
    long edits = 0;        // other tools' edits between runs of the program
    long damages = 0;      // keys damaged between runs
    long disk_faults = 0;  // faults armed
    int files_changed = 0;
};

RunResult run(std::uint64_t seed, long key_count, bool damage, bool disk_faults,
              std::array<long, PROC_COUNT>& coverage) {
    RunResult result;
    harness::TempFolder folder;
    std::mt19937_64 rng(seed);
    Model model;
    const std::vector<std::string> words = make_files(rng, model);
    const char* names[] = {"RRCAT.DAT", "ROSTER.DAT", "SCALES.DAT", "ROADNAME.DAT"};
    std::vector<std::string> before;
    for (const char* n : names) before.push_back(file_bytes(n));

    harness::FakeClock clock;
    harness::RecordingSpeaker speaker;
    RandomKeyboard keyboard(rng(), key_count, clock, words, progress);
    CheckingPrinter printer(rng());
    printer.describe = [] { return "  open: " + open_list() + "\n" + screen_dump(); };
    screen::reset();
    screen::install(keyboard, clock, speaker);
    reports::set_printer(printer);
    connect_disk_faults();
    reset_trace();
    FormWatch watch(model);
    set_trace_hooks({[&](Proc p) { watch.before(p); }, [&](Proc p) { watch.after(p); }});

    std::vector<std::string> problems;
    auto where = [] { return "  open: " + open_list() + "\n" + screen_dump(); };
    keyboard.describe = where;
    auto report = [&](const std::string& what, const std::string& at) {
        problems.push_back(what);
        std::fprintf(stderr, "seed %llu, key %ld: %s\n  last keys:", static_cast<unsigned long long>(seed),
                     keyboard.keys_read(), what.c_str());
        for (int k : keyboard.recent_keys()) std::fprintf(stderr, " %d", k);
        std::fprintf(stderr, "\n%s", at.c_str());
    };

    bool stop_seen = false;
    bool damaged = false, marked = false;  // a key damaged on purpose; the next start told to check
    std::mt19937_64 faults(rng());
    bool fault_armed = false;
    keyboard.on_key = [&] {
        if (disk_faults && faults() % 300 == 0) {
            const auto on = static_cast<records::testing::FaultOn>(faults() % 3);
            records::testing::arm_disk_fault({.on = on,
                                              .after = static_cast<int>(faults() % 6),
                                              .count = 1 + static_cast<int>(faults() % 3),
                                              .disk_full = faults() % 4 == 0});
            fault_armed = true;
            ++result.disk_faults;
        }
        if (shown(screen::STOP_TITLE) && !(damaged && !marked && shown("INVALID KEY FILE"))) {
            if (!stop_seen) report("the stop window was shown", where());
            stop_seen = true;
        } else {
            stop_seen = false;
        }
    };
    for (;;) {
        ++result.sessions;
        bool stopped = false;
        bool aborted = false;
        screen::reset();  // as a fresh start of the program finds the screen
        try {
            program_body();
        } catch (const screen::EndProgram&) {
            // Abort in a device-error window, or Esc in a stop window,
            // which is reported on its own.
            ++result.window_ends;
            aborted = true;
        } catch (const Stop& s) {
            report(s.reason, s.where);
            stopped = true;
            if (s.reason.find("polled") != std::string::npos) ++result.hangs;
        }
        records::close_all();
        const bool cut_short = fault_armed && aborted && records::testing::disk_faults_injected() > 0;
        records::testing::disarm_disk_fault();
        fault_armed = false;
        if (cut_short) reload_model(model);
        // The end of the process drops a job that a print procedure left by
        // the program-end signal had begun; the next start begins empty.
        struct Sink : platform::PrinterDevice {
            std::string name() const override { return "NUL"; }
            bool submit(std::string_view) override { return true; }
        } sink;
        reports::set_printer(sink);
        reports::submit_job();
        reports::set_printer(printer);
        for (const std::string& p : check_files(model, damaged && !marked)) report(p, "");
        std::vector<std::string> failed;
        if (damaged && marked) {
            damaged = marked = false;  // this run's start checked every key and mended them
        } else if (damaged) {
            mark_keys_suspect(failed);
            marked = true;
        }
        for (const std::string& p : printer.problems) report(p, printer.where);
        printer.problems.clear();
        printer.where.clear();
        // A fault found ends the run: its seed and key count reproduce it.
        if (stopped || !problems.empty() || keyboard.winding_down()) break;
        if (rng() % 4 == 0 && !other_tool_edit(rng, model, failed).empty()) ++result.edits;
        if (damage && !damaged && rng() % 6 == 0 && !damage_key(rng, failed).empty()) {
            damaged = true;
            ++result.damages;
        }
        for (const std::string& p : failed) report(p, "");
        if (!problems.empty()) break;
    }
    set_trace_hooks({});
    reports::set_printer(nullptr);
    screen::reset();
    screen::uninstall();

    for (int i = 0; i < 4; ++i)
        if (file_bytes(names[i]) != before[static_cast<std::size_t>(i)]) ++result.files_changed;
    for (int i = 0; i < PROC_COUNT; ++i)
        coverage[static_cast<std::size_t>(i)] += entries()[static_cast<std::size_t>(i)];
    result.keys = keyboard.keys_read();
    result.problems = static_cast<long>(problems.size());
    std::printf(
        "seed %llu: %ld keys, %ld program starts, %ld steers, %ld adds, %ld changes, %ld deletes reported, "
        "%ld jobs printed, %ld refused, %ld ends by Abort, %ld other tools' edits, %ld keys damaged, %ld disk faults armed, %d files changed, %ld faults\n",
        static_cast<unsigned long long>(seed), result.keys, result.sessions, keyboard.steers(), model.adds,
        model.changes, model.deletes, printer.jobs, printer.failed, result.window_ends, result.edits, result.damages,
        result.disk_faults, result.files_changed, result.problems);
    std::fflush(stdout);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    long keys = 10000;
    long runs = 1;
    bool require_coverage = false;
    bool damage = false;
    bool disk_faults = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--keys" && i + 1 < argc)
            keys = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--require-coverage")
            require_coverage = true;
        else if (a == "--damage-keys")
            damage = true;
        else if (a == "--disk-faults")
            disk_faults = true;
        else {
            std::fprintf(
                stderr,
                "usage: carledger-fuzz [--seed S] [--keys N] [--runs R] [--require-coverage] [--damage-keys] [--disk-faults]\n");
            return 64;
        }
    }

    // The watchdog: a key must be asked for at least once a minute.
    std::thread([] {
        long last = -1;
        int still = 0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const long now = progress.load();
            still = now == last ? still + 1 : 0;
            last = now;
            if (still >= 60) {
                std::fprintf(stderr,
                             "seed %llu: hang: the program did not come back to the keyboard for 60 s (at call %ld)\n",
                             static_cast<unsigned long long>(watched_seed.load()), now);
                std::_Exit(3);
            }
        }
    }).detach();

    std::array<long, PROC_COUNT> coverage{};
    long total_keys = 0, faults = 0, hangs = 0, changed = 0;
    for (long r = 0; r < runs; ++r) {
        watched_seed = seed + static_cast<std::uint64_t>(r);
        const RunResult result = run(seed + static_cast<std::uint64_t>(r), keys, damage, disk_faults, coverage);
        total_keys += result.keys;
        faults += result.problems;
        hangs += result.hangs;
        changed += result.files_changed;
    }

    std::printf("procedures entered:");
    std::string missing;
    for (int i = 0; i < PROC_COUNT; ++i) {
        std::printf(" %s %ld", std::string(name_of(static_cast<Proc>(i))).c_str(),
                    coverage[static_cast<std::size_t>(i)]);
        if (coverage[static_cast<std::size_t>(i)] == 0) (missing += " ") += name_of(static_cast<Proc>(i));
    }
    std::printf("\ntotal: %ld runs, %ld keys, %ld faults, %ld hangs, %ld files changed%s%s\n", runs, total_keys, faults,
                hangs, changed, missing.empty() ? "" : "; not reached:", missing.c_str());
    if (hangs > 0) return 3;
    if (faults > 0) return 1;
    if (require_coverage && !missing.empty()) return 2;
    return 0;
}
