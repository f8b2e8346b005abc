// Which records a table shows and where it opens (scroll_table.h). The
// default is the lookup tables' range: the whole file in browse-key order,
// opened at the caller's record when the table is a pick list.
#pragma once

#include "tables/engine/table_view.h"

namespace tables {

class Range {
public:
    virtual ~Range() = default;

    // At the start, the window open and the read cache asked for: shows the
    // first page. The default, picking: the page at the buffer's record
    // (the caller's current record; with none, the first record at or
    // after the buffer's key value); otherwise the first page.
    virtual void open(TableView& t);
    // Before every accept, after REQUEST is put back and the alerts set.
    virtual void before_accept(TableView&) {}

    // First and last page: clear the buffer to low (high) values and
    // position the file before the first (after the last) record shown.
    virtual void to_start(TableView& t);
    virtual void to_end(TableView& t);
    // After a read step read a record into the buffer: false when it lies
    // outside the range (the step then counts as finding nothing).
    virtual bool in_range(TableView&) { return true; }
};

}  // namespace tables
