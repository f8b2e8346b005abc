/*
 * Runs a scrolling table over a record file: run() opens the window, lets the range show the first
 * page, then loops over accepts and passes keys at the rows to act(). A move positions the file
 * from a page entry, takes read steps that add records to page_ and report through found_, and
 * then draws the rows. target_ carries the record to highlight into the next show_page(), which
 * clears it, so it must be set before the page is shown. shown_ lasts for one key, as run() takes
 * it and resets it before acting.
 */
#include "tables/engine/scroll_table.h"

#include <utility>

#include "kit/key_loop.h"
#include "kit/read_check.h"
#include "kit/request.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace tables {

namespace keys = screen::keys;
using records::ClearTo;

std::vector<screen::Item> page_rows(kit::Rows rows, kit::Cols cols, int& highlight, std::vector<screen::Item> shown) {
    // Both ends count: rows 5 to 14 give 10 repeats, and columns 2 to 40 a bar 39 wide. The two
    // placeholders ahead of the repeat make the bar field 3, which POINT_FIELD relies on.
    shown.push_back(
        screen::Point{.row = rows.first, .col = cols.first, .height = 1, .width = cols.last - cols.first + 1});
    return {
        kit::paint(rows, cols, kit::PAGE_ROWS),
        screen::Placeholder{.row = rows.first, .col = cols.first},
        screen::Placeholder{.row = rows.first, .col = cols.first},
        screen::Repeat{.down = rows.last - rows.first + 1, .index = &highlight, .items = std::move(shown)},
    };
}

// ---- Read steps ---------------------------------------------------------------

ScrollTable::ScrollTable(const TableDef& def, const TablePolicies& policies)
    : def_(def),
      range_(policies.range ? *policies.range : whole_file_),
      add_(policies.add ? *policies.add : blank_record_),
      keys_(policies.keys ? *policies.keys : no_keys_),
      entry_(table_entry(def)),
      page_(entry_.fields, def.page_size) {}

// A read that reports an error has read nothing, whatever the flags said.
void ScrollTable::read_forward() {
    found_ = false;
    if (file().eof()) return;
    file().next();
    // in_range() judges the record already in the buffer, so a refused record leaves the buffer
    // changed but the page as it was.
    if (kit::read_failed(file()) || !range_.in_range(view_)) return;
    found_ = true;
    page_.push_back(file().position());
}

void ScrollTable::read_backward() {
    found_ = false;
    if (file().bof()) return;
    file().previous();
    if (kit::read_failed(file()) || !range_.in_range(view_)) return;
    found_ = true;
    page_.push_front(file().position());
}

// Needs a page that is not empty; run() deals with an empty one before act(). The read after
// positioning takes the last row's own record, so the next read_forward() brings the one after it.
void ScrollTable::position_after_last() {
    page_.put_back(page_.size());
    file().set_by_value(def_.key, page_.position(page_.size()));
    file().next();
}

void ScrollTable::position_on_first() {
    page_.put_back(1);
    file().set_by_value(def_.key, page_.position(1));
    file().previous();
}

// ---- Page operations ------------------------------------------------------------

void ScrollTable::show_row(int i) {
    highlight() = i;
    for (std::size_t c = 0; c < def_.columns.size(); ++c) {
        const Column& column = def_.columns[c];
        const int field = entry_.column_fields[c];
        if (column.var.kind == screen::Var::Kind::Number)
            screen::assign(column.id, page_.units(i, field), column.var.places);
        else
            screen::assign(column.id, page_.text(i, field));
    }
}

void ScrollTable::show_page() {
    // show_row() moves the repeat index to each row it draws, so the highlight is saved here and
    // restored after the loop.
    int remembered = highlight();
    for (int i = 1; i <= page_.size(); ++i) {
        show_row(i);
        if (page_.position(i) == target_) remembered = i;
    }
    for (int i = page_.size() + 1; i <= def_.page_size; ++i)
        screen::blank(area_row_ + i - 1, area_col_, 1, area_width_);
    highlight() = remembered;
    target_ = 0;
    file().clear(ClearTo::Blank);
}

void ScrollTable::first_page() {
    page_.clear();
    range_.to_start(view_);
    for (int n = 0; n < def_.page_size; ++n) {
        read_forward();
        if (!found_) break;
    }
    // Set before show_page(), so that a target_ found on the page can still move the highlight off
    // row 1.
    highlight() = 1;
    show_page();
    shown_ = Shown::FirstPage;
}

void ScrollTable::last_page() {
    int remembered = highlight();
    page_.clear();
    range_.to_end(view_);
    for (int n = 0; n < def_.page_size; ++n) {
        read_backward();
        if (!found_) break;
    }
    highlight() = remembered;
    show_page();
    shown_ = Shown::LastPage;
}

// The page as first_page() or last_page() would read it again, the file
// left as they leave it.
void ScrollTable::keep_page(Shown shown) {
    target_ = 0;
    file().clear(ClearTo::Blank);
    // run() has already reset shown_ to Other, so it is set again here; otherwise a third press of
    // the same key would read the page again.
    shown_ = shown;
}

// On a page that already has entries, each record read pushes one off the top when the page is
// full: with 3 records left and a page of 10, the old rows 4 to 10 stay and the 3 new ones follow.
void ScrollTable::fill_from_current() {
    bool was_empty = page_.empty();
    for (int n = 0; n < def_.page_size; ++n) {
        read_forward();
        if (!found_) {
            // A page begun empty that cannot be filled is read again from the end: if only 3 of 10
            // rows were found, last_page() also brings in the records before them.
            if (was_empty) {
                last_page();
                return;
            }
            break;
        }
    }
    show_page();
}

void ScrollTable::position_at_target() {
    file().set_by_value(def_.key, target_);
    // With no target, the first record found becomes the target, and the file steps back so that
    // fill_from_current() reads it again as the top row.
    if (target_ == 0) {
        file().next();
        target_ = file().position();
        file().skip(-1);
    }
    page_.clear();
    fill_from_current();
}

void ScrollTable::refill_from_first_row() {
    if (page_.empty()) {
        first_page();
        return;
    }
    // The entry must be used before clear(), which sets first_ to 0 and so could make entry 1 a
    // different slot.
    page_.put_back(1);
    file().set_by_value(def_.key, page_.position(1));
    page_.clear();
    fill_from_current();
}

bool ScrollTable::read_highlighted() {
    int row = highlight();
    // On a short page the highlight can stand on a blanked row, which has no entry to read.
    if (row < 1 || row > page_.size()) return false;
    file().get(page_.position(row));
    return records::error_code() == 0;
}

void ScrollTable::scroll_rows(int count) { screen::scroll(area_row_, area_col_, def_.page_size, area_width_, count); }

// ---- Start, key loop, leaving ---------------------------------------------------

void ScrollTable::call_add_form() {
    REQUEST = kit::ADD;
    if (!add_.can_add(view_)) {
        file().get(0);
        return;
    }
    file().clear(ClearTo::Blank);
    add_.prepare_add(view_);
    // Comes after prepare_add(), so that whatever record the policy may have read is not current
    // when the form opens.
    file().get(0);
    def_.form();
}

namespace {

// Drops the read-cache hint on every way out of the table.
struct ReadCache {
    records::RecordFile& file;
    records::Key key;
    ReadCache(records::RecordFile& f, records::Key k) : file(f), key(k) { file.read_cache(key, 0.25); }
    ~ReadCache() { file.read_cache(key, 0); }
    ReadCache(const ReadCache&) = delete;
    ReadCache& operator=(const ReadCache&) = delete;
};

}  // namespace

void ScrollTable::run() {
    // Taken before the range opens, because pick_mode() looks at the saved request and not at
    // REQUEST.
    saved_request_ = REQUEST;
    auto window = screen::open(*def_.window);
    screen::hide_cursor();
    highlight() = 1;
    // The scroll area must be known before range_.open(), since showing a short page blanks its
    // unused rows by these values.
    area_row_ = screen::field_row(POINT_FIELD);
    area_col_ = screen::field_col(POINT_FIELD);
    area_width_ = screen::field_width(POINT_FIELD);
    ReadCache cache(file(), def_.key);

    range_.open(view_);
    keys_.open(view_);
    usable_ = true;
    // The first accept starts at the rows: passing fields 1 and 2 would
    // answer the key code the caller left (the Esc that closed another
    // table, say) as if the user had pressed it here.
    kit::KeyLoop loop(POINT_FIELD);

    for (;;) {
        // Forms and policies may change REQUEST, so each pass starts from the caller's value.
        // Leaving the loop skips this line, which is how a pick's DONE reaches the caller.
        REQUEST = saved_request_;
        kit::KeyLoop::standard_alerts();
        if (def_.help) screen::alert(keys::F1);
        keys_.alert(view_);
        range_.before_accept(view_);
        const kit::Accepted a = loop.accept();
        const int key = a.key;
        const int field = a.field;
        const Shown shown = shown_;
        shown_ = Shown::Other;

        if (key == keys::F1 && def_.help) {
            // Puts the highlighted record in the buffer before help is called; the page is then
            // rebuilt from its first row.
            if (field == POINT_FIELD) read_highlighted();
            kit::call(def_.help, POINT_FIELD);
            refill_from_first_row();
            continue;
        }
        if (key == keys::CTRL_ESC) break;
        if (field != POINT_FIELD && kit::complete_on_f10(key)) continue;
        if (field == 1) {
            if (keys_.field_one(view_, key)) break;
            continue;
        }
        if (field == 2) {
            keys_.field_two(view_, key);
            continue;
        }
        if (field != POINT_FIELD) continue;
        if (page_.empty()) {
            call_add_form();
            // An empty table goes to the add form on keys that get this far. A record just added
            // is the target, so first_page() highlights it if it is on that page.
            target_ = file().position();
            first_page();
            if (page_.empty()) {
                // Still nothing to show: the accept is sent to field 1, where the default
                // field_one() leaves because usable() is false.
                usable_ = false;
                screen::select_field(1);
            } else {
                screen::select_field(POINT_FIELD);
            }
            continue;
        }
        // Back to the rows after every key: the accept would otherwise pass
        // field 1 with the last key code, which may be the Esc that closed a
        // form or the help window.
        if (!keys_.key(view_, key) && act(key, shown)) break;
        screen::select_field(POINT_FIELD);
    }
    page_.clear();
}

// True when the table is left (a pick).
bool ScrollTable::act(int key, Shown shown) {
    switch (key) {
    case keys::INS: view_.add(); break;
    case keys::ENTER:
    case keys::F10: {
        bool read = read_highlighted();
        // Only Enter picks; F10 in a pick list still opens the form to change the record.
        if (read && pick_mode() && key == keys::ENTER) {
            REQUEST = kit::DONE;
            return true;
        }
        if (read) {
            REQUEST = kit::CHANGE;
            def_.form();
            if (REQUEST == kit::DONE) {
                // The change may have moved the record in key order, so the page is rebuilt around
                // its current position.
                target_ = file().position();
                position_at_target();
            }
        } else {
            // The row's record is gone: the page from the first record
            // at or after the buffer's key value.
            target_ = 0;
            position_at_target();
        }
        break;
    }
    case keys::DEL:
        if (!read_highlighted()) break;
        REQUEST = kit::REMOVE;
        def_.form();
        if (REQUEST == kit::DONE) {
            // The highlight stays on its row: after deleting row 4 the record from row 5 comes up
            // under it, provided the page can still be filled from its first row.
            int row = highlight();
            refill_from_first_row();
            highlight() = row;
        }
        break;
    case keys::DOWN: {
        position_after_last();
        // Must be taken before the read. A full page loses its top entry and scrolls, while a
        // short one gets the new record in its first free row without scrolling.
        bool was_full = page_.full();
        read_forward();
        if (found_) {
            if (was_full) scroll_rows(1);
            show_row(page_.size());
        } else if (highlight() > page_.size()) {
            highlight() = page_.size();
        }
        break;
    }
    case keys::UP:
        position_on_first();
        read_backward();
        if (found_) {
            // push_front() has already dropped the last entry of a full page, matching the row
            // that scrolls off the bottom.
            scroll_rows(-1);
            show_row(1);
        }
        break;
    case keys::PGDN:
        position_after_last();
        fill_from_current();
        break;
    case keys::PGUP:
        position_on_first();
        // Stops early at the start of the range: with 2 records above, the page moves up by 2 rows
        // and keeps the rest.
        for (int n = 0; n < def_.page_size; ++n) {
            read_backward();
            if (!found_) break;
        }
        show_page();
        break;
    case keys::CTRL_PGDN:
        if (shown == Shown::LastPage) {
            keep_page(shown);
        } else {
            last_page();
        }
        // A short last page of 4 records puts the highlight on row 4; an empty page uses row 1.
        highlight() = page_.size() > 0 ? page_.size() : 1;
        break;
    case keys::CTRL_PGUP:
        if (shown == Shown::FirstPage) {
            keep_page(shown);
        } else {
            first_page();
        }
        highlight() = 1;
        break;
    default: break;
    }
    return false;
}

void run_table(const TableDef& def, const TablePolicies& policies) {
    ScrollTable table(def, policies);
    table.run();
}

// ---- What the policies see ------------------------------------------------------

records::RecordFile& TableView::file() const { return table_.file(); }
records::Key TableView::key() const { return table_.def_.key; }
bool TableView::picking() const { return table_.pick_mode(); }
bool TableView::empty() const { return table_.page_.empty(); }
bool TableView::usable() const { return table_.usable_; }
bool TableView::read_highlighted() { return table_.read_highlighted(); }
void TableView::show_first_page() { table_.first_page(); }

void TableView::show_at(std::int64_t position) {
    table_.target_ = position;
    table_.position_at_target();
}

// The caller must have positioned the file already; target only chooses the row to highlight and
// does not move the file.
void TableView::show_from_current(std::int64_t target) {
    table_.target_ = target;
    table_.page_.clear();
    table_.fill_from_current();
}

void TableView::add() {
    table_.call_add_form();
    // Without DONE the page is not read again and its entries stay as they were.
    if (REQUEST == kit::DONE) show_at(file().position());
}

}  // namespace tables
