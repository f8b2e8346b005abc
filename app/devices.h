// Connects the program to the world: the record service's disk faults put
// to the user in the device-error window. (main.cpp installs the terminal,
// clock and speaker into the screen service and the printer into the
// report layer.)
#pragma once

namespace records {
struct DiskFault;
enum class FaultAnswer;
}  // namespace records

// The answer of the device-error window to a disk fault of the record
// service: Retry, or Fail after Abort has ended the program.
records::FaultAnswer ask_about_disk_fault(const records::DiskFault& fault);
// Installs ask_about_disk_fault as the record service's disk-fault hook.
void connect_disk_faults();
