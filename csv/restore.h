// carledger-csv backup and restore: the backup sets of the record files
// (records/backup.h) from the command line.
//
//   carledger-csv restore        lists the sets: name (the local date and
//                                time it was made), records of each file,
//                                roster notes and room on disk
//   carledger-csv restore SET    makes a set of the files as they are, then
//                                puts SET back; the restored files are then
//                                opened as start-up opens them (checked,
//                                keys mended)
//   carledger-csv backup         makes a set now, whatever the setting and
//                                the size of the files
//
// words are the command words, the first "restore" or "backup"; the answer
// is the exit status (0 done, 1 refused, 2 a wrong command line).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace csv {

// The part of --help about backup and restore.
extern const char* const BACKUP_HELP;

int backup_command(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

// The automatic set before an import writes: a set that cannot be made is
// said on err, and the import goes on.
void back_up_before_import(std::ostream& err);

}  // namespace csv
