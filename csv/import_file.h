// carledger-csv import: adds the rows of a CSV file to a record file.
//
// The first row names the columns (columns.h), matched without regard to
// the case of a-z and in any order; a column the file does not have is
// refused by name, and a missing column leaves its field blank (a
// required field may not be missing). Every value is checked as the
// entry forms check it (values.h); roster values that must stand in a
// lookup file must be there, or, with add_lookups, are added to it (a
// railroad so added takes its marks as its name unless the column
// ROADNAMES gives one). A roster row without a record number gets the
// next after the highest in the file and in the CSV, in row order; a
// given number must be free.
//
// Nothing is written unless every row is good: otherwise every problem
// is listed by line, column and reason on err and the status is 1. The
// writes to each file are one transaction, committed lookup files first,
// so that a kill leaves each file as it was or with the whole import.
// Files are opened and refused as export opens them; a missing file is
// created, as start-up creates it, when it is to be written.
#pragma once

#include <ostream>
#include <string>

#include "records/files.h"

namespace csv {

int import_file(records::File f, const std::string& csv_path, bool add_lookups, std::ostream& out,
                std::ostream& err);

}  // namespace csv
