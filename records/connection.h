// One open SQLite database of a record file, and how SQLite's results
// become the service's error codes.
//
// code_of() turns a result code into a CARLEDGER error code (OK for success
// and for a row). A disk fault (an I/O error, a full disk) answers
// DISK_FAULT and leaves its description in fault() for the caller to put
// to the device-error hook. The area names what a statement read or wrote:
// corruption is a damaged key (38) in the keys, a damaged notes store (60)
// in the notes and a damaged record file (47) elsewhere; SQLite's own word
// that an index is corrupt always means a damaged key.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "records/record_file.h"

namespace records {

inline constexpr int DISK_FAULT = -1;

enum class Area { Records, Keys, Notes };

// The error code of a failed system call's errno (other than a missing
// path): too many open files, path not found or access denied.
int errno_code(int err);
// The current folder was removed while the program stood in it.
bool folder_gone();
// Makes a rename in a folder durable.
void sync_folder(const std::string& folder = ".");
// Where a record file's name leads: the name itself, or, when it is a
// symbolic link, the file the link points to (through further links),
// which need not exist. A link is never replaced: the file is made, rebuilt
// and opened at this path, so that its logs lie beside it there.
std::string link_target(const std::string& name);
// The folder of a path ("." for a bare name).
std::string folder_of(const std::string& path);
// Removes the logs SQLite may keep beside path.
void remove_logs(const std::string& path);
// Removes path and the logs SQLite may keep beside it.
void remove_with_logs(const std::string& path);

class Connection {
public:
    sqlite3* db = nullptr;

    int code_of(int rc, Area area, bool writing) const;
    // Runs a script of statements.
    int exec(const std::string& sql, Area area = Area::Records, bool writing = false) const;
    // Prepares a statement that is kept (an SQLite result code).
    int prepare(const std::string& sql, sqlite3_stmt** out) const;
    // Runs one statement to its end, touching every column of every row so
    // that damage in them is found.
    int read_through(const std::string& sql, Area area) const;
    // The first column of the first row of a statement; `value` is left
    // alone when there is no row.
    int read_integer(const std::string& sql, Area area, std::int64_t& value) const;
    // Rolls back a transaction left open by a failure.
    void roll_back() const;

    DiskFault& fault() const { return fault_; }

private:
    mutable DiskFault fault_;
};

}  // namespace records
