// Opening a record file: the checks that prove a file is ours and sound
// before the program uses it, the upgrade of a file of the previous
// layout, and the keys of rows that other tools added or changed.
//
// In the order opening runs them:
// - check_header(): a plain read of the header of the file at `path` (the
//   name, or the file a link of that name points to) before SQLite touches
//   it: 2 when the file is missing (3 when the folder itself is gone), 5
//   when it may not be read and written or is not a regular file, 47 for a
//   file that is not an SQLite database of ours in a layout version this
//   program knows (the current one or the one before);
// - check_identity(): the first access through SQLite, which takes the
//   exclusive lock, reads the application id and user_version again;
// - check_schema(): the stored schema against the program's own SQL text:
//   47 for another record layout, 42 for another key declaration, 73
//   without notes, 60 for other notes, 46 for a key (or in the current
//   layout a trigger, the partial index or the table `state`) missing or
//   made otherwise; the keys are left out when `keys` is false;
// - check_log(): run when a log with frames lay beside the file at `path`,
//   before anything writes: a row of `records` that is not a row of this
//   file (a key neither NULL, still to be made, nor a value of its key's
//   length; a position copy that is not a number; in the previous layout a
//   field missing) and
//   that the file without the log does not hold comes from the log: a log
//   written for another file and put beside this one, which would mix that
//   file's pages into this one. It is refused with 47, and closing without
//   a checkpoint leaves the file and the log as they were;
// - probe_ends(): the first and last record and notes and, with `keys`, the
//   first and last entry of every key, read in one statement, so that a
//   damaged end is found (38, 47, 60);
// - upgrade_layout(): a file of the previous layout becomes one of the
//   current layout in one transaction, every record and note kept and
//   every key made anew from its fields; 40 when two records share a value
//   of a key that refuses duplicates, and then nothing changes;
// - make_pending_keys(): the keys of the rows that other tools inserted or
//   changed (their keys NULL, found through the partial index, so the cost
//   follows their count), in one transaction; 40 as above;
// - verify_keys(): the whole check, run when the keys are suspect (the last
//   use of the file did not end cleanly, or met a damaged key): SQLite's
//   check of the pages of the records and their indexes; every stored key
//   value and position copy against what the record's fields make; every
//   index read in its order, each entry beyond the one before, and its
//   entries' fingerprint against that of the key values made from the
//   records, so that an index holds exactly the entries it should. 38 when
//   a key is damaged; seconds at a million records.
// Nothing writes before check_identity() has proved the file ours.
#pragma once

#include <string>

#include "records/connection.h"
#include "records/layout.h"

namespace records {

int check_header(const std::string& path, int& version);
int check_identity(const Connection& c, int version);
int check_schema(const Connection& c, const FileDef& d, int version, bool keys);
int check_log(const Connection& c, const FileDef& d, int version, const std::string& path);
int probe_ends(const Connection& c, const FileDef& d, bool keys);
int upgrade_layout(const Connection& c, const FileDef& d);
int make_pending_keys(const Connection& c, const FileDef& d);
int verify_keys(const Connection& c, const FileDef& d);

// The mark in the table `state` that a damaged key was met.
int keys_suspect(const Connection& c, bool& suspect);
int mark_keys_suspect(const Connection& c, bool suspect);

// 40 when two records share a value of a key that refuses duplicates; a
// pass over the records (progress.h) for each such key.
int find_duplicates(const Connection& c, const FileDef& d);
int unique_keys(const FileDef& d);

// The cost of the passes over the records of the long work (progress.h):
// steps of SQLite's virtual machine a record, about, as measured here, and
// for the passes whose steps take much longer than most (checking pages,
// copying into indexes), what their time is worth in such steps.
inline constexpr double STEPS_A_KEY = 8;       // making one key value from the fields
inline constexpr double STEPS_INDEXING = 10;   // putting a record into an index
inline constexpr double STEPS_PENDING = 20;    // the index of the keys still to be made
inline constexpr double STEPS_GROUPING = 17;   // looking for a duplicate of a key that refuses them
inline constexpr double STEPS_UPGRADING = 20;  // a record copied to the table of the new layout
inline constexpr double STEPS_COPYING = 105;   // a record copied into a new file with its indexes
inline constexpr double COST_COPYING = 450;
inline constexpr double COST_PAGES = 25;         // SQLite's check of the pages (one step)
inline constexpr double COST_READING_INDEX = 6;  // reading an index through in its order
double making_keys_steps(const FileDef& d);      // every key of a record
double indexing_steps(const FileDef& d);         // every index made, and the duplicates looked for
double upgrade_cost(const FileDef& d);
double verify_cost(const FileDef& d);

}  // namespace records
