// The check after a record read in a loop that fills a page or runs a
// report.
//
// read_failed(file) is true when the last record operation reported an
// error, so that the loop ends as at the end of the file. A damaged key
// (38, "INVALID KEY FILE") is not an end: it is put to the user in the stop
// window first ("ROSTER.DAT - Error: INVALID KEY FILE"); Esc there ends the
// program, Enter goes on with what was read. The record service leaves the
// file past both ends after a damaged key, so a loop that reads on stops.
#pragma once

#include "records/record_file.h"

namespace kit {

bool read_failed(const records::RecordFile& file);

}  // namespace kit
