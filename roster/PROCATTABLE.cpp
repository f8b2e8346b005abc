/*
 * Runs the roster table in ROS_PROCATTYPE order, filling the shared category layout with the
 * prototype fields of ROS.
 */
#include "kit/procedures.h"
#include "records/record_file.h"
#include "roster/category_table.h"
#include "roster/roster_tables.h"

namespace roster {

namespace {

int procat_row = 1;

}  // namespace

const RosterTableDef& procat_table() {
    using records::ROS;
    // The title is 37 characters against 33 in modcat_table(), so it starts two columns further
    // left, at 19 instead of 21, and keeps the same centre.
    static const CategoryTableDef table({
        .title = "PROTOTYPE EQUIPMENT INFORMATION TABLE",
        .title_col = 19,
        .key = records::ROS_PROCATTYPE,
        .manufacturer = ROS.PROMFGR,
        .model = ROS.PROMODEL,
        .road = ROS.PROROAD,
        .number = ROS.PRONUMBER,
        .row = &procat_row,
    });
    return table.def;
}

}  // namespace roster

void PROCATTABLE() { roster::run_roster_table(roster::procat_table()); }
