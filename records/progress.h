// Progress of long work on a record file (a key rebuild, a layout upgrade,
// the whole check of the keys), reported to the progress hook of
// record_file.h as the whole percentage done: only when it grew, and at
// most ten times a second (so work that ends within a tenth of a second
// reports nothing).
//
// A LongWork is planned as passes over the file's `rows` records, each
// with its cost a record, all the passes together `cost_per_row` (in steps
// of SQLite's virtual machine, about; file_checks.h has the figures). Each
// pass begins with pass(): one that SQLite runs tells how far it is by the
// steps it has taken (counted on the connection the work runs on); one the
// program steps itself tells it by rows(). The share never goes back and
// stays below 100 until the work ends. One LongWork at a time; the free
// functions do nothing without one.
#pragma once

#include <sqlite3.h>

#include <cstdint>

#include "records/connection.h"

namespace records {

// The work runs on the connection `c`; when it ends, it stops counting on
// whatever database `c` then holds.
class LongWork {
public:
    LongWork(const Connection& c, double cost_per_row, std::int64_t rows);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

private:
    const Connection& c_;
};

// Counts the virtual machine steps of another database too (the new file
// of a rebuild by copy, opened on the same connection).
void progress_attach(sqlite3* db);
// The next pass and its cost a record; the steps it takes a record, when
// they differ from the cost (a step that works long), or 0 for a pass that
// reports rows().
void progress_pass(double cost, double steps = -1);
// More work than planned (a rebuild that has to copy the records).
void progress_add(double cost_per_row);
// Records read so far in the current pass.
void progress_rows(std::int64_t done);

// The records a long work goes over: the highest position, found at once.
std::int64_t rows_of(sqlite3* db);

}  // namespace records
