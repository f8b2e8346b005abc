/*
 * Turns a disk fault of the record service into a question in the device-error window, and the
 * user's choice back into the service's answer.
 */
#include "app/devices.h"

#include <string_view>

#include "records/record_file.h"
#include "screen/screen.h"

records::FaultAnswer ask_about_disk_fault(const records::DiskFault& fault) {
    // Stays as the text for GeneralFailure and for a kind the switch does not list.
    std::string_view text = screen::FAULT_GENERAL;
    switch (fault.kind) {
    case records::DiskFaultKind::WriteProtected: text = screen::FAULT_WRITE_PROTECTED; break;
    case records::DiskFaultKind::NotReady: text = screen::FAULT_NOT_READY; break;
    case records::DiskFaultKind::CrcError: text = screen::FAULT_CRC; break;
    case records::DiskFaultKind::SectorNotFound: text = screen::FAULT_SECTOR_NOT_FOUND; break;
    case records::DiskFaultKind::GeneralFailure: break;
    }
    // The window offers Retry and Abort for a disk; Abort throws the program end.
    return screen::disk_error(fault.drive, fault.writing, text) == screen::DeviceAnswer::Retry
               ? records::FaultAnswer::Retry
               : records::FaultAnswer::Fail;
}

// main calls this after screen::install and before program_body, so a fault met while opening the
// files can already be put to the user.
void connect_disk_faults() { records::set_disk_fault_hook(ask_about_disk_fault); }
