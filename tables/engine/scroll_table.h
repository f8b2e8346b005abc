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
// The roster tables are instances with TableHooks: the type-ahead locator
// (table_key, field_two), record numbering on add (can_add, prepare_add), a
// range of one category-type (to_start, to_end, in_range, open_page,
// field_one, before_accept). A hook sees the table through the public operations of
// ScrollTable below, which are the read steps and page operations the
// lookup tables use themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/request.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "screen/window.h"
#include "tables/engine/page_list.h"
#include "tables/engine/table_entry.h"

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
    std::vector<Column> columns{};      // a page entry keeps them and the key's fields (table_entry.h)
    void (*form)() = nullptr;           // the add/change/delete form
    void (*help)() = nullptr;           // F1 (alerted only when given)
};

// The point field over the page rows.
inline constexpr int POINT_FIELD = 3;

// The fields of a table window: the page rows over `rows` x `cols` in the
// page rows' colour, the two leading placeholders at their first cell and
// the rows' repeat group, indexed by `highlight`, holding the columns shown
// (display fields at the first row) and the point field's bar across them.
std::vector<screen::Item> page_rows(kit::Rows rows, kit::Cols cols, int& highlight,
                                    std::vector<screen::Item> shown);

class ScrollTable;

// Where a table differs from the lookup tables. Every hook has the lookup
// tables' behaviour as its default.
class TableHooks {
public:
    virtual ~TableHooks() = default;
    // Start, after the window is open and the read cache asked for: the
    // first page shown (pick mode: at the caller's record; else the first).
    // The first accept then starts at the point field.
    virtual void open_page(ScrollTable& t);
    // Before every accept, after REQUEST is put back and the alerts set.
    virtual void before_accept(ScrollTable&) {}
    // The accept returned at field 1: true leaves the table.
    virtual bool field_one(ScrollTable& t, int key);
    // The accept returned at field 2: selects the field the next accept starts at.
    virtual void field_two(ScrollTable& t, int key);
    // Field 3 with rows, before the table acts on the key: true when the
    // hook has dealt with it (the table goes straight back to the accept).
    virtual bool table_key(ScrollTable&, int) { return false; }
    // Adding, with REQUEST ADD, before the buffer is cleared: false declines
    // the add (the form is not called, the file is left with no current
    // record and REQUEST stays ADD, as after a form left without adding).
    virtual bool can_add(ScrollTable&) { return true; }
    // Adding: the buffer is cleared and REQUEST is ADD; the hook may fill the
    // buffer in. The file is then left with no current record and the form called.
    virtual void prepare_add(ScrollTable&) {}
    // First page and last page: clear the buffer to low (high) values and
    // position the file at the start (end) of what the table shows.
    virtual void to_start(ScrollTable& t);
    virtual void to_end(ScrollTable& t);
    // After a read step read a record: false when it lies outside what the
    // table shows (the read step then counts as finding nothing).
    virtual bool in_range(ScrollTable&) { return true; }
    // Enter or F10 on a row whose record can no longer be read.
    virtual void lost_row(ScrollTable& t);
};

class ScrollTable {
public:
    ScrollTable(const TableDef& def, TableHooks& hooks);
    ScrollTable(const ScrollTable&) = delete;
    ScrollTable& operator=(const ScrollTable&) = delete;

    // Start, key loop and leaving.
    void run();

    const TableDef& def() const { return def_; }
    records::RecordFile& file() const { return def_.file(); }
    PageList& page() { return page_; }
    int& highlight() { return *def_.row; }
    std::int16_t saved_request() const { return saved_request_; }
    bool pick_mode() const { return saved_request_ == kit::PICK; }
    std::int64_t target() const { return target_; }
    void set_target(std::int64_t position) { target_ = position; }
    bool found() const { return found_; }
    bool usable() const { return usable_; }
    void set_usable(bool usable) { usable_ = usable; }

    // Read steps: each reads at most one record in the browse key's order and
    // sets found().
    void read_forward();
    void read_backward();
    void position_after_last();
    void position_on_first();

    // Page operations.
    void show_page();
    void first_page();
    void last_page();
    void fill_from_current();
    void position_at_target();
    void refill_from_first_row();
    bool read_highlighted();

    // The lookup tables' opening page (TableHooks::open_page's default).
    void standard_open();
    // Adding from the table: REQUEST ADD, can_add, clear, prepare_add, no
    // current record, the form.
    void call_add_form();
    // Shows entry i in row i (the highlight row is left on i).
    void show_row(int i);

private:
    // What the last key left on the page: the first or the last page as
    // first_page() or last_page() read it. Another Ctrl+PgUp or Ctrl+PgDn
    // would read the same records again, so it only moves the highlight.
    enum class Shown { Other, FirstPage, LastPage };

    bool act(int key, Shown shown);
    void keep_page(Shown shown);
    void scroll_rows(int count);

    const TableDef& def_;
    TableHooks& hooks_;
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

// One call of a table.
void run_table(const TableDef& def);
void run_table(const TableDef& def, TableHooks& hooks);

}  // namespace tables
