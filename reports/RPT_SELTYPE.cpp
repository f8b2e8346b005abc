// RPT_SELTYPE: the DELUXE roster of the category-type in the roster buffer,
// with the count of pieces and their total value.
#include "kit/procedures.h"
#include "records/files.h"
#include "reports/print_structure.h"
#include "reports/report_scheme.h"
#include "reports/shared_structures.h"

namespace reports {
namespace {

using records::CAT;
using records::ROS;

// TOTALS keeps the addresses of these counters from the time it is built, so a tally local to the
// procedure would not reach the printed totals.
Tally tally;

// The category-type line prints the picked lookup record, on every page.
const PrintStructure PAGE_HEADING{
    line({{26, "MODEL RAILROAD CARLEDGER DELUXE"}}),
    line({{29, "SELECTED EQUIPMENT ROSTER"}}),
    line({{8, report_date()}, {71, "Page"}, {76, page_number()}}),
    blank_line(),
    blank_line(),
    line({{1, "Equipment Category - Type is"}, {30, text(CAT.CATEGORY)}}),
    blank_line(),
    line({{8, "Model Manufacturer and Model                     Railroad"}}),
    line({{8, "Prototype Manufacturer and Model                  Number         Value"}}),
    line({{8, repeat('-', 71)}}),
};

// The category is left out here, since the page heading names it for the whole list. A piece takes
// three lines, including the blank one.
const PrintStructure DETAIL{
    blank_line(),
    line({{8, text(ROS.MODMFGR)}, {31, text(ROS.MODMODEL)}, {58, text(ROS.MODROAD)}}),
    line({{8, text(ROS.PROMFGR)},
          {31, text(ROS.PROMODEL)},
          {54, number(ROS.MODNUMBER, screen::SHAPE_ROAD)},
          {68, "$"},
          {69, number(ROS.CURRENTVALUE, screen::SHAPE_10)}}),
};

const PrintStructure TOTALS{
    line({{8, repeat('=', 71)}}),
    line({{28, "Total items listed is"}, {50, number(tally.pieces, 0, screen::SHAPE_5)}}),
    line({{23, "Total value of items is $"}, {48, number(tally.value, 2, screen::SHAPE_12)}}),
};

}  // namespace
}  // namespace reports

void RPT_SELTYPE() {
    using namespace reports;
    // The selection goes by the category in ROS while the page heading prints the one in CAT, so
    // the caller has to leave the same category in both buffers; otherwise the heading would name
    // one category above pieces of another. No group is needed, as the selected records share one
    // category.
    run_report({
        .key = records::ROS_MODCATTYPE,
        .page_length = 52,
        .page_heading = &PAGE_HEADING,
        .page_footer = &BOTTOM_MARGIN,
        .detail = &DETAIL,
        .final_structure = &TOTALS,
        .selection = select_by(records::ROS.CATEGORY),
        .tally = &tally,
        .tally_value = &records::ROS.CURRENTVALUE.units,
    });
}
