// The scrolling point-and-shoot table that every table of CARLEDGER is an
// instance of.
//
// A table is a TableDef (its file, browse key, page size, columns, form
// and help) over a window whose fields are two leading
// placeholders and, as field 3, a point field over the page rows; the page
// rows are a repeat group whose index (TableDef::row) is the highlight row.
// run_table() runs one call of it: it remembers REQUEST and puts it back
// before every key, so it returns with the request it was given, except that
// a pick (PICK on entry, Enter on a row) returns DONE with the chosen
// record in the file's buffer. The form is called with REQUEST ADD (blank
// buffer, no current record), CHANGE or REMOVE (the highlighted record
// read); DONE on its return means it did the request and left the record
// added or changed as the file's current record.
//
// Only one page of entries is ever held in memory; every move reads only the
// records that come into view (after positioning on the row it starts from),
// and a one-row move scrolls the page rows on the screen instead of drawing
// them again.
//
// What a table can vary is three small policies, each with the lookup
// tables' behaviour as its default: a Range (range.h: which records it shows
// and where it opens), an AddPolicy (add_policy.h: what a new record starts
// with) and a KeyFilter (key_filter.h: keys it takes before the table acts,
// and its two leading placeholders). They see the table through a TableView
// (table_view.h); the page, its read steps and its moves stay inside
// ScrollTable.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/request.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "screen/window.h"
#include "tables/engine/add_policy.h"
#include "tables/engine/key_filter.h"
#include "tables/engine/page_list.h"
#include "tables/engine/range.h"
#include "tables/engine/table_entry.h"
#include "tables/engine/table_view.h"

namespace tables {

// A column of the page rows: the display field (in the rows' repeat group)
// and the record field it shows.
struct Column {
    screen::DisplayId id{};
    screen::Var var{};
};

struct TableDef {
    const screen::Window* window = nullptr;
    int* row = nullptr;  // the page rows' repeat index: the highlight row
    records::RecordFile& (*file)() = nullptr;
    records::Key key{};
    int page_size = 1;
    std::vector<Column> columns{};  // a page entry keeps them and the key's fields (table_entry.h)
    void (*form)() = nullptr;       // the add/change/delete form
    void (*help)() = nullptr;       // F1 (alerted only when given)
};

// The point field over the page rows.
inline constexpr int POINT_FIELD = 3;

// The fields of a table window: the page rows over `rows` x `cols` in the
// page rows' colour, the two leading placeholders at their first cell and
// the rows' repeat group, indexed by `highlight`, holding the columns shown
// (display fields at the first row) and the point field's bar across them.
std::vector<screen::Item> page_rows(kit::Rows rows, kit::Cols cols, int& highlight, std::vector<screen::Item> shown);

// What a table varies; each policy left out is the lookup tables' own.
// The policies must outlive the call of the table.
struct TablePolicies {
    Range* range = nullptr;     // the whole file, opened at the caller's record when picking
    AddPolicy* add = nullptr;   // every add allowed, from a blank buffer
    KeyFilter* keys = nullptr;  // no key taken; Esc at field 1 leaves
};

class ScrollTable {
public:
    // def and the policies must outlive the table.
    ScrollTable(const TableDef& def, const TablePolicies& policies);
    ScrollTable(const ScrollTable&) = delete;
    ScrollTable& operator=(const ScrollTable&) = delete;

    // One call of the table: opens its window, asks for the read cache on
    // the browse key, runs its key loop, and drops the cache and closes the
    // window again on every way out.
    // Before: REQUEST is the caller's request; with PICK the table is a pick
    // list and the buffer holds the record it opens at (Range::open).
    // After: REQUEST is the request it was given, except after a pick (Enter
    // on a row in a pick list): DONE, with the chosen record in the buffer
    // as the file's current record. Otherwise the buffer and the current
    // record are as the table's last move left them.
    void run();

private:
    friend class TableView;

    // What the last key left on the page: the first or the last page as
    // first_page() or last_page() read it. Another Ctrl+PgUp or Ctrl+PgDn
    // would read the same records again, so it only moves the highlight.
    enum class Shown { Other, FirstPage, LastPage };

    records::RecordFile& file() const { return def_.file(); }
    int& highlight() { return *def_.row; }
    bool pick_mode() const { return saved_request_ == kit::PICK; }

    // Read steps: each reads at most one record in the browse key's order,
    // adds it to the page (at the end, at the front) when Range::in_range
    // takes it, and sets found_.
    void read_forward();
    void read_backward();
    // Position the file after the page's last row, before its first row.
    void position_after_last();
    void position_on_first();

    // Shows the page list in the rows (the highlight on target_'s row when
    // it is there), blanks the rows left over, then clears target_ and the
    // buffer.
    void show_page();
    // Shows entry i in row i (the highlight row is left on i).
    void show_row(int i);
    // The page from Range::to_start forward, the first row highlighted;
    // from Range::to_end backward, the highlight kept on its row.
    void first_page();
    void last_page();
    // Reads forward from the file's position up to a page and shows it; an
    // empty page that reads nothing shows the last page instead.
    void fill_from_current();
    // The page from the record at target_ (0: from the buffer's key value).
    void position_at_target();
    // The page again from its first row's record (the first page when empty).
    void refill_from_first_row();
    // The highlighted row's record into the buffer; false when none or unreadable.
    bool read_highlighted();
    // REQUEST ADD, AddPolicy::can_add, a blank buffer, AddPolicy::prepare_add,
    // no current record, the form.
    void call_add_form();

    bool act(int key, Shown shown);
    void keep_page(Shown shown);
    void scroll_rows(int count);

    const TableDef& def_;
    Range whole_file_;
    AddPolicy blank_record_;
    KeyFilter no_keys_;
    Range& range_;
    AddPolicy& add_;
    KeyFilter& keys_;
    TableView view_{*this};
    const TableEntry entry_;
    PageList page_;
    std::int16_t saved_request_ = 0;
    std::int64_t target_ = 0;
    bool found_ = false;
    bool usable_ = true;
    Shown shown_ = Shown::Other;
    // The scroll area: the bar's first row and column, page-size rows by the bar's width.
    int area_row_ = 1, area_col_ = 1, area_width_ = 1;
};

// One call of a table (ScrollTable::run).
void run_table(const TableDef& def, const TablePolicies& policies = {});

}  // namespace tables
