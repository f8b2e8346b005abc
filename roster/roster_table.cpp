#include "roster/roster_table.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "kit/request.h"
#include "records/error_state.h"
#include "records/key_value.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/window_fields.h"

namespace roster {

namespace keys = screen::keys;
using records::ClearTo;
using tables::TableView;

std::int64_t next_record_number(records::RecordFile& file) {
    file.set(records::ROS_AUTONUMBER);
    file.previous();
    if (records::error_code() == records::RECORD_NOT_AVAILABLE) return 1;
    if (records::error_code() != 0) return 0;
    return std::max<std::int64_t>(records::ROS.RECORDNUMBER.units + 1, 1);
}

namespace {

constexpr std::int32_t DAY = 8640000;  // hundredths
constexpr int PAUSE = 50;              // hundredths

bool is_character(int key) { return key >= 32 && key <= 254; }

// The keys the locator takes into its text.
bool locator_key(int key) { return is_character(key) || key == keys::BACKSPACE; }

void store_text(const screen::Var& var, std::string_view text) {
    for (int i = 0; i < var.length; ++i)
        var.text[i] = static_cast<std::size_t>(i) < text.size() ? text[static_cast<std::size_t>(i)] : ' ';
}

// Record numbering, shared by every roster table: the new record gets the
// next record number, and over F3 the copied record's fields.
class RecordNumbering : public tables::AddPolicy {
public:
    bool can_add(TableView& t) override {
        next_ = next_record_number(t.file());
        if (next_ < 1 || next_ > LAST_RECORD_NUMBER) {
            screen::beep();
            return false;
        }
        return true;
    }
    void prepare_add(TableView&) override {
        if (copy_) records::ROS = *copy_;
        records::ROS.RECORDNUMBER.units = next_;
    }

    // F3 on a row: the add form, as after Ins, with the highlighted record's
    // fields and notes filled in under the new record number.
    void add_copy(TableView& t) {
        if (!t.read_highlighted()) {
            screen::beep();
            return;
        }
        copy_ = records::ROS;
        t.add();
        copy_.reset();
    }

private:
    std::int64_t next_ = 1;
    std::optional<records::RosRecord> copy_;  // while F3's add form is open
};

// The keys every roster table takes: F3, add a copy.
class CopyKey : public tables::KeyFilter {
public:
    explicit CopyKey(RecordNumbering& numbering) : numbering_(numbering) {}

    void alert(TableView&) override { screen::alert(keys::F3); }

    bool key(TableView& t, int key) override {
        if (key != keys::F3) return false;
        numbering_.add_copy(t);
        return true;
    }

private:
    RecordNumbering& numbering_;
};

// The whole roster. The roster tables are no pick lists: they open at the
// first page.
class WholeRoster : public tables::Range {
public:
    void open(TableView& t) override { t.show_first_page(); }
};

// The type-ahead locator, ahead of F3.
class TypeAhead : public CopyKey {
public:
    TypeAhead(const RosterTableDef& def, RecordNumbering& numbering)
        : CopyKey(numbering),
          field_(locator_field(def)),
          text_id_(def.locator),
          text_(static_cast<std::size_t>(field_.length), ' ') {}

    void open(TableView&) override { restart(); }

    void field_two(TableView&, int key) override {
        if (key == keys::ESC) {
            screen::select_field(1);
            count_ = 0;
            blank_text();
            screen::hide_cursor();
        } else {
            screen::select_field(tables::POINT_FIELD);
            restart();
        }
    }

    bool key(TableView& t, int key) override {
        if (is_character(key)) {
            if (count_ < field_.length) text_[static_cast<std::size_t>(count_++)] = static_cast<char>(key);
        } else if (key == keys::BACKSPACE) {
            if (count_ > 0) text_[static_cast<std::size_t>(--count_)] = ' ';
        } else {
            count_ = 0;
            blank_text();
        }
        screen::assign(text_id_, text_);
        place_cursor();
        store_text(field_, typed());

        // A locator key with another one waiting goes straight back to the
        // accept, so that a burst positions once. A table key always acts
        // now, before the key waiting behind it is read by whatever screen
        // it opens.
        const int waiting = pause();
        if (locator_key(key) && locator_key(waiting)) return true;
        if (count_ > 0) locate(t);
        return CopyKey::key(t, key);
    }

private:
    // The text without trailing blanks.
    std::string typed() const {
        std::string s = text_.substr(0, static_cast<std::size_t>(count_));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    void restart() {
        count_ = 0;
        place_cursor();
    }

    void blank_text() {
        std::fill(text_.begin(), text_.end(), ' ');
        screen::assign(text_id_, text_);
    }

    void place_cursor() { screen::place_cursor(screen::field_row(text_id_), screen::field_col(text_id_) + count_); }

    // Waits until a key is waiting (its code) or the pause is over (0).
    static int pause() {
        const std::int32_t start = screen::time_of_day();
        for (;;) {
            if (int key = screen::key_waiting()) return key;
            std::int32_t passed = screen::time_of_day() - start;
            if (passed < 0) passed += DAY;
            if (passed > PAUSE) return 0;
            screen::idle(PAUSE + 1 - passed);
        }
    }

    void locate(TableView& t) {
        records::RecordFile& file = t.file();
        file.clear(ClearTo::Low);
        store_text(field_, typed());
        file.set_by_value(t.key());
        file.next();
        std::int64_t found = 0;
        if (records::error_code() == 0) {
            found = file.position();
            file.skip(-1);
        } else {
            // Past the last record: the last record, highlighted on the last page.
            file.set(t.key());
            file.previous();
            if (records::error_code() != 0) return;
            found = file.position();
            file.set_by_value(t.key(), found);
        }
        t.show_from_current(found);
    }

    const screen::Var field_;
    const screen::DisplayId text_id_;
    std::string text_;
    int count_ = 0;
};

// One category-type: the one in ROS:CATEGORY when the table is called.
class CategoryRange : public WholeRoster {
public:
    explicit CategoryRange(screen::DisplayId line) : line_(line) {}

    const records::Text<30>& value() const { return range_; }

    void open(TableView& t) override {
        range_ = records::ROS.CATEGORY;
        t.show_first_page();
    }

    void before_accept(TableView& t) override {
        records::ROS.CATEGORY = range_;
        screen::assign(line_, range_);
        // An empty category-type: the point field would give way at once and
        // open the add form; the user first sees the empty table and may leave.
        if (t.empty() && t.usable() && screen::next_field() == tables::POINT_FIELD) {
            const int key = screen::read_key();
            if (key == keys::ESC || key == keys::CTRL_ESC) screen::select_field(1);
        }
    }

    void to_start(TableView& t) override {
        t.file().clear(ClearTo::Low);
        records::ROS.CATEGORY = range_;
        t.file().set_by_value(t.key());
    }

    void to_end(TableView& t) override {
        t.file().clear(ClearTo::High);
        records::ROS.CATEGORY = range_;
        t.file().set_by_value(t.key());
    }

    bool in_range(TableView&) override {
        if (records::same_key_text(records::ROS.CATEGORY.c.data(), range_.c.data(), range_.width)) return true;
        records::ROS.CATEGORY = range_;
        return false;
    }

private:
    screen::DisplayId line_;
    records::Text<30> range_;
};

// A new record of a category table starts in its category-type.
class CategoryNumbering : public RecordNumbering {
public:
    explicit CategoryNumbering(const CategoryRange& range) : range_(range) {}

    void prepare_add(TableView& t) override {
        RecordNumbering::prepare_add(t);
        records::ROS.CATEGORY = range_.value();
    }

private:
    const CategoryRange& range_;
};

// F3, and field 1 reached by any key but Esc shows the first page again.
class CategoryKeys : public CopyKey {
public:
    using CopyKey::CopyKey;

    bool field_one(TableView& t, int key) override {
        if (key == keys::ESC || !t.usable()) return true;
        t.show_first_page();
        return false;
    }
};

}  // namespace

screen::Var locator_field(const RosterTableDef& def) {
    const records::Key key = def.table.key;
    const screen::Var field = tables::buffer_var(key.file, *records::key_fields(key).front());
    if (field.kind != screen::Var::Kind::Text) throw std::logic_error("a locator types into a text field");
    if (!screen::has_display(*def.table.window, def.locator))
        throw std::logic_error("a locator table needs its locator line");
    return field;
}

void run_roster_table(const RosterTableDef& def) {
    if (def.category_range) {
        CategoryRange range(def.category);
        CategoryNumbering numbering(range);
        CategoryKeys keys(numbering);
        tables::run_table(def.table, {.range = &range, .add = &numbering, .keys = &keys});
    } else {
        WholeRoster range;
        RecordNumbering numbering;
        TypeAhead keys(def, numbering);
        tables::run_table(def.table, {.range = &range, .add = &numbering, .keys = &keys});
    }
}

}  // namespace roster
