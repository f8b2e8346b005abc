/*
 * Opens or creates one record file and turns the outcome into a result and a message. The record
 * layer reports through records::error_code(), so each operation is followed at once by a look at
 * that code, before another call can change it.
 */
#include "csv/record_files.h"

#include "csv/failure_cause.h"

#include "records/error_state.h"
#include "records/in_use.h"
#include "records/record_file.h"

namespace csv {

Opened open_record_file(records::File f, std::string& message) {
    records::RecordFile& file = records::file(f);
    const std::string name = file.name();
    file.open();
    switch (records::error_code()) {
    case records::OK: return Opened::Open;
    case records::FILE_NOT_FOUND: return Opened::Missing;
    // The rebuild sets the code anew; only OK after it counts as open.
    case records::KEY_FILE_MUST_BE_REBUILT:
        file.build_keys();
        if (records::error_code() == records::OK) return Opened::Open;
        message = "Cannot Build " + name + " - " + failure_cause();
        return Opened::Refused;
    case records::MEMO_FILE_NOT_FOUND: message = "Cannot Open Memo File for " + name; return Opened::Refused;
    // Denied access has two causes: another process holds the file, or the system refuses it. Only
    // the first gets the IN_USE message; the second falls through to the general one.
    case records::ACCESS_DENIED:
        if (records::held_elsewhere(f)) {
            message = IN_USE;
            return Opened::Refused;
        }
        [[fallthrough]];
    default: message = "Cannot Open " + name + " - " + failure_cause(); return Opened::Refused;
    }
}

bool create_record_file(records::File f, std::string& message) {
    records::RecordFile& file = records::file(f);
    file.create();
    if (records::error_code() == records::OK) return true;
    message = records::error_code() == records::ACCESS_DENIED && records::held_elsewhere(f)
                  ? std::string(IN_USE)
                  : "Cannot Create " + file.name() + " - " + failure_cause();
    return false;
}

}  // namespace csv
