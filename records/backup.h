// Backup sets of the record files, and the way back to one.
//
// A backup set is a folder BACKUP/YYYY-MM-DD_HHMMSS (local time; "-2",
// "-3" ... after it when that name is taken) beside the record files,
// holding a consistent copy of each of the four files there are, made with
// SQLite's online backup through the connection that holds the file, and
// SET.TXT: when the set was made and what each record file looked like on
// disk then (its signature). A set is written as BACKUP/.new-NAME and
// renamed when every copy is synced, so a set cut off half-way never
// counts; a set that is dropped is renamed to .old-NAME first. Leftovers of
// both are removed by the next set made. At most KEPT_SETS sets are kept;
// the oldest go first.
//
// The change test: a file's signature is its inode, size, modification and
// change times after its log was checkpointed into it. Every change to a
// database, by this program or any other tool, writes its pages into the
// file at a checkpoint, which moves the change time on; so equal
// signatures mean the same contents, and the test reads no page of the
// file. (SQLite's own change counter in the header does not move with
// every transaction in WAL mode, and a counter the program kept would miss
// other tools' changes.) Because the system's file times are coarse, a set
// is finished only once the clock has passed the change time it recorded,
// so that a later change can never carry the same time.
//
// Nothing here changes a record file's contents: a failed backup leaves
// the record files as they were and reports why. No disk fault of a backup
// goes to the device-error hook.
//
// Restoring a set replaces the four files by the set's copies (a file the
// set has no copy of is removed) in one step that a kill cannot leave half
// done: the copies are written beside the files as NAME.DAT.restore and
// synced, then BACKUP/RESTORING names the step (the commit point: a line
// "put NAME.DAT" or "remove NAME.DAT" for each of the four), then
// every file is renamed into place with its old logs removed, and the note
// goes. Opening a record file (sqlite_file.h) first finishes a restore
// that such a note names; while a restore runs, its process holds the
// note locked and opening is refused as with files in use.
//
// All paths are in the current folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/files.h"

namespace records {

inline constexpr int KEPT_SETS = 10;
// Record files above this many bytes together get no automatic set.
inline constexpr std::int64_t AUTOMATIC_LIMIT = 500LL * 1024 * 1024;
// The environment variable that turns automatic sets off with "0".
inline constexpr const char* BACKUPS_SETTING = "CARLEDGER_BACKUPS";

enum class Backup {
    Made,       // a new set
    Unchanged,  // the newest set holds the files as they are
    Off,        // CARLEDGER_BACKUPS=0
    TooLarge,   // above AUTOMATIC_LIMIT
    Empty,      // no record file holds a record: nothing worth keeping
    InUse,      // another process holds a record file
    Failed,     // reason says why
};

struct BackupResult {
    Backup outcome = Backup::Failed;
    std::string set;     // Made: the new set's name
    std::string reason;  // Failed: "DISK FULL", "ACCESS DENIED" or "DISK ERROR"
};

// Makes a set when the setting allows it, the files are not too large and
// they changed since the newest set. The files this process has open are
// read through their connections; the others are opened for the copy and
// closed again.
BackupResult make_automatic_backup();
// Makes a set whatever the setting, the size and the newest set say.
BackupResult make_backup_now();

struct BackupSet {
    std::string name;
    std::int64_t made = 0;                  // seconds since the epoch
    std::int64_t records[FILE_COUNT] = {};  // -1: no copy of that file; -2: unreadable
    std::int64_t notes = 0;                 // roster notes
    std::int64_t bytes = 0;                 // the set's room on disk
};
// The sets, oldest first, their counts read from the copies.
std::vector<BackupSet> backup_sets();

enum class Restore { Done, NoSuchSet, InUse, Failed };
struct RestoreResult {
    Restore outcome = Restore::Failed;
    std::string before;  // Done: the set that keeps the files of before ("" when they held no record)
    std::string reason;  // Failed: why, and that nothing was restored
};
// Makes a set of the files as they are, then puts the set `name` back.
RestoreResult restore_backup_set(const std::string& name);

// Finishes a restore cut off after its commit point: 0, 5 ACCESS DENIED
// while a restore is running in another process, or the error code of a
// rename that failed (the note stays for the next try).
int finish_restore();

}  // namespace records
