#include "roster/roster_table.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "kit/request.h"
#include "records/error_state.h"
#include "records/key_value.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace roster {

namespace keys = screen::keys;
using records::ClearTo;
using tables::ScrollTable;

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

// Numbering on add and F3, shared by every roster table.
class RosterHooks : public tables::TableHooks {
public:
    void before_accept(ScrollTable&) override { screen::alert(keys::F3); }

    // F3 on a row: the add form, as after Ins, with the highlighted record's
    // fields and notes filled in under the new record number.
    bool table_key(ScrollTable& t, int key) override {
        if (key != keys::F3) return false;
        if (!t.read_highlighted()) {
            screen::beep();
            return true;
        }
        copy_ = records::ROS;
        t.call_add_form();
        copy_.reset();
        if (REQUEST == kit::DONE) {
            t.set_target(t.file().position());
            t.position_at_target();
        }
        return true;
    }

    bool can_add(ScrollTable& t) override {
        next_ = next_record_number(t.file());
        if (next_ < 1 || next_ > LAST_RECORD_NUMBER) {
            screen::beep();
            return false;
        }
        return true;
    }
    void prepare_add(ScrollTable& t) override {
        t.file().clear(ClearTo::Blank);
        if (copy_) records::ROS = *copy_;
        records::ROS.RECORDNUMBER.units = next_;
    }

private:
    std::int64_t next_ = 1;
    std::optional<records::RosRecord> copy_;  // while F3's add form is open
};

class LocatorHooks : public RosterHooks {
public:
    explicit LocatorHooks(const Locator& locator) : locator_(locator), text_(static_cast<std::size_t>(locator.length), ' ') {}

    void open_page(ScrollTable& t) override {
        t.first_page();
        restart();
    }

    void field_two(ScrollTable&, int key) override {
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

    bool table_key(ScrollTable& t, int key) override {
        if (is_character(key)) {
            if (count_ < locator_.length) text_[static_cast<std::size_t>(count_++)] = static_cast<char>(key);
        } else if (key == keys::BACKSPACE) {
            if (count_ > 0) text_[static_cast<std::size_t>(--count_)] = ' ';
        } else {
            count_ = 0;
            blank_text();
        }
        screen::assign(locator_.text, text_);
        place_cursor();
        store_text(locator_.field, typed());

        // A locator key with another one waiting goes straight back to the
        // accept, so that a burst positions once. A table key always acts
        // now, before the key waiting behind it is read by whatever screen
        // it opens.
        const int waiting = pause();
        if (locator_key(key) && locator_key(waiting)) return true;
        if (count_ > 0) locate(t);
        return RosterHooks::table_key(t, key);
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
        screen::assign(locator_.text, text_);
    }

    void place_cursor() {
        screen::place_cursor(screen::field_row(locator_.text), screen::field_col(locator_.text) + count_);
    }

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

    void locate(ScrollTable& t) {
        records::RecordFile& file = t.file();
        const tables::TableDef& def = t.def();
        file.clear(ClearTo::Low);
        store_text(locator_.field, typed());
        file.set_by_value(def.key);
        file.next();
        if (records::error_code() == 0) {
            t.set_target(file.position());
            file.skip(-1);
        } else {
            // Past the last record: the last record, highlighted on the last page.
            file.set(def.key);
            file.previous();
            if (records::error_code() != 0) return;
            t.set_target(file.position());
            file.set_by_value(def.key, t.target());
        }
        t.page().clear();
        t.fill_from_current();
    }

    const Locator& locator_;
    std::string text_;
    int count_ = 0;
};

class CategoryHooks : public RosterHooks {
public:
    explicit CategoryHooks(screen::DisplayId line) : line_(line) {}

    void open_page(ScrollTable& t) override {
        range_ = records::ROS.CATEGORY;
        t.first_page();
    }

    void before_accept(ScrollTable& t) override {
        RosterHooks::before_accept(t);
        records::ROS.CATEGORY = range_;
        screen::assign(line_, range_);
        // An empty category-type: the point field would give way at once and
        // open the add form; the user first sees the empty table and may leave.
        if (t.page().empty() && t.usable() && screen::next_field() == tables::POINT_FIELD) {
            const int key = screen::read_key();
            if (key == keys::ESC || key == keys::CTRL_ESC) screen::select_field(1);
        }
    }

    bool field_one(ScrollTable& t, int key) override {
        if (key == keys::ESC || !t.usable()) return true;
        t.first_page();
        t.set_usable(true);
        return false;
    }

    void to_start(ScrollTable& t) override {
        t.file().clear(ClearTo::Low);
        records::ROS.CATEGORY = range_;
        t.file().set_by_value(t.def().key);
    }

    void to_end(ScrollTable& t) override {
        t.file().clear(ClearTo::High);
        records::ROS.CATEGORY = range_;
        t.file().set_by_value(t.def().key);
    }

    bool in_range(ScrollTable&) override {
        if (records::same_key_text(records::ROS.CATEGORY.c.data(), range_.c.data(), range_.width)) return true;
        records::ROS.CATEGORY = range_;
        return false;
    }

    void prepare_add(ScrollTable& t) override {
        RosterHooks::prepare_add(t);
        records::ROS.CATEGORY = range_;
    }

private:
    screen::DisplayId line_;
    records::Text<30> range_;
};

}  // namespace

void run_roster_table(const RosterTableDef& def) {
    if (def.category_range) {
        CategoryHooks hooks(def.category);
        tables::run_table(def.table, hooks);
    } else {
        LocatorHooks hooks(def.locator);
        tables::run_table(def.table, hooks);
    }
}

}  // namespace roster
