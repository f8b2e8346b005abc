// The printer device: one print job a print procedure.
//
// submit() hands the whole job's bytes, unchanged, to the system's printer and
// returns true when the printer took them. It returns false on a printer
// fault (the print command missing or failing); out_of_paper() then says
// whether the fault was paper out, for the device-error window's text.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    virtual std::string name() const = 0;  // the device's name, for "Error on "
    virtual bool submit(std::string_view bytes) = 0;
    virtual bool out_of_paper() const { return false; }
};

}  // namespace platform
