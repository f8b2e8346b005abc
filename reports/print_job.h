// The print job: what one print procedure sends to the printer.
//
// Reports append their bytes to the job being collected; submit_job() hands
// the whole job to the printer device as one job and starts an empty one
// (an empty job is not sent). The job does not grow in memory: job() holds
// only the bytes not yet spooled, and every call of job() or print_bytes()
// first moves them, once they pass 64 KiB, to the job's spool file (an
// unnamed temporary file, platform/print_spool.h).
//
// While the printer works on the job, every key typed is read and dropped,
// as while the job is printed; Ctrl+Esc stops the waiting, which the device
// reports as a fault. When the printer has worked for more than a second,
// "WAITING FOR THE PRINTER - F12 TO STOP" stands on the bottom row until it
// returns (screen::WaitingLine); a printer that returns sooner changes
// nothing on the screen. A printer fault puts the device-error window of
// the printer on the screen, with the device's reason (its fault()) above
// "Error on PRN": Retry submits the whole job again, Fail records
// the error and drops the job, Ignore drops the job as if it had printed,
// Abort ends the program (the window throws the program-end signal, which
// passes through here).
//
// error_code() and error_text() tell how the last submit went, in the manner
// of the record service: 0 and "" after a job the printer took (or one that
// was ignored), PRINTER_OUT_OF_PAPER or PRINTER_NOT_READY after Fail, and
// PRINTER_NOT_READY when no printer is installed.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer.h"

namespace reports {

inline constexpr int PRINTER_NOT_READY = 21;     // "DEVICE NOT READY"
inline constexpr int PRINTER_OUT_OF_PAPER = 28;  // "PRINTER OUT OF PAPER"

// The program's printer, owned by the report layer: the program's start-up
// and the tests install it here. The device must outlive its use; nullptr
// removes it.
void set_printer(platform::PrinterDevice& device);
void set_printer(platform::PrinterDevice* device);
platform::PrinterDevice* printer();

void print_bytes(std::string_view bytes);
std::string& job();  // the bytes not yet spooled, for filling in place

void submit_job();

int error_code();
const std::string& error_text();

}  // namespace reports
