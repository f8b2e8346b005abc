// A test hook that makes the disk fail: the service's files go through a
// thin layer over the system's file access that, once armed, fails chosen
// reads, writes or syncs the way a failing disk would (an I/O error, or a
// full disk for writes). Unarmed, it passes every call through unchanged.
#pragma once

namespace records::testing {

enum class FaultOn { Write, Sync, Read };

struct FaultPlan {
    FaultOn on = FaultOn::Write;
    int after = 0;           // calls of that kind that still succeed first
    int count = 1;           // calls that then fail; afterwards calls succeed again
    bool disk_full = false;  // writes fail as a full disk rather than an I/O error
};

void arm_disk_fault(const FaultPlan& plan);
void disarm_disk_fault();
int disk_faults_injected();  // calls failed since the last arm

}  // namespace records::testing
