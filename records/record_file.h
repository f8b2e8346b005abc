// The keyed record-file service.
//
// One RecordFile a record file, each over its global record buffer (files.h).
// A file keeps a current order (the key last set), a current position in it,
// a current record (the record last read, added or got; none after open,
// delete and a failed read), and the end-of-file and start-of-file flags,
// which are look-ahead tests: true right after the last (first) record in
// the current order was read, after a set that leaves nothing to read that
// way, after a failed read, and whenever the file holds no records.
//
// Every operation that opens, creates, builds, positions, reads or writes
// sets the global error code and text (0 and "" on success); name, clear,
// position, eof and bof leave them alone. No operation throws.
//
// Writes (add, put, remove) are one committed, durable transaction each.
// A disk fault during any operation goes to the device-error hook before the
// operation reports its error; the hook answers Retry (do it again) or Fail
// (report the error).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "records/files.h"

namespace records {

enum class ClearTo { Blank, Low, High };

class RecordFile {
public:
    virtual ~RecordFile() = default;

    virtual void open() = 0;               // 2, 3, 4, 5, 38, 42, 46, 47, 60, 73 on failure
    virtual void create() = 0;             // empty file with its keys (and notes store), then open
    virtual void build_keys() = 0;         // rebuild every key from the records
    virtual void close() = 0;              // the program's end; tests reopen files
    virtual std::string name() const = 0;  // "RRCAT.DAT", ...

    virtual void set(Key key) = 0;                             // set by key: at the ends
    virtual void set_by_value(Key key) = 0;                    // at the buffer's key value
    virtual void set_by_value(Key key, std::int64_t pos) = 0;  // at key value and position
    virtual void next() = 0;
    virtual void previous() = 0;
    virtual void skip(std::int64_t count) = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;

    virtual void get(Key key) = 0;              // first record (lowest position) equal to the buffer's key value
    virtual void get(std::int64_t pos) = 0;     // get by position; 0 reads nothing (35)
    virtual std::int64_t position() const = 0;  // of the current record; 0 when none

    virtual void add() = 0;
    virtual void put() = 0;
    virtual void remove() = 0;  // delete the current record
    virtual void clear(ClearTo how = ClearTo::Blank) = 0;

    virtual void read_cache(Key key, double fraction) = 0;  // fraction 0 drops the hint
};

// The four files, bound to their buffers.
RecordFile& file(File f);
inline RecordFile& RRCAT() { return file(File::RRCAT); }
inline RecordFile& ROSTER() { return file(File::ROSTER); }
inline RecordFile& SCALES() { return file(File::SCALES); }
inline RecordFile& ROADNAME() { return file(File::ROADNAME); }
// Closes every open record file (the program's end).
void close_all();

// The error code and text of the last operation that sets them.
int error_code();
// The error codes by name.
inline constexpr int OK = 0;
inline constexpr int FILE_NOT_FOUND = 2;
inline constexpr int PATH_NOT_FOUND = 3;
inline constexpr int TOO_MANY_OPEN_FILES = 4;
inline constexpr int ACCESS_DENIED = 5;
inline constexpr int RECORD_NOT_AVAILABLE = 33;
inline constexpr int RECORD_NOT_FOUND = 35;
inline constexpr int INVALID_KEY_FILE = 38;
inline constexpr int CREATES_DUPLICATE_KEY = 40;
inline constexpr int INVALID_KEY_DECLARATION = 42;
inline constexpr int KEY_FILE_MUST_BE_REBUILT = 46;
inline constexpr int INVALID_RECORD_DECLARATION = 47;
inline constexpr int INVALID_MEMO_FILE = 60;
inline constexpr int MEMO_FILE_NOT_FOUND = 73;
const std::string& error_text();
// The text of an error code: "" for 0, "UNKNOWN ERROR" above 73.
std::string error_text_of(int code);

// Disk faults: what happened, and the answer of the device-error window.
enum class DiskFaultKind { WriteProtected, NotReady, CrcError, SectorNotFound, GeneralFailure };
struct DiskFault {
    bool writing = false;  // "write" or "read"
    DiskFaultKind kind = DiskFaultKind::GeneralFailure;
    char drive = 'C';
    bool disk_full = false;  // a write found no room (the device-error window shows it as kind)
};
enum class FaultAnswer { Retry, Fail };
using DiskFaultHook = std::function<FaultAnswer(const DiskFault&)>;
// The hook the service calls on a disk fault; without one, faults Fail.
void set_disk_fault_hook(DiskFaultHook hook);

// Long work on a file (build keys; an open that upgrades the layout or
// checks every key): the hook hears the whole percentage done, 0 to 99, only
// when it grew and at most ten times a second; work that ends within a
// tenth of a second reports nothing.
using ProgressHook = std::function<void(int percent)>;
void set_progress_hook(ProgressHook hook);

}  // namespace records
