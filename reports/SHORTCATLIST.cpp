// SHORTCATLIST: the STANDARD roster grouped by equipment category-type.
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
    line({{3, report_date()}, {70, "Page"}, {75, page_number()}}),
    blank_line(),
    line({{3, "Model Manufacturer    Model                  Scale   Railroad  Road Number"}}),
    line({{3, repeat('-', 75)}}),
};

// Three lines, with a blank one on either side of the caption. Together with the blank that opens
// DETAIL, the first piece of a group stands two blank lines below its category.
const PrintStructure GROUP_HEADING{
    blank_line(),
    line({{1, "Equipment Category/Type"}, {27, text(ROS.CATEGORY)}}),
    blank_line(),
};

const PrintStructure DETAIL{
    blank_line(),
    line({{3, text(ROS.MODMFGR)},
          {25, text(ROS.MODMODEL)},
          {48, text(ROS.MODSCALE)},
          {56, text(ROS.MODROAD)},
          {66, number(ROS.MODNUMBER, screen::SHAPE_ROAD)}}),
};

// Fills columns 1 to 80 and ends without a blank line; the next GROUP_HEADING opens with one.
const PrintStructure GROUP_SEPARATOR{
    line({{1, repeat('=', 80)}}),
};

}  // namespace
}  // namespace reports

void SHORTCATLIST() {
    using namespace reports;
    // The group field has to follow the key: grouping by a field the key does not sort on would
    // break the roster into repeated headings. No tally is passed, so the list ends without
    // totals.
    run_report({
        .key = records::ROS_MODCATTYPE,
        .page_length = 57,
        .page_heading = &PAGE_HEADING,
        .page_footer = &BOTTOM_MARGIN,
        .group = group_by(records::ROS.CATEGORY),
        .group_heading = &GROUP_HEADING,
        .detail = &DETAIL,
        .group_separator = &GROUP_SEPARATOR,
        .final_structure = &CARRIAGE_RETURN,
    });
}
