// RPT_SELNAME: the DELUXE roster of the model railroad marks in the roster
// buffer, under one railroad heading, with the count of pieces.
#include "kit/procedures.h"
#include "records/files.h"
#include "reports/print_structure.h"
#include "reports/report_scheme.h"
#include "reports/shared_structures.h"

namespace reports {
namespace {

using records::ROA;
using records::ROS;

Tally tally;

const PrintStructure PAGE_HEADING{
    line({{26, "MODEL RAILROAD CARLEDGER DELUXE"}}),
    line({{3, report_date()}, {71, "Page"}, {76, page_number()}}),
    blank_line(),
};

// The railroad heading prints the picked lookup record.
// clang-format off
const PrintStructure RAILROAD_HEADING{
    line({{1, "Equipment listed for the"}, {26, text(ROA.ROADNAMES)}, {68, "("}, {69, text(ROA.RPTMARK)},
          {75, ")"}}),
    blank_line(),
    line({{2, "Equipment Category - Type         Prototype                Model"}}),
    line({{12, "Road Number            Information            Information"}}),
    line({{3, repeat('-', 76)}}),
};
// clang-format on

const PrintStructure DETAIL{
    line({{2, text(ROS.CATEGORY)}, {35, text(ROS.PROMFGR)}, {58, text(ROS.MODMFGR)}}),
    line({{12, number(ROS.MODNUMBER, screen::SHAPE_ROAD)}, {35, text(ROS.PROMODEL)}, {58, text(ROS.MODMODEL)}}),
    blank_line(),
};

const PrintStructure TOTALS{
    line({{2, repeat('=', 76)}}),
    line({{15, "Total pieces of equipment for this railroad is"}, {62, number(tally.pieces, 0, screen::SHAPE_5)}}),
};

}  // namespace
}  // namespace reports

void RPT_SELNAME() {
    using namespace reports;
    run_report({
        .key = records::ROS_MODROADNAME,
        .page_length = 59,
        .page_heading = &PAGE_HEADING,
        .page_footer = &BOTTOM_MARGIN,
        .group = group_by(records::ROS.MODROAD),
        .group_heading = &RAILROAD_HEADING,
        .detail = &DETAIL,
        .group_separator = &CARRIAGE_RETURN,
        .final_structure = &TOTALS,
        .selection = select_by(records::ROS.MODROAD),
        .tally = &tally,
    });
}
