// PRTSCREEN: the DELUXE record print-out, the stored record under the form's
// record number with its notes.
#include "kit/procedures.h"
#include "records/files.h"
#include "reports/print_structure.h"
#include "reports/record_printout.h"
#include "reports/shared_structures.h"

namespace reports {
namespace {

using records::ROS;

constexpr int NOTES_LINE = 60;

Piece notes_line(int n) { return text(ROS.NOTES.data() + (n - 1) * NOTES_LINE, NOTES_LINE, NOTES_LINE); }

bool notes_line_blank(int n) {
    for (int i = 0; i < NOTES_LINE; ++i) {
        const char c = ROS.NOTES.data()[(n - 1) * NOTES_LINE + i];
        if (c != ' ' && c != '\0') return false;
    }
    return true;
}

const PrintStructure PAGE_HEADING{
    line({{24, "CARLEDGER DELUXE EQUIPMENT RECORD"}}),
    line({{55, report_date()}}),
    blank_line(),
};

// clang-format off
const PrintStructure RECORD_BLOCK{
    line({{14, "Equipment Category-Type  ["}, {40, text(ROS.CATEGORY)}, {70, "]"}}),
    blank_line(),
    line({{32, "MODEL INFORMATION"}}),
    line({{3, "Scale ["}, {10, text(ROS.MODSCALE)}, {14, "]   Railroad reporting marks ["}, {44, text(ROS.MODROAD)},
          {50, "]  Road number ["}, {66, number(ROS.MODNUMBER, screen::SHAPE_ROAD)}, {78, "]"}}),
    blank_line(),
    line({{5, "Manufacturer  ["}, {20, text(ROS.MODMFGR)}, {40, "]      Model  ["}, {55, text(ROS.MODMODEL)},
          {75, "]"}}),
    blank_line(),
    line({{8, "Material   ["}, {20, text(ROS.MODMATERIAL)}, {30, "]      Paint/color   ["}, {52, text(ROS.MODPAINT)},
          {72, "]"}}),
    blank_line(),
    line({{5, "Cost  $"}, {12, number(ROS.COST, screen::SHAPE_9)}, {21, "]  Location  ["}, {35, text(ROS.LOCATION)},
          {55, "]  Value $"}, {65, number(ROS.CURRENTVALUE, screen::SHAPE_10)}, {75, "]"}}),
    blank_line(),
    line({{30, "PROTOTYPE INFORMATION"}}),
    line({{5, "Manufacturer  ["}, {20, text(ROS.PROMFGR)}, {40, "]      Model  ["}, {55, text(ROS.PROMODEL)},
          {75, "]"}}),
    blank_line(),
    line({{7, "Railroad reporting marks  ["}, {34, text(ROS.PROROAD)}, {40, "]    Road number  ["},
          {59, number(ROS.PRONUMBER, screen::SHAPE_ROAD)}, {71, "]"}}),
    blank_line(),
    line({{5, "Notes  ["}, {13, notes_line(1)}, {73, "]"}}),
};
// clang-format on

// The second and third notes lines, up to the last one that is not blank.
const PrintStructure NOTES_TO_LINE_2{
    line({{13, notes_line(2)}}),
};
const PrintStructure NOTES_TO_LINE_3{
    line({{13, notes_line(2)}}),
    line({{13, notes_line(3)}}),
};

// The end of the print-out: carriage returns only, the paper stays on the
// line after the last one printed. (Its own structure: the report takes its
// footer, given to print, as a page footer.)
const PrintStructure PAGE_FOOTER{raw("\r")};

const PrintStructure* notes_lines() {
    if (!notes_line_blank(3)) return &NOTES_TO_LINE_3;
    if (!notes_line_blank(2)) return &NOTES_TO_LINE_2;
    return &CARRIAGE_RETURN;
}

}  // namespace
}  // namespace reports

void PRTSCREEN() {
    using namespace reports;
    static const PrintStructure BLANK_LINE{blank_line()};
    print_record({
        .page_heading = &PAGE_HEADING,
        .record_block = &RECORD_BLOCK,
        .detail = notes_lines,
        .separator = &BLANK_LINE,
        .page_footer = &PAGE_FOOTER,
    });
}
