/*
 * Turns the advance of a long database job into percentages for a hook. LongWork sets the plan and
 * attaches a handler to the connection; progress_pass() opens a pass, and handler calls or row
 * counts move it forward until the destructor clears the state. That state is a single global, so
 * one job runs at a time.
 */
#include "records/progress.h"

#include <algorithm>
#include <chrono>

#include "records/record_file.h"

namespace records {

namespace {

constexpr int STEPS_A_CALL = 1000;  // virtual machine steps between calls of the handler
constexpr auto REPORT_EVERY = std::chrono::milliseconds(100);

ProgressHook hook;

struct Work {
    bool active = false;
    double planned = 1;  // cost a record, all passes together
    std::int64_t rows = 1;
    double done = 0;         // cost a record of the passes finished
    int current = -1;        // the pass under way, -1 before the first
    double cost = 0;         // of the current pass
    double steps = 0;        // a record, of the current pass; 0: it counts rows
    std::int64_t calls = 0;  // handler calls in the current pass
    std::int64_t rows_read = 0;
    int reported = 0;
    std::chrono::steady_clock::time_point last_report;
} work;

void report() {
    double within = 0;
    if (work.current >= 0) {
        within = work.steps <= 0
                     ? static_cast<double>(work.rows_read) / static_cast<double>(work.rows)
                     : static_cast<double>(work.calls) * STEPS_A_CALL / (work.steps * static_cast<double>(work.rows));
    }
    // The 0.99 cap keeps a pass that outruns its estimate from spilling into the next one. With 4
    // planned, 1 done and a pass of cost 2 half through, the share is (1 + 0.5 * 2) / 4, or 50
    // percent.
    const double share = (work.done + std::min(within, 0.99) * work.cost) / work.planned;
    const int percent = std::min(99, static_cast<int>(share * 100));
    // progress_add() can lower the share, so a figure not above the last one is held back.
    if (percent <= work.reported) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - work.last_report < REPORT_EVERY) return;
    work.reported = percent;
    work.last_report = now;
    if (hook) hook(percent);
}

int on_steps(void*) {
    if (!work.active) return 0;
    ++work.calls;
    report();
    return 0;  // never interrupts the work
}

}  // namespace

void set_progress_hook(ProgressHook h) { hook = std::move(h); }

LongWork::LongWork(const Connection& c, double cost_per_row, std::int64_t rows) : c_(c) {
    work = Work{};
    work.active = true;
    work.planned = std::max(cost_per_row, 1.0);
    work.rows = std::max<std::int64_t>(rows, 1);
    work.last_report = std::chrono::steady_clock::now();
    progress_attach(c.db);
}

LongWork::~LongWork() {
    if (c_.db) sqlite3_progress_handler(c_.db, 0, nullptr, nullptr);
    work = Work{};
}

void progress_attach(sqlite3* db) {
    if (!work.active || !db) return;
    sqlite3_progress_handler(db, STEPS_A_CALL, on_steps, nullptr);
}

void progress_pass(double cost, double steps) {
    if (!work.active) return;
    if (work.current >= 0) work.done += work.cost;
    ++work.current;
    work.cost = cost;
    // A negative count means that the cost also serves as the steps a record takes.
    work.steps = steps < 0 ? cost : steps;
    work.calls = 0;
    work.rows_read = 0;
    report();
}

void progress_add(double cost_per_row) {
    if (work.active) work.planned += cost_per_row;
}

void progress_rows(std::int64_t done) {
    if (!work.active) return;
    work.rows_read = done;
    // The argument is a running total, so a caller whose totals skip the multiples of 1024 brings
    // no report from here.
    if (done % 1024 == 0) report();
}

// The highest position stands in for the count: records at 1, 2 and 9 give 9. An empty table or a
// failed query gives 0, which LongWork raises to 1.
std::int64_t rows_of(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    std::int64_t rows = 0;
    if (sqlite3_prepare_v2(db, "SELECT max(position) FROM records", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        rows = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return rows;
}

}  // namespace records
