// RPT_CATTYPE: the entire DELUXE roster grouped by equipment category-type.
#include "kit/procedures.h"
#include "records/files.h"
#include "reports/print_structure.h"
#include "reports/report_scheme.h"
#include "reports/shared_structures.h"

namespace reports {
namespace {

using records::ROS;

const PrintStructure PAGE_HEADING{
    line({{17, "MODEL RAILROAD CARLEDGER DELUXE EQUIPMENT ROSTER"}}),
    line({{3, report_date()}, {71, "Page"}, {76, page_number()}}),
    blank_line(),
    line({{3, "Model Manufacturer      Model                   Railroad & Number      Scale"}}),
    line({{5, "Prototype Manufacturer and Model"}}),
    line({{3, repeat('-', 76)}}),
};

// The category is read from the roster buffer when the heading prints, so that buffer must hold a
// record of the group being opened.
const PrintStructure GROUP_HEADING{
    blank_line(),
    line({{1, "Equipment Category/Type"}, {26, text(ROS.CATEGORY)}}),
};

// A piece takes three lines with the blank one. The columns bound the field widths: the marks
// start at 51 and the number at 59, so marks wider than 8 would overlap and abort while the
// structure is built.
const PrintStructure DETAIL{
    blank_line(),
    line({{3, text(ROS.MODMFGR)},
          {27, text(ROS.MODMODEL)},
          {51, text(ROS.MODROAD)},
          {59, number(ROS.MODNUMBER, screen::SHAPE_ROAD)},
          {75, text(ROS.MODSCALE)}}),
    line({{5, text(ROS.PROMFGR)}, {26, text(ROS.PROMODEL)}}),
};

}  // namespace
}  // namespace reports

void RPT_CATTYPE() {
    using namespace reports;
    // Key and group belong together: equal categories have to arrive side by side, or one category
    // would come out under several headings.
    run_report({
        .key = records::ROS_MODCATTYPE,
        .page_length = 56,
        .page_heading = &PAGE_HEADING,
        .page_footer = &BOTTOM_MARGIN,
        .group = group_by(records::ROS.CATEGORY),
        .group_heading = &GROUP_HEADING,
        .detail = &DETAIL,
        .group_separator = &CARRIAGE_RETURN,
        .final_structure = &CARRIAGE_RETURN,
    });
}
