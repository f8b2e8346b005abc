// Printing SHORTCATLIST of a large roster, beside a plain SQLite scan of the
// same file in the same key order that formats the same fields into the
// same lines; both write their job to an unnamed temporary file (the print
// job's spool), and the printer takes the spooled job as it is.
//
//   bench_reports [--benchmark_...]
//
// CARLEDGER_BENCH_RECORDS (default 100000) sets the roster of the timed
// runs; CARLEDGER_BENCH_PEAK (default "10000,100000,1000000", empty for
// none) the rosters whose peak memory while printing is measured, each in a
// fresh process of this program (--peak N) that opens the roster and prints
// it. Roster files are made once and kept in /tmp/carledger-bench-reports.
//
// Counters: records/s; job_MB, the bytes of one print job; heap_peak_MB, the
// most C++ heap held at once during a run above what was held before it;
// sqlite_peak_MB, SQLite's own allocation high-water mark during a run.
// At the end: the median CPU time of the two against each other, and the
// peak resident memory while printing, each against its target.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bulk_load.h"
#include "harness/harness.h"
#include "kit/procedures.h"
#include "platform/ncurses_terminal.h"
#include "platform/print_spool.h"
#include "platform/printer.h"
#include "records/files.h"
#include "records/record_file.h"
#include "reports/print_job.h"
#include "screen/format.h"
#include "screen/screen.h"

extern char** environ;

// ---- C++ heap accounting -----------------------------------------------------

namespace {
std::atomic<long long> heap_now{0};
std::atomic<long long> heap_peak{0};

void* counted_alloc(std::size_t n) {
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    const long long now = heap_now += static_cast<long long>(n);
    long long peak = heap_peak.load();
    while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + 16;
}

void counted_free(void* p) noexcept {
    if (!p) return;
    char* base = static_cast<char*>(p) - 16;
    heap_now -= static_cast<long long>(*reinterpret_cast<std::size_t*>(base));
    std::free(base);
}
}  // namespace

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }

namespace {

namespace fs = std::filesystem;
using records::ROS;

const fs::path cache_dir = "/tmp/carledger-bench-reports";

int record_count() {
    const char* n = std::getenv("CARLEDGER_BENCH_RECORDS");
    return n ? std::atoi(n) : 100000;
}

void fill(int i) {
    static const char* const categories[] = {"BOX CAR", "TANK CAR", "HOPPER",    "GONDOLA", "FLAT CAR",
                                             "CABOOSE", "REEFER",   "STOCK CAR", "DIESEL",  "STEAM"};
    static const char* const makers[] = {"ATHEARN", "ATLAS",    "WALTHERS",    "KADEE",
                                         "BOWSER",  "ACCURAIL", "RED CABOOSE", "INTERMOUNTAIN"};
    static const char* const roads[] = {"UP", "ATSF", "SP", "BN", "CSX", "NS", "CNW", "PRR"};
    const auto h = static_cast<std::uint32_t>(i) * 2654435761u;
    // Record numbers have five digits; past 99,999 they go negative.
    ROS.RECORDNUMBER.units = i <= 99999 ? i : 99999 - i;
    ROS.CATEGORY = categories[h % 10];
    ROS.MODMFGR = makers[(h >> 4) % 8];
    ROS.MODMODEL = "MODEL " + std::to_string((h >> 8) % 5000);
    ROS.MODSCALE = (h >> 12) % 3 ? "HO" : "N";
    ROS.MODROAD = roads[(h >> 16) % 8];
    ROS.MODNUMBER.units = (h >> 3) % 1000000;
}

// The folder holding a roster of n records (made once, then kept).
fs::path roster_folder(int n) {
    const fs::path folder = cache_dir / ("work-" + std::to_string(n));
    if (fs::exists(folder / "ROSTER.DAT")) return folder;
    fs::create_directories(folder);
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    if (!bench::make_cached(records::File::ROSTER, n, fill, cache_dir, "roster-" + std::to_string(n) + ".DAT")) {
        std::fprintf(stderr, "could not make the roster of %d records\n", n);
        std::exit(1);
    }
    fs::current_path(here);
    return folder;
}

// A printer that takes the spooled job as it stands; it reads the job back
// only when asked to keep it.
class SpoolPrinter : public platform::PrinterDevice {
public:
    std::string name() const override { return "PRN"; }
    bool submit(std::string_view bytes) override {
        size = bytes.size();
        if (keep) kept = bytes;
        return true;
    }
    bool submit_spool(const platform::PrintSpool& job, const platform::KeepWaiting&) override {
        size = job.size();
        if (keep) kept = job.str();
        return true;
    }
    std::uint64_t size = 0;
    bool keep = false;
    std::string kept;
};

// The roster of the timed runs, open for the whole run.
class Roster {
public:
    static Roster& get() {
        static Roster roster;
        return roster;
    }
    SpoolPrinter printer;
    harness::Harness& screen() { return *harness_; }

private:
    Roster() {
        fs::current_path(roster_folder(record_count()));
        harness_ = std::make_unique<harness::Harness>();
        reports::set_printer(printer);
        records::ROSTER().open();
    }
    std::unique_ptr<harness::Harness> harness_;
};

// The last job of each benchmark, compared at the end: the baseline must
// print what SHORTCATLIST prints.
std::string last_job[2];

struct Measure {
    long long heap_before = heap_now.load();
    explicit Measure() {
        heap_peak = heap_now.load();
        sqlite3_memory_highwater(1);
    }
    void report(benchmark::State& state, std::uint64_t job_bytes) const {
        state.counters["job_MB"] = static_cast<double>(job_bytes) / 1e6;
        state.counters["heap_peak_MB"] = static_cast<double>(heap_peak.load() - heap_before) / 1e6;
        state.counters["sqlite_peak_MB"] = static_cast<double>(sqlite3_memory_highwater(0)) / 1e6;
        state.counters["records/s"] = benchmark::Counter(
            static_cast<double>(record_count()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
};

void BM_SHORTCATLIST(benchmark::State& state) {
    Roster& r = Roster::get();
    Measure m;
    for (auto _ : state) SHORTCATLIST();
    m.report(state, r.printer.size);
    r.printer.keep = true;
    SHORTCATLIST();
    last_job[0] = std::move(r.printer.kept);
    r.printer.keep = false;
}

// A pseudo-terminal of 80 x 25 whose output is read and dropped.
class DrainedPty {
public:
    DrainedPty() {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::perror("openpty");
        reader_ = std::thread([this] {
            char buf[8192];
            while (!stop_) {
                pollfd p{master_, POLLIN, 0};
                if (poll(&p, 1, 5) > 0 && read(master_, buf, sizeof buf) <= 0) break;
            }
        });
    }
    ~DrainedPty() {
        stop_ = true;
        reader_.join();
        close(master_);
        close(slave_);
    }
    int slave() const { return slave_; }

private:
    int master_ = -1, slave_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
};

// The same with the real terminal layer on a pseudo-terminal (the report
// looks at the keyboard after every structure it prints).
void BM_SHORTCATLIST_OnPty(benchmark::State& state) {
    Roster& r = Roster::get();
    DrainedPty pty;
    {
        platform::NcursesTerminal term(pty.slave(), pty.slave(), "xterm-256color");
        screen::install(term, r.screen().clock, r.screen().speaker);
        Measure m;
        for (auto _ : state) SHORTCATLIST();
        m.report(state, r.printer.size);
        screen::install(r.screen().terminal, r.screen().clock, r.screen().speaker);
        term.end();
    }
}

// ---- The baseline: the same lines straight from SQLite ----------------------

// Copies a UTF-8 text column into width columns of code page 437 (the
// roster's texts here are ASCII, so one byte a character).
void put_text(std::string& out, const unsigned char* text, int bytes, int width) {
    const int n = bytes < width ? bytes : width;
    out.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n));
    out.append(static_cast<std::size_t>(width - n), ' ');
}

void BM_RawSqliteScan(benchmark::State& state) {
    Roster& r = Roster::get();
    records::ROSTER().close();  // the service holds the file exclusively
    sqlite3* db = nullptr;
    sqlite3_open_v2("ROSTER.DAT", &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT CATEGORY, MODMFGR, MODMODEL, MODSCALE, MODROAD, MODNUMBER FROM records "
                       "INDEXED BY MODCATTYPE ORDER BY key_MODCATTYPE, position_copy",
                       -1, &scan, nullptr);
    const std::string heading = "                       CARLEDGER STANDARD EQUIPMENT ROSTER\r\n";
    platform::PrintSpool spool;
    auto print_job = [&] {
        std::string job = "\r";
        int page = 0, body = 57;
        std::string group;
        auto line = [&](int n) {
            if (body + n > 57) {
                if (page > 0) {
                    job += '\r';
                    job.append(static_cast<std::size_t>(57 - body), '\n');
                    job += "\r\n\n\n\n\r";
                }
                ++page;
                job += heading;
                job += "  " + screen::format_date({1992, 3, 5}, 4) + std::string(46, ' ') + "Page " +
                       screen::format_number(page, 0, screen::SHAPE_3) + "\r\n\r\n";
                job += "  Model Manufacturer    Model                  Scale   Railroad  Road Number\r\n";
                job += "  " + std::string(75, '-') + "\r\n";
                body = 0;
            }
            body += n;
        };
        while (sqlite3_step(scan) == SQLITE_ROW) {
            if (job.size() >= 64 * 1024) {
                spool.append(job);
                job.clear();
            }
            const auto* category = sqlite3_column_text(scan, 0);
            const int category_bytes = sqlite3_column_bytes(scan, 0);
            if (group.size() != static_cast<std::size_t>(category_bytes) ||
                std::memcmp(group.data(), category, group.size()) != 0) {
                if (!group.empty()) {
                    line(1);
                    job += std::string(80, '=') + "\r\n";
                }
                group.assign(reinterpret_cast<const char*>(category), static_cast<std::size_t>(category_bytes));
                line(3);
                job += "\r\nEquipment Category/Type   ";
                put_text(job, category, category_bytes, 30);
                job += "\r\n\r\n";
            }
            line(2);
            job += "\r\n  ";
            put_text(job, sqlite3_column_text(scan, 1), sqlite3_column_bytes(scan, 1), 20);
            job += "  ";
            put_text(job, sqlite3_column_text(scan, 2), sqlite3_column_bytes(scan, 2), 20);
            job += "   ";
            put_text(job, sqlite3_column_text(scan, 3), sqlite3_column_bytes(scan, 3), 4);
            job += "    ";
            put_text(job, sqlite3_column_text(scan, 4), sqlite3_column_bytes(scan, 4), 6);
            job += "    ";
            job += screen::format_number(sqlite3_column_int64(scan, 5), 0, screen::SHAPE_ROAD);
            job += "\r\n";
        }
        sqlite3_reset(scan);
        line(1);
        job += std::string(80, '=') + "\r\n\r";
        job += '\r';
        job.append(static_cast<std::size_t>(57 - body), '\n');
        job += "\r\n\n\n\n\r";
        spool.append(job);
        r.printer.submit_spool(spool, [] { return true; });
        spool.clear();
    };
    Measure m;
    for (auto _ : state) print_job();
    m.report(state, r.printer.size);
    r.printer.keep = true;
    print_job();
    last_job[1] = std::move(r.printer.kept);
    r.printer.keep = false;
    sqlite3_finalize(scan);
    sqlite3_close(db);
    records::ROSTER().open();
}

BENCHMARK(BM_RawSqliteScan)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SHORTCATLIST)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SHORTCATLIST_OnPty)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// ---- Peak memory while printing, each roster in a fresh process -------------

long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}

// The child: opens the roster of n records and prints it; prints its
// resident memory before printing and the peak while printing, in kB.
int peak_child(int n) {
    fs::current_path(roster_folder(n));
    harness::Harness h;
    SpoolPrinter printer;
    reports::set_printer(printer);
    records::ROSTER().open();
    if (records::error_code() != 0) return 1;
    const long before = status_kb("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const bool reset = status_kb("VmHWM") <= before + 64;
    SHORTCATLIST();
    std::printf("%ld %ld %d %llu\n", before, status_kb("VmHWM"), reset ? 1 : 0,
                static_cast<unsigned long long>(printer.size));
    records::close_all();
    return 0;
}

struct Peak {
    long before_kb = 0, peak_kb = 0;
    bool reset = false;
    unsigned long long job_bytes = 0;
};

bool run_peak(int n, Peak& peak) {
    roster_folder(n);  // made here, so that the child only opens it
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = fs::read_symlink("/proc/self/exe").string(), flag = "--peak", count = std::to_string(n);
    char* argv[] = {self.data(), flag.data(), count.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buf[256];
    for (ssize_t got; (got = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    int reset = 0;
    std::istringstream in(text);
    if (!(in >> peak.before_kb >> peak.peak_kb >> reset >> peak.job_bytes)) return false;
    peak.reset = reset != 0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<int> peak_sizes() {
    const char* env = std::getenv("CARLEDGER_BENCH_PEAK");
    std::string list = env ? env : "10000,100000,1000000";
    std::vector<int> sizes;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) sizes.push_back(std::atoi(item.c_str()));
    return sizes;
}

// Keeps the medians while the console shows every line.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median") cpu_ms[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpu_ms;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0) return peak_child(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int code = 0;
    if (!last_job[0].empty() && !last_job[1].empty() && last_job[0] != last_job[1]) {
        std::fprintf(stderr, "the baseline printed other bytes than SHORTCATLIST\n");
        code = 1;
    }
    const auto raw = reporter.cpu_ms.find("BM_RawSqliteScan");
    for (const char* name : {"BM_SHORTCATLIST", "BM_SHORTCATLIST_OnPty"}) {
        const auto cat = reporter.cpu_ms.find(name);
        if (cat != reporter.cpu_ms.end() && raw != reporter.cpu_ms.end() && raw->second > 0)
            std::printf(
                "printing %d records, median CPU: %s %.1f ms / raw ordered scan %.1f ms = %.2fx "
                "(target under 2x)\n",
                record_count(), name, cat->second, raw->second, cat->second / raw->second);
    }
    records::close_all();  // the timed runs' roster may be one of them
    for (int n : peak_sizes()) {
        Peak p;
        if (!run_peak(n, p)) {
            std::fprintf(stderr, "peak memory of printing %d records: the run failed\n", n);
            code = 1;
            continue;
        }
        std::printf(
            "printing %d records: peak resident memory %.1f MB (%.1f MB before printing, job %.1f MB)%s"
            " (target under 16 MB)\n",
            n, static_cast<double>(p.peak_kb) / 1024, static_cast<double>(p.before_kb) / 1024,
            static_cast<double>(p.job_bytes) / 1e6, p.reset ? "" : ", peak of the whole process");
    }
    return code;
}
