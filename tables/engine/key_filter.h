// The keys a table takes before the table itself acts on them, and what its
// two leading placeholders do (scroll_table.h). The default is the lookup
// tables' filter: it takes no key; field 1 leaves on Esc, field 2 moves on.
#pragma once

#include "tables/engine/table_view.h"

namespace tables {

class KeyFilter {
public:
    virtual ~KeyFilter() = default;

    // At the start, after Range::open showed the first page.
    virtual void open(TableView&) {}
    // Before every accept, after the table's own alerts: alerts the keys
    // key() takes at the rows.
    virtual void alert(TableView&) {}

    // The accept returned at field 1 with `key`: true leaves the table. The
    // default: Esc, or a table that is no longer usable.
    virtual bool field_one(TableView& t, int key);
    // The accept returned at field 2: selects the field the next accept
    // starts at. The default: field 1 on Esc, otherwise the rows.
    virtual void field_two(TableView& t, int key);
    // The accept returned at the rows of a page that is not empty, before
    // the table acts on `key`: true when the filter dealt with it, and the
    // table goes straight back to the accept at the rows.
    virtual bool key(TableView&, int) { return false; }
};

}  // namespace tables
