// The printer device: one print job a print procedure.
//
// submit_spool() hands the whole job, its bytes unchanged, to the system's
// printer and returns true when the printer took all of it. While the
// printer works the device calls keep_waiting() every few hundredths of a
// second; when that returns false, the device stops waiting, and that is a
// printer fault like any other. It returns false on a printer fault;
// out_of_paper() then says whether the fault was paper out, for the
// device-error window's text, and fault() says in a line what went wrong.
//
// A device that only takes small jobs held in memory (a test's printer)
// overrides submit(bytes) alone: the default submit_spool() reads the job
// whole and hands it over.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/print_spool.h"

namespace platform {

using KeepWaiting = std::function<bool()>;

class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    virtual std::string name() const = 0;  // the device's name, for "Error on "
    virtual bool submit(std::string_view bytes) = 0;
    virtual bool submit_spool(const PrintSpool& job, const KeepWaiting& keep_waiting) {
        static_cast<void>(keep_waiting);
        return submit(job.str());
    }
    virtual bool out_of_paper() const { return false; }
    virtual std::string fault() const { return {}; }
};

}  // namespace platform
