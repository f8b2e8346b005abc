// What a new record starts with when a table adds one (scroll_table.h: Ins,
// or any key on an empty page). The default is the lookup tables' policy:
// every add is allowed and starts from a blank buffer.
#pragma once

#include "tables/engine/table_view.h"

namespace tables {

class AddPolicy {
public:
    virtual ~AddPolicy() = default;

    // REQUEST is ADD, the buffer still as the table left it: false declines
    // the add (the form is not called, the file is left with no current
    // record and REQUEST stays ADD, as after a form left without adding).
    virtual bool can_add(TableView&) { return true; }
    // The buffer is blank and REQUEST is ADD: fills in what the new record
    // starts with. The file is then left with no current record and the
    // form called.
    virtual void prepare_add(TableView&) {}
};

}  // namespace tables
