#include "reports/record_printout.h"

#include "records/record_file.h"
#include "reports/report_scheme.h"
#include "reports/shared_structures.h"

namespace reports {

using records::ROS;

void print_record(const RecordPrintout& printout) {
    const records::Decimal<5, 0> number = ROS.RECORDNUMBER;
    bool found = false;
    ReportScheme scheme{
        .key = records::ROS_AUTONUMBER,
        .page_length = 0,
        .page_heading = printout.page_heading,
        .page_footer = printout.page_footer,
        .group = group_by(ROS.RECORDNUMBER),
        .group_heading = printout.record_block,
        .detail = &CARRIAGE_RETURN,
        .group_separator = printout.separator,
        .final_structure = &CARRIAGE_RETURN,
    };
    // Blank fields under the number: what the block shows when no record
    // with the number is stored.
    auto blank_record = [number] {
        records::ROSTER().clear(records::ClearTo::Blank);
        ROS.RECORDNUMBER = number;
    };
    scheme.start_value = blank_record;
    // The scheme asks for its detail only after in_run has passed the
    // record, so the detail is chosen here.
    scheme.in_run = [&] {
        if (ROS.RECORDNUMBER != number) return false;
        if (!found) scheme.detail = printout.detail();
        found = true;
        return true;
    };
    scheme.at_run_end = [&] {
        if (!found) blank_record();
    };
    run_report(scheme);
}

}  // namespace reports
