/*
 * Remembers the latest disk fault the hook was told of and joins it with the record service's
 * error code to word a message. failure_cause() has to be called before another record operation
 * replaces that code.
 */
#include "csv/failure_cause.h"

#include <unistd.h>

#include <optional>

#include "records/error_state.h"
#include "records/record_file.h"

namespace csv {

namespace {

std::optional<records::DiskFault> last_fault;

}  // namespace

void watch_disk_faults() {
    last_fault.reset();
    records::set_disk_fault_hook([](const records::DiskFault& f) {
        last_fault = f;
        return records::FaultAnswer::Fail;
    });
}

std::string failure_cause() {
    std::optional<records::DiskFault> fault = last_fault;
    last_fault.reset();
    // A remembered fault counts only while the error code tells of a failure too; otherwise it is
    // dropped.
    if (fault && records::error_code() != records::OK) {
        if (fault->disk_full) return "the disk is full";
        if (fault->kind == records::DiskFaultKind::WriteProtected) return "the disk is write-protected";
        return fault->writing ? "the disk failed (a write error)" : "the disk failed (a read error)";
    }
    if (records::error_code() == records::ACCESS_DENIED && ::access(".", W_OK) != 0)
        return "may not write in this folder";
    return "Error: " + records::error_text();
}

}  // namespace csv
