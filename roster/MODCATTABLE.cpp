/*
 * Runs the roster table in ROS_MODCATTYPE order, filling the shared category layout with the model
 * fields of ROS.
 */
#include "kit/procedures.h"
#include "records/record_file.h"
#include "roster/category_table.h"
#include "roster/roster_tables.h"

namespace roster {

namespace {

int modcat_row = 1;

}  // namespace

const RosterTableDef& modcat_table() {
    using records::ROS;
    // Static because the function returns a reference to a member of this object, which must
    // outlive the call.
    static const CategoryTableDef table({
        .title = "MODEL EQUIPMENT INFORMATION TABLE",
        .title_col = 21,
        .key = records::ROS_MODCATTYPE,
        .manufacturer = ROS.MODMFGR,
        .model = ROS.MODMODEL,
        .road = ROS.MODROAD,
        .number = ROS.MODNUMBER,
        .row = &modcat_row,
    });
    return table.def;
}

}  // namespace roster

void MODCATTABLE() { roster::run_roster_table(roster::modcat_table()); }
