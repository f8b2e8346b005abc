// carledger-csv import: the rows of a CSV file into a record file.
//
// The first row names the columns (columns.h), matched without regard to
// the case of a-z and in any order; a column the file does not have is
// refused by name. Every value is checked as the entry forms check it
// (values.h); roster values that must stand in a lookup file must be
// there, or, with add_lookups, are added to it (a railroad so added takes
// its marks as its name unless the column ROADNAMES gives one).
//
// A row adds a record. A missing column leaves its field blank (a
// required field may not be missing). A roster row without a record
// number gets the next after the highest in the file and in the CSV, in
// row order; a given number must be free. A roster row whose every field
// but the record number equals a stored record's is refused as a copy of
// it, unless allow_copies.
//
// With update, a row whose key names a stored record changes that record
// instead: the roster's by its record number, a lookup file's by its key
// value (category-type, scale, reporting marks; where the file holds a
// value more than once, the n-th row naming it goes with the n-th stored
// record in key order, as export writes them). Its fields take the row's
// values, and a column the file does not have keeps the stored value; a
// row equal to its record leaves it unchanged. Other rows add records as
// above, and then need every required column.
//
// Nothing is written unless every row is good: otherwise every problem
// is listed by line, column and reason on err and the status is 1. The
// writes to each file are one transaction, committed lookup files first,
// so that a kill leaves each file as it was or with the whole import.
// With dry_run everything is checked and told, and no file is written or
// created. Files are opened and refused as export opens them; a missing
// file is created, as start-up creates it, when it is to be written. A
// failure names its cause (failure_cause.h). The closing lines say what
// was added to each file, and with update "N changed, M added, K unchanged".
#pragma once

#include <ostream>
#include <string>

#include "records/files.h"

namespace csv {

struct ImportOptions {
    bool add_lookups = false;
    bool update = false;
    bool dry_run = false;
    bool allow_copies = false;
    std::ostream* progress = nullptr;  // a terminal to show progress on, or none
};

int import_file(records::File f, const std::string& csv_path, const ImportOptions& options, std::ostream& out,
                std::ostream& err);

}  // namespace csv
