/*
 * Lets the user pick a row of a repeat group by moving a coloured bar over what the display
 * already holds. Bar owns the highlight: on() saves the attributes it covers and off() puts them
 * back, while the group's index follows the bar. run_point() turns keys into moves, a choice or a
 * way out, and complete_point() picks the starting row without waiting or painting.
 */
#include <algorithm>
#include <vector>

#include "screen/service.h"

namespace screen::detail {

namespace {

class Bar {
public:
    // Sizes below 1 count as 1, and a field without a group is a single row. Without an index
    // variable the position lives in own_; var_ may then point into the object itself, which is
    // why a Bar must not be copied.
    Bar(WindowState& w, FieldState& f) : w_(w), f_(f) {
        const Repeat* g = f.group;
        count_ = g ? std::max(g->down, 1) * std::max(g->across, 1) : 1;
        down_ = g ? std::max(g->down, 1) : 1;
        var_ = g && g->index ? g->index : &own_;
    }
    // Takes the highlight off on every way out of run_point(), including an exception from
    // wait_key().
    ~Bar() { off(); }
    Bar(const Bar&) = delete;
    Bar& operator=(const Bar&) = delete;

    int count() const { return count_; }
    int down() const { return down_; }
    int& var() { return *var_; }

    Rect rect(int n) const {
        return Rect{w_.screen_row(f_.row, f_.group, n), w_.screen_col(f_.col, f_.group, n), f_.height, f_.width};
    }

    bool blank(int n) const {
        Rect r = Canvas::clip(rect(n));
        const Canvas& d = state().display;
        for (int row = r.row; row < r.row + r.rows; ++row)
            for (int col = r.col; col < r.col + r.cols; ++col) {
                auto ch = d.at(row, col).ch;
                if (ch != ' ' && ch != 0) return false;
            }
        return true;
    }

    // The first row from n on (stepping by step) with text, or 0 past the edge.
    int seek(int n, int step) const {
        for (; n >= 1 && n <= count_; n += step)
            if (!blank(n)) return n;
        return 0;
    }

    // Where the bar starts: the variable's row, else the first row with text.
    int start() const {
        int n = *var_ >= 1 && *var_ <= count_ ? *var_ : 1;
        return blank(n) ? seek(1, 1) : n;
    }

    void on(int n) {
        off();
        at_ = n;
        *var_ = n;
        Rect r = Canvas::clip(rect(n));
        Canvas& d = state().display;
        saved_.clear();
        for (int row = r.row; row < r.row + r.rows; ++row)
            for (int col = r.col; col < r.col + r.cols; ++col) {
                saved_.push_back(d.at(row, col).attr);
                d.at(row, col).attr = f_.accent;
            }
        state().last_field = {r.row, r.col, r.cols};
    }

    // Walks the cells in the same order as on(), so that each saved attribute returns to its own
    // cell. at_ of 0 means no bar is shown, which makes a second call harmless.
    void off() {
        if (at_ == 0) return;
        Rect r = Canvas::clip(rect(at_));
        Canvas& d = state().display;
        std::size_t i = 0;
        for (int row = r.row; row < r.row + r.rows; ++row)
            for (int col = r.col; col < r.col + r.cols; ++col) d.at(row, col).attr = saved_[i++];
        at_ = 0;
    }

    int at() const { return at_; }

private:
    WindowState& w_;
    FieldState& f_;
    int count_ = 1, down_ = 1;
    int own_ = 1;
    int* var_ = nullptr;
    int at_ = 0;
    std::vector<Attr> saved_;
};

bool chooses(int key) {
    switch (key) {
    case keys::ENTER:
    case keys::BACKSPACE:
    case keys::PGUP:
    case keys::PGDN:
    case keys::INS:
    case keys::DEL:
    case keys::CTRL_PGUP:
    case keys::CTRL_PGDN: return true;
    default: return key >= 32 && key <= 255;
    }
}

}  // namespace

Outcome run_point(WindowState& w, FieldState& f) {
    State& s = state();
    Bar bar(w, f);
    int row = bar.start();
    // With no text in any row there is nothing to point at, so the field moves forward without
    // waiting for a key.
    if (row == 0) {
        s.choice = 0;
        return Outcome::Forward;
    }
    bar.on(row);
    const int step = bar.down();
    for (;;) {
        int key = wait_key();
        s.key_code = key;
        // Nothing is chosen, but the index keeps the bar's row because on() has already stored it.
        if (alerted(key)) {
            s.choice = 0;
            return Outcome::Forward;
        }
        int at = bar.at();
        if (chooses(key)) {
            bar.var() = at;
            s.choice = at;
            return Outcome::Forward;
        }
        int to = 0;
        switch (key) {
        case keys::ESC: return Outcome::Backward;
        case keys::UP:
            to = bar.seek(at - 1, -1);
            if (to == 0) {
                bar.off();
                // Running off the top leaves the index at 1 even if row 1 is blank; start() then
                // finds the first row with text.
                bar.var() = 1;
                return Outcome::Forward;
            }
            break;
        case keys::DOWN:
            to = bar.seek(at + 1, 1);
            if (to == 0) {
                bar.off();
                bar.var() = bar.count();
                return Outcome::Forward;
            }
            break;
        case keys::HOME: to = bar.seek(1, 1); break;
        case keys::END: to = bar.seek(bar.count(), -1); break;
        case keys::TAB:
        case keys::RIGHT:
            // Rows are numbered down each column, so Right adds a column's height: with 5 down and
            // 3 across, row 2 goes to 7, or to 12 if 7 is blank. With a single column it steps by
            // 1, as Tab does.
            to = bar.seek(at + (key == keys::RIGHT && bar.count() > step ? step : 1),
                          key == keys::RIGHT && bar.count() > step ? step : 1);
            if (to == 0) return Outcome::Forward;
            break;
        case keys::SHIFT_TAB:
        case keys::LEFT:
            to = bar.seek(at - (key == keys::LEFT && bar.count() > step ? step : 1),
                          key == keys::LEFT && bar.count() > step ? -step : -1);
            if (to == 0) return Outcome::Backward;
            break;
        default: beep(); continue;
        }
        if (to != 0 && to != at) bar.on(to);
    }
}

void complete_point(WindowState& w, FieldState& f) {
    // This bar is never turned on, so its destructor changes no cells and last_field has to be set
    // by hand.
    Bar bar(w, f);
    int row = bar.start();
    state().choice = row;
    if (row != 0) {
        bar.var() = row;
        Rect r = Canvas::clip(bar.rect(row));
        state().last_field = {r.row, r.col, r.cols};
    }
}

}  // namespace screen::detail
