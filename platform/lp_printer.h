// The system printer: each job goes to the print command `lp`.
//
// submit() starts `lp -s` (the default destination; -s only keeps it from
// printing the request id over the screen), found on PATH and started
// without a shell, writes the job's bytes unchanged to its standard input
// and waits for it. A missing command, one that fails to take every byte, or
// one that ends with a status other than 0 is a printer fault: submit()
// returns false. The command's own output is discarded, so it never reaches
// the screen. The device is named "PRN".
#pragma once

#include "platform/printer.h"

namespace platform {

class LpPrinter : public PrinterDevice {
public:
    std::string name() const override { return "PRN"; }
    bool submit(std::string_view bytes) override;
};

}  // namespace platform
