// How the service meets the disk: every database file is opened through
// the layer named by vfs_name() (which can inject faults for tests), and
// every disk fault is put to the device-error hook.
#pragma once

#include "records/record_file.h"

namespace records {

// The name of the file layer to open databases with; registered on first use.
const char* vfs_name();

// The hook's answer to a fault; Fail when no hook is set.
FaultAnswer report_disk_fault(const DiskFault& fault);

}  // namespace records
