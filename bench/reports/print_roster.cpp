// Printing SHORTCATLIST of a large roster into the capturing printer, beside
// a plain SQLite scan of the same file in the same key order that formats
// the same fields into the same lines.
//
//   bench_reports [--benchmark_...]    (CARLEDGER_BENCH_RECORDS, default 100000)
//
// Counters: records/s; job_MB, the bytes of one print job; heap_peak_MB, the
// most C++ heap held at once during a run above what was held before it
// (the job being collected, its copy in the capturing printer and the
// string's growth); sqlite_peak_MB, SQLite's own allocation high-water mark
// during a run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>

#include "harness/harness.h"
#include "kit/procedures.h"
#include "records/files.h"
#include "records/record_file.h"
#include "screen/format.h"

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

using records::ROS;

int record_count() {
    const char* n = std::getenv("CARLEDGER_BENCH_RECORDS");
    return n ? std::atoi(n) : 100000;
}

// The roster file, made once for the whole run in a temporary folder (in
// memory where the system has /dev/shm, so that making it is quick).
class Roster {
public:
    static Roster& get() {
        static Roster roster;
        return roster;
    }
    harness::Harness& screen() { return *harness_; }

private:
    Roster() {
        if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
        folder_ = std::make_unique<harness::TempFolder>();
        harness_ = std::make_unique<harness::Harness>();
        records::ROSTER().create();
        std::mt19937 rng(1992);
        static const char* const categories[] = {"BOX CAR", "TANK CAR", "HOPPER", "GONDOLA", "FLAT CAR",
                                                 "CABOOSE", "REEFER", "STOCK CAR", "DIESEL", "STEAM"};
        static const char* const makers[] = {"ATHEARN", "ATLAS", "WALTHERS", "KADEE", "BOWSER",
                                             "ACCURAIL", "RED CABOOSE", "INTERMOUNTAIN"};
        static const char* const roads[] = {"UP", "ATSF", "SP", "BN", "CSX", "NS", "CNW", "PRR"};
        char model[24];
        const int n = record_count();
        for (int i = 1; i <= n; ++i) {
            records::ROSTER().clear();
            // Record numbers have five digits; past 99,999 they go negative.
            ROS.RECORDNUMBER.units = i <= 99999 ? i : 99999 - i;
            ROS.CATEGORY = categories[rng() % 10];
            ROS.MODMFGR = makers[rng() % 8];
            std::snprintf(model, sizeof model, "MODEL %u", static_cast<unsigned>(rng() % 5000));
            ROS.MODMODEL = model;
            ROS.MODSCALE = rng() % 3 ? "HO" : "N";
            ROS.MODROAD = roads[rng() % 8];
            ROS.MODNUMBER.units = rng() % 1000000;
            records::ROSTER().add();
            if (records::error_code() != 0) {
                std::fprintf(stderr, "add: %s\n", records::error_text().c_str());
                std::abort();
            }
        }
    }
    std::unique_ptr<harness::TempFolder> folder_;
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
    void report(benchmark::State& state, std::size_t job_bytes) const {
        state.counters["job_MB"] = static_cast<double>(job_bytes) / 1e6;
        state.counters["heap_peak_MB"] = static_cast<double>(heap_peak.load() - heap_before) / 1e6;
        state.counters["sqlite_peak_MB"] = static_cast<double>(sqlite3_memory_highwater(0)) / 1e6;
        state.counters["records/s"] =
            benchmark::Counter(static_cast<double>(record_count()) * static_cast<double>(state.iterations()),
                               benchmark::Counter::kIsRate);
    }
};

void BM_SHORTCATLIST(benchmark::State& state) {
    harness::Harness& h = Roster::get().screen();
    std::size_t bytes = 0;
    Measure m;
    for (auto _ : state) {
        SHORTCATLIST();
        bytes = h.printer.jobs.back().size();
        h.printer.jobs.clear();
    }
    m.report(state, bytes);
    SHORTCATLIST();
    last_job[0] = std::move(h.printer.jobs.back());
    h.printer.jobs.clear();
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
    harness::Harness& h = Roster::get().screen();
    records::ROSTER().close();  // the service holds the file exclusively
    sqlite3* db = nullptr;
    sqlite3_open_v2("ROSTER.DAT", &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT CATEGORY, MODMFGR, MODMODEL, MODSCALE, MODROAD, MODNUMBER FROM records "
                       "INDEXED BY MODCATTYPE ORDER BY key_MODCATTYPE, position_copy",
                       -1, &scan, nullptr);
    const std::string heading = "                       CARLEDGER STANDARD EQUIPMENT ROSTER\r\n";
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
        return job;
    };
    std::size_t bytes = 0;
    Measure m;
    for (auto _ : state) {
        h.printer.submit(print_job());
        bytes = h.printer.jobs.back().size();
        h.printer.jobs.clear();
    }
    m.report(state, bytes);
    last_job[1] = print_job();
    sqlite3_finalize(scan);
    sqlite3_close(db);
    records::ROSTER().open();
}

BENCHMARK(BM_RawSqliteScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SHORTCATLIST)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!last_job[0].empty() && !last_job[1].empty() && last_job[0] != last_job[1]) {
        std::fprintf(stderr, "the baseline printed other bytes than SHORTCATLIST\n");
        return 1;
    }
    return 0;
}
