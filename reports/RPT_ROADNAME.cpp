// RPT_ROADNAME: the entire DELUXE roster by model railroad and road number,
// with the count of pieces and their total value.
#include "kit/procedures.h"
#include "records/files.h"
#include "reports/print_structure.h"
#include "reports/report_scheme.h"
#include "reports/shared_structures.h"

namespace reports {
namespace {

using records::ROS;

// Shared by address: run_report gets it for the count and the sum, and TOTALS reads the figures
// when it prints.
Tally tally;

const PrintStructure PAGE_HEADING{
    line({{22, "MODEL RAILROAD CARLEDGER DELUXE ROSTER"}}),
    line({{4, report_date()}, {70, "Page"}, {75, page_number()}}),
    blank_line(),
    line({{4, "Model Railroad   Equipment Category - Type        Material           Value"}}),
    line({{4, "& Road Number    Model                               Scale"}}),
    line({{4, repeat('-', 74)}}),
};

const PrintStructure DETAIL{
    blank_line(),
    line({{8, text(ROS.MODROAD)},
          {21, text(ROS.CATEGORY)},
          {54, text(ROS.MODMATERIAL)},
          {67, "$"},
          {68, number(ROS.CURRENTVALUE, screen::SHAPE_10)}}),
    line({{4, number(ROS.MODNUMBER, screen::SHAPE_ROAD)}, {21, text(ROS.MODMODEL)}, {58, text(ROS.MODSCALE)}}),
};

// The value total is held in whole units with 2 decimals, so 123450 stands for 1234.50. The count
// starts in column 54, right after its caption of 31 characters from column 23; a longer caption
// would overlap it and abort.
const PrintStructure TOTALS{
    line({{4, repeat('-', 74)}}),
    line({{23, "Total model pieces listed is..."}, {54, number(tally.pieces, 0, screen::SHAPE_5)}}),
    line({{22, "Total listed value is...$"}, {48, number(tally.value, 2, screen::SHAPE_12)}}),
    line({{1, repeat('=', 79)}}),
};

}  // namespace
}  // namespace reports

void RPT_ROADNAME() {
    using namespace reports;
    // No group is set, so railroads follow one another without headings of their own. tally_value
    // points at the raw units of CURRENTVALUE, whose decimals must agree with the 2 given in
    // TOTALS.
    run_report({
        .key = records::ROS_MODROADNAME,
        .page_length = 56,
        .page_heading = &PAGE_HEADING,
        .page_footer = &BOTTOM_MARGIN,
        .detail = &DETAIL,
        .final_structure = &TOTALS,
        .tally = &tally,
        .tally_value = &records::ROS.CURRENTVALUE.units,
    });
}
