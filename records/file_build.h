// Making record files and rebuilding their keys.
//
// - write_new_file(): a new, empty file of the current layout at `path`
//   (the caller renames it into place), with its keys, triggers and, for
//   the roster, an empty notes store; committed and closed, with no log
//   left beside it.
// - rebuild_in_place(): every key value and position copy made again from
//   the records' fields, every index dropped and made anew, the triggers
//   and the table `state` made again and the mark of damaged keys cleared,
//   in one transaction; 40 when two records then share a value of a key
//   that refuses duplicates (and nothing changes). A damaged index cannot
//   even be dropped: that is 38, and the caller copies the records instead.
// - copy_records(): every record and note of the open file into the new,
//   empty file at `path`, read by position, never through a key.
#pragma once

#include <string>

#include "records/connection.h"
#include "records/layout.h"

namespace records {

int write_new_file(const FileDef& d, const std::string& path);
int rebuild_in_place(const Connection& c, const FileDef& d);
// The cost a record of a rebuild in place (progress.h, file_checks.h); a
// copy of the records costs COST_COPYING more.
double rebuild_steps(const FileDef& d);
int copy_records(const Connection& c, const FileDef& d, const std::string& path);

}  // namespace records
