// The one-record print-outs of the record forms, SHORTFORMPRT and PRTSCREEN:
// the report procedure scheme over ROS_AUTONUMBER from the record number in
// ROS, stopping at the first record with another number, with the record
// block as the group heading, the detail after it, the separator and a
// single carriage return as the final structure, no page length.
//
// print_record() prints the stored record whose number ROS holds, as one
// print job, and puts ROSTER.DAT's current record back; ROS then holds what
// the scheme last read, so a caller that needs its own record keeps a copy.
// When no record with the number is stored (a record being added), the
// record block prints that number with every other field blank, instead of
// whatever the search met, and no detail follows. detail() is asked for the
// detail once the stored record has been read, for a detail whose lines
// depend on the record.
#pragma once

#include <functional>

#include "reports/print_structure.h"

namespace reports {

struct RecordPrintout {
    const PrintStructure* page_heading = nullptr;
    const PrintStructure* record_block = nullptr;
    std::function<const PrintStructure*()> detail{};
    const PrintStructure* separator = nullptr;
    const PrintStructure* page_footer = nullptr;
};

void print_record(const RecordPrintout& printout);

}  // namespace reports
