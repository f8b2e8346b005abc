// SHORTFORMPRT: the STANDARD record print-out, the stored record under the
// form's record number.
#include "kit/procedures.h"
#include "records/files.h"
#include "reports/print_structure.h"
#include "reports/record_printout.h"
#include "reports/shared_structures.h"

namespace reports {
namespace {

using records::ROS;

const PrintStructure PAGE_HEADING{
    line({{24, "CARLEDGER STANDARD EQUIPMENT RECORD"}}),
    line({{54, report_date()}}),
    blank_line(),
};

// clang-format off
const PrintStructure RECORD_BLOCK{
    line({{2, "Equipment Category-Type  ["}, {28, text(ROS.CATEGORY)}, {58, "]   Scale ["}, {69, text(ROS.MODSCALE)},
          {73, "]"}}),
    blank_line(),
    line({{7, "Model Manufacturer                    Model Name or Number"}}),
    line({{6, "["}, {7, text(ROS.MODMFGR)}, {27, "]                ["}, {45, text(ROS.MODMODEL)}, {65, "]"}}),
    blank_line(),
    line({{2, "Model Railroad Reporting Marks  ["}, {35, text(ROS.MODROAD)}, {41, "]  & Road Number  ["},
          {60, number(ROS.MODNUMBER, screen::SHAPE_ROAD)}, {72, "]"}}),
    blank_line(),
    line({{1, repeat('-', 80)}}),
};
// clang-format on

// The page number stands beyond column 80: the line is printed whole.
const PrintStructure PAGE_FOOTER{
    blank_line(),
    blank_line(),
    line({{118, "PAGE"}, {123, page_number()}}),
    raw("\r\f\r"),
};

}  // namespace
}  // namespace reports

void SHORTFORMPRT() {
    using namespace reports;
    print_record({
        .page_heading = &PAGE_HEADING,
        .record_block = &RECORD_BLOCK,
        .detail = [] { return &CARRIAGE_RETURN; },
        .separator = &CARRIAGE_RETURN,
        .page_footer = &PAGE_FOOTER,
    });
}
