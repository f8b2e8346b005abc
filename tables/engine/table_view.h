// What a table's policies (range.h, add_policy.h, key_filter.h) see of the
// running table: its file and browse key, the state of its page, and the few
// moves that show another page. The page itself, the highlight and the read
// steps stay inside the table.
//
// "Shows a page" below always ends the same way: the page rows show the
// records read (rows left over are blanked), the highlight is on the row
// named, the file's buffer is blank and the current record is the last one
// read. REQUEST is left as it was unless an operation says otherwise.
//
// A view is the table's own (scroll_table.cpp): a policy gets one in each
// call and keeps it no longer.
#pragma once

#include <cstdint>

#include "records/record_file.h"

namespace tables {

class ScrollTable;

class TableView {
public:
    explicit TableView(ScrollTable& table) : table_(table) {}

    records::RecordFile& file() const;
    records::Key key() const;  // the browse key
    // The table was called with REQUEST PICK (Enter on a row picks).
    bool picking() const;
    // The page has no rows.
    bool empty() const;
    // False once the form called on an empty table added nothing: the table
    // then closes at field 1.
    bool usable() const;

    // Reads the highlighted row's record: true with it in the buffer as the
    // current record; false when no row is highlighted (nothing read) or the
    // record cannot be read any more (buffer and current record as the
    // failed read left them).
    bool read_highlighted();

    // Shows the first page (Range::to_start, then forward reads), the first
    // row highlighted.
    void show_first_page();
    // Shows the page that starts at the record at `position`, the highlight
    // on that record when it is on the page; when nothing can be read from
    // there, the last page.
    // Before: the buffer holds that record's key value (as after reading or
    // writing it). position 0: the page starts at the first record at or
    // after the buffer's key value, which is highlighted.
    void show_at(std::int64_t position);
    // Shows the page read forward from the file's current position (the
    // last page when nothing can be read from there); the row whose record
    // is at `target` is highlighted, else the highlight stays on its row.
    void show_from_current(std::int64_t target);

    // What Ins does: REQUEST ADD, then AddPolicy::can_add; when it declines,
    // the file has no current record and REQUEST stays ADD. Otherwise the
    // buffer is cleared, AddPolicy::prepare_add fills it in, the file is left
    // with no current record and the form is called; when the form returns
    // DONE (the record added as the current record) the page is shown at
    // the new record. After: REQUEST as the form left it.
    void add();

private:
    ScrollTable& table_;
};

}  // namespace tables
