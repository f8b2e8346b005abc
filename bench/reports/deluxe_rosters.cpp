// The DELUXE rosters of large files, each beside a baseline in the same run.
//
//   bench_reports --benchmark_filter='Roadname|Seltype'
//
// (a) RPT_ROADNAME of 100,000 records beside a plain SQLite scan of the same
//     file in the same key order that formats the same bytes (checked equal).
// (b) RPT_SELTYPE of a category-type of 100 records inside a roster of
//     1,000,000 records beside the same report of a roster holding only
//     those 100 records (jobs checked equal): the cost follows the selection.
//
// Counters: records/s (records printed); job_MB, the bytes of one job;
// sqlite_peak_MB, SQLite's own allocation high-water mark during the runs;
// heap_growth_MB, the heap held after the runs beyond what was held before
// them, the last job included. The files are made once and kept in
// /tmp/carledger-bench-deluxe.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/bulk_load.h"
#include "harness/harness.h"
#include "kit/procedures.h"
#include "records/files.h"
#include "records/record_file.h"
#include "reports/print_job.h"
#include "screen/format.h"
#include "screen/screen.h"

namespace {

namespace fs = std::filesystem;
using records::CAT;
using records::ROS;

const fs::path cache_dir = "/tmp/carledger-bench-deluxe";
constexpr int ROADNAME_RECORDS = 100000;
constexpr int BIG_RECORDS = 1000000;
constexpr int SELECTED_EVERY = 10000;  // every 10,000th record of the big roster is a PULLMAN
constexpr const char* SELECTED = "PULLMAN";

const char* const categories[] = {"BOX CAR", "TANK CAR", "HOPPER",    "GONDOLA", "FLAT CAR",
                                  "CABOOSE", "REEFER",   "STOCK CAR", "DIESEL"};
const char* const makers[] = {"ATHEARN", "ATLAS", "WALTHERS", "KADEE", "BOWSER", "ACCURAIL", "INTERMOUNTAIN"};
const char* const roads[] = {"UP", "ATSF", "SP", "BN", "CSX", "NS", "CNW", "PRR", "NYC"};
const char* const materials[] = {"PLASTIC", "BRASS", "RESIN", "WOOD", "DIE-CAST"};

// Record i of the rosters; its fields depend on i alone.
void fill(int i) {
    const auto u = static_cast<unsigned>(i) * 2654435761u;
    ROS.RECORDNUMBER.units = i;
    ROS.CATEGORY = i % SELECTED_EVERY == 0 ? SELECTED : categories[u % 9];
    ROS.MODMFGR = makers[(u >> 4) % 7];
    ROS.MODMODEL = "MODEL " + std::to_string((u >> 8) % 5000);
    ROS.MODSCALE = (u >> 12) % 3 ? "HO" : "N";
    ROS.MODROAD = roads[(u >> 16) % 9];
    ROS.MODNUMBER.units = (u >> 10) % 1000000;
    ROS.MODMATERIAL = materials[(u >> 20) % 5];
    ROS.PROMFGR = makers[(u >> 24) % 7];
    ROS.PROMODEL = "PROTO " + std::to_string((u >> 6) % 300);
    ROS.CURRENTVALUE.units = (u >> 3) % 5000000;  // up to 49,999.99
}

// The one set of devices of these benchmarks, installed afresh by each.
harness::Harness& devices() {
    static harness::Harness h;
    screen::reset();
    screen::install(h.terminal, h.clock, h.speaker);
    reports::set_printer(h.printer);
    h.clock.set_time(12, 0);
    return h;
}

// The folder holding the roster `name`, made from the cache; the roster is
// open in it while the Place lives.
class Place {
public:
    Place(const std::string& name, int n, const std::function<void(int)>& fill_record) : previous_(fs::current_path()) {
        records::close_all();
        const fs::path work = cache_dir / ("work-" + name);
        fs::create_directories(work);
        fs::current_path(work);
        ok_ = fs::exists("ROSTER.DAT") || bench::make_cached(records::File::ROSTER, n, fill_record, cache_dir, name);
        records::ROSTER().open();
        ok_ = ok_ && records::error_code() == 0;
    }
    ~Place() {
        records::close_all();
        fs::current_path(previous_);
        if (fs::exists("ROSTER.DAT")) records::ROSTER().open();  // a file the caller had open
    }
    bool ok() const { return ok_; }

private:
    fs::path previous_;
    bool ok_ = false;
};

// Bytes of heap in use, large blocks included.
std::size_t heap_held() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Measure {
    std::size_t heap_before = heap_held();
    Measure() { sqlite3_memory_highwater(1); }
    void report(benchmark::State& state, int records, std::size_t job_bytes) const {
        state.counters["job_MB"] = static_cast<double>(job_bytes) / 1e6;
        state.counters["sqlite_peak_MB"] = static_cast<double>(sqlite3_memory_highwater(0)) / 1e6;
        state.counters["heap_growth_MB"] = (static_cast<double>(heap_held()) - static_cast<double>(heap_before)) / 1e6;
        state.counters["records/s"] = benchmark::Counter(
            static_cast<double>(records) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
};

// The last job of each side of a pair; the side that runs second compares.
struct Pair {
    std::string job[2];
    void keep(benchmark::State& state, int side, std::string bytes) {
        job[side] = std::move(bytes);
        if (!job[0].empty() && !job[1].empty() && job[0] != job[1])
            state.SkipWithError("the two sides printed different bytes");
    }
};
Pair roadname_pair, seltype_pair;

// Runs the report procedure over and over; keeps the last job.
void run_report(benchmark::State& state, void (*report)(), void (*before)(), int records, Pair& pair, int side) {
    harness::Harness& h = devices();
    Measure m;
    std::size_t bytes = 0;
    for (auto _ : state) {
        h.clock.set_time(12, 0);
        if (before) before();
        report();
        bytes = h.printer.jobs.back().size();
        h.printer.jobs.clear();
    }
    h.clock.set_time(12, 0);
    if (before) before();
    report();
    m.report(state, records, bytes);
    pair.keep(state, side, std::move(h.printer.jobs.back()));
    h.printer.jobs.clear();
}

// ---- (a) RPT_ROADNAME beside a plain ordered scan -----------------------------

void BM_RPT_ROADNAME(benchmark::State& state) {
    Place place("roadname-100000.DAT", ROADNAME_RECORDS, fill);
    if (!place.ok()) return state.SkipWithError("no roster");
    run_report(state, RPT_ROADNAME, nullptr, ROADNAME_RECORDS, roadname_pair, 0);
}

void put_text(std::string& out, const unsigned char* text, int bytes, int width) {
    const int n = bytes < width ? bytes : width;
    out.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n));
    out.append(static_cast<std::size_t>(width - n), ' ');
}
void put_column(std::string& out, sqlite3_stmt* s, int col, int width) {
    put_text(out, sqlite3_column_text(s, col), sqlite3_column_bytes(s, col), width);
}

// The same page layout as RPT_ROADNAME, written out by hand.
std::string roadname_job(sqlite3_stmt* scan) {
    constexpr int page_length = 56;
    std::string job = "\r";
    int page = 0, body = 0;
    auto heading = [&] {
        ++page;
        job += std::string(21, ' ') + "MODEL RAILROAD CARLEDGER DELUXE ROSTER\r\n";
        job += "   " + screen::format_date(screen::today(), 4) + std::string(45, ' ') + "Page " +
               screen::format_number(page, 0, screen::SHAPE_3) + "\r\n\r\n";
        job += "   Model Railroad   Equipment Category - Type        Material           Value\r\n";
        job += "   & Road Number    Model                               Scale\r\n";
        job += "   " + std::string(74, '-') + "\r\n";
        body = 0;
    };
    auto footer = [&] {
        job += '\r';
        job.append(static_cast<std::size_t>(page_length - body), '\n');
        job += "\r\n\n\n\n\r";
    };
    auto lines = [&](int n) {
        if (body + n > page_length) {
            footer();
            heading();
        }
        body += n;
    };
    heading();
    std::int64_t pieces = 0, value = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
        lines(3);
        job += "\r\n       ";
        put_column(job, scan, 0, 6);
        job += "       ";
        put_column(job, scan, 1, 30);
        job += "   ";
        put_column(job, scan, 2, 10);
        job += "   $";
        const std::int64_t v = sqlite3_column_int64(scan, 3);
        job += screen::format_number(v, 2, screen::SHAPE_10);
        job += "\r\n   ";
        job += screen::format_number(sqlite3_column_int64(scan, 4), 0, screen::SHAPE_ROAD);
        job += "     ";
        put_column(job, scan, 5, 20);
        job += std::string(17, ' ');
        put_column(job, scan, 6, 4);
        job += "\r\n";
        ++pieces;
        value += v;
    }
    sqlite3_reset(scan);
    lines(4);
    job += "   " + std::string(74, '-') + "\r\n";
    job += std::string(22, ' ') + "Total model pieces listed is..." +
           screen::format_number(pieces, 0, screen::SHAPE_5) + "\r\n";
    job += std::string(21, ' ') + "Total listed value is...$ " + screen::format_number(value, 2, screen::SHAPE_12) +
           "\r\n";
    job += std::string(79, '=') + "\r\n";
    footer();
    return job;
}

void BM_RawRoadnameScan(benchmark::State& state) {
    Place place("roadname-100000.DAT", ROADNAME_RECORDS, fill);
    if (!place.ok()) return state.SkipWithError("no roster");
    harness::Harness& h = devices();
    records::ROSTER().close();  // the service holds the file exclusively
    sqlite3* db = nullptr;
    sqlite3_open_v2("ROSTER.DAT", &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT MODROAD, CATEGORY, MODMATERIAL, CURRENTVALUE, MODNUMBER, MODMODEL, MODSCALE "
                       "FROM records INDEXED BY MODROADNAME ORDER BY key_MODROADNAME, position_copy",
                       -1, &scan, nullptr);
    Measure m;
    std::size_t bytes = 0;
    for (auto _ : state) {
        h.printer.submit(roadname_job(scan));
        bytes = h.printer.jobs.back().size();
        h.printer.jobs.clear();
    }
    m.report(state, ROADNAME_RECORDS, bytes);
    roadname_pair.keep(state, 1, roadname_job(scan));
    sqlite3_finalize(scan);
    sqlite3_close(db);
}

// ---- (b) RPT_SELTYPE: the selection inside a large roster, and alone ----------

void pick_selected() {
    CAT.CATEGORY = SELECTED;
    ROS.CATEGORY = SELECTED;
}

void BM_RPT_SELTYPE_InMillionRecords(benchmark::State& state) {
    Place place("roster-1000000.DAT", BIG_RECORDS, fill);
    if (!place.ok()) return state.SkipWithError("no roster");
    run_report(state, RPT_SELTYPE, pick_selected, BIG_RECORDS / SELECTED_EVERY, seltype_pair, 0);
}

void BM_RPT_SELTYPE_AloneInItsRoster(benchmark::State& state) {
    Place place("selected-100.DAT", BIG_RECORDS / SELECTED_EVERY, [](int j) { fill(j * SELECTED_EVERY); });
    if (!place.ok()) return state.SkipWithError("no roster");
    run_report(state, RPT_SELTYPE, pick_selected, BIG_RECORDS / SELECTED_EVERY, seltype_pair, 1);
}

BENCHMARK(BM_RawRoadnameScan)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RPT_ROADNAME)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RPT_SELTYPE_AloneInItsRoster)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RPT_SELTYPE_InMillionRecords)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
