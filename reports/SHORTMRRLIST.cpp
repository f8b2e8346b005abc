// SHORTMRRLIST: the STANDARD roster grouped by model railroad reporting marks.
#include "kit/procedures.h"
#include "records/files.h"
#include "reports/print_structure.h"
#include "reports/report_scheme.h"
#include "reports/shared_structures.h"

namespace reports {
namespace {

using records::ROS;

const PrintStructure PAGE_HEADING{
    line({{24, "CARLEDGER STANDARD EQUIPMENT ROSTER"}}),
    line({{2, report_date()}, {68, "Page"}, {73, page_number()}}),
    blank_line(),
    line({{2, "Equipment Category-Type         Model Manufacturer    Model / Road Number"}}),
    line({{2, repeat('-', 74)}}),
};

const PrintStructure GROUP_HEADING{
    blank_line(),
    line({{1, "Model Railroad Reporting Marks"}, {34, text(ROS.MODROAD)}}),
    blank_line(),
};

// Three lines without a leading blank; the dashes in columns 12 to 65 part one piece from the
// next. The road number has its own line and starts at 64, eight columns right of the model name.
const PrintStructure DETAIL{
    line({{2, text(ROS.CATEGORY)}, {34, text(ROS.MODMFGR)}, {56, text(ROS.MODMODEL)}}),
    line({{64, number(ROS.MODNUMBER, screen::SHAPE_ROAD)}}),
    line({{12, repeat('-', 54)}}),
};

// The closing blank and the one opening GROUP_HEADING put two empty lines between the rule and the
// next railroad's caption.
const PrintStructure GROUP_SEPARATOR{
    line({{1, repeat('=', 80)}}),
    blank_line(),
};

}  // namespace
}  // namespace reports

void SHORTMRRLIST() {
    using namespace reports;
    // Grouping by marks depends on ROS_STANDARD delivering equal marks side by side; with another
    // key a railroad could get several headings.
    run_report({
        .key = records::ROS_STANDARD,
        .page_length = 57,
        .page_heading = &PAGE_HEADING,
        .page_footer = &BOTTOM_MARGIN,
        .group = group_by(records::ROS.MODROAD),
        .group_heading = &GROUP_HEADING,
        .detail = &DETAIL,
        .group_separator = &GROUP_SEPARATOR,
        .final_structure = &CARRIAGE_RETURN,
    });
}
