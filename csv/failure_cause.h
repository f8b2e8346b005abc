// What made a record-file operation fail, in words the user can act on.
//
// watch_disk_faults() puts the command's own hook where the program has its
// device-error window: every disk fault fails the operation at once and
// is remembered. failure_cause() then names the last operation's failure
// and forgets the fault: "the disk is full" (a write found no room),
// "the disk is write-protected", "the disk failed (a read error)" or
// "(a write error)" (another I/O error),
// "may not write in this folder" (access refused where the current folder
// cannot be written), else "Error: " and the service's error text.
#pragma once

#include <string>

namespace csv {

void watch_disk_faults();
std::string failure_cause();

}  // namespace csv
