// carledger-csv export: one record file as CSV on standard output.
//
// A header row of the column names (columns.h), then one row a record in
// the file's main key order (the roster by record number, a lookup file by
// its value, equal values in the order they were added). A file that
// cannot be opened is refused as start-up refuses it; a missing file is
// refused too, and nothing is created. More than 10,000 records show
// their progress on progress (a terminal), if given.
#pragma once

#include <ostream>

#include "records/files.h"

namespace csv {

// The exit status: 0 when the whole file was written.
int export_file(records::File f, std::ostream& out, std::ostream& err, std::ostream* progress = nullptr);

}  // namespace csv
