#include "screen/service.h"

#include <algorithm>
#include <utility>

namespace screen {
namespace detail {

namespace {

// Until devices are installed: no keys but Ctrl+Esc, a clock at the epoch.
struct NullTerminal : platform::Terminal {
    void present(const platform::Cells&, const platform::Cursor&) override {}
    int read_key() override { return keys::CTRL_ESC; }
    int key_waiting() override { return 0; }
};
struct NullClock : platform::Clock {
    platform::Date today() override { return {}; }
    std::int32_t time_of_day() override { return 1; }
};
struct NullSpeaker : platform::Speaker {
    void beep(int, int) override {}
};

NullTerminal null_terminal;
NullClock null_clock;
NullSpeaker null_speaker;

}  // namespace

void use_null_devices(State& s) {
    s.terminal = &null_terminal;
    s.clock = &null_clock;
    s.speaker = &null_speaker;
}

State& state() {
    // Built on the first call with the null devices already in place, so the device pointers can
    // be used before install().
    static State s = [] {
        State fresh;
        use_null_devices(fresh);
        return fresh;
    }();
    return s;
}

// Needs an open window; back() on an empty stack is undefined.
WindowState& top() { return *state().windows.back(); }

Attr current_colour() {
    State& s = state();
    return s.windows.empty() ? Attr{0x07} : s.windows.back()->colour;
}

// Does nothing when neither the display nor the notice has changed. Area moves are reported before
// the cells, and a notice is laid over a copy so that the display itself never holds it.
void present() {
    State& s = state();
    Canvas& d = s.display;
    if (!d.changed() && !s.notice_changed) return;
    for (const platform::AreaMove& m : d.moves()) s.terminal->moved(m);
    if (s.notice) {
        platform::Cells shown = d.cells();
        const State::Notice& n = *s.notice;
        // Text is cut at the right edge: from column 78 of 80, only three characters are written.
        for (std::size_t i = 0; i < n.text.size() && n.col + static_cast<int>(i) <= platform::COLS; ++i) {
            platform::Cell& c = shown[static_cast<std::size_t>((n.row - 1) * platform::COLS + n.col - 1) + i];
            c.ch = static_cast<std::uint8_t>(n.text[i]);
            c.attr = n.colour;
        }
        s.terminal->present(shown, std::as_const(d).cursor());
    } else {
        s.terminal->present(d.cells(), std::as_const(d).cursor());
    }
    s.notice_changed = false;
    d.presented();
}

namespace {

// The terminal's report that the program is to end ends it.
int unless_ending(int key) {
    if (key == keys::QUIT) throw EndProgram{};
    if (key == keys::TERMINAL_LOST) throw EndProgram{.terminal_lost = true};
    return key;
}

}  // namespace

int wait_key() {
    present();
    int key = unless_ending(state().terminal->read_key());
    State& s = state();
    // Dropping the notice marks it as changed, so the next present() redraws without it even if
    // the display is the same. The key code is left for the caller to record.
    if (s.notice) {
        s.notice.reset();
        s.notice_changed = true;
    }
    return key;
}

bool alerted(int key) {
    for (auto [first, last] : state().alerts)
        if (key >= first && key <= last) return true;
    return false;
}

// Without a group or an index the instance is 1; an index outside the group is brought to its
// nearest end.
int WindowState::instance(const Repeat* group) const {
    if (!group || !group->index) return 1;
    int count = std::max(group->down, 1) * std::max(group->across, 1);
    return std::clamp(*group->index, 1, count);
}

// Instances run down first and then across: with 5 down, instance 7 is (7 - 1) % 5 = 1 row step
// down and, in screen_col(), (7 - 1) / 5 = 1 column step across.
int WindowState::screen_row(int row, const Repeat* group, int n) const {
    int r = top - 1 + row;
    if (group) r += group->row_step * ((n - 1) % std::max(group->down, 1));
    return r;
}

int WindowState::screen_col(int col, const Repeat* group, int n) const {
    int c = left - 1 + col;
    if (group) c += group->col_step * ((n - 1) / std::max(group->down, 1));
    return c;
}

}  // namespace detail

using detail::state;

void install(platform::Terminal& terminal, platform::Clock& clock, platform::Speaker& speaker) {
    auto& s = state();
    s.terminal = &terminal;
    s.clock = &clock;
    s.speaker = &speaker;
}

void uninstall() { detail::use_null_devices(state()); }

// The installed devices stay as they are.
void reset() {
    auto& s = state();
    s.windows.clear();
    s.display.clear();
    s.key_code = 0;
    s.choice = 0;
    s.alerts.clear();
    s.typing = TypingMode::Overwrite;
    s.last_field = {};
    s.override_colour.reset();
    s.in_accept = false;
    s.notice.reset();
    s.notice_changed = false;
}

const platform::Cells& cells() { return state().display.cells(); }
const platform::Cursor& cursor() { return std::as_const(state().display).cursor(); }

void notice(int row, int col, std::string_view text, Attr colour) {
    auto& s = state();
    // The text is copied, so the caller's string need not outlive the call.
    s.notice = detail::State::Notice{std::clamp(row, 1, platform::ROWS), std::clamp(col, 1, platform::COLS),
                                     std::string(text), colour};
    s.notice_changed = true;
}

void hide_cursor() { state().display.cursor().visible = false; }

void place_cursor(int row, int col) {
    auto& c = state().display.cursor();
    c.visible = true;
    c.row = std::clamp(row, 1, platform::ROWS);
    c.col = std::clamp(col, 1, platform::COLS);
}

TypingMode& typing_mode() { return state().typing; }

int read_key() {
    int key = detail::wait_key();
    state().key_code = key;
    return key;
}

// A quit or a lost terminal throws here too, so a loop that only polls also ends.
int key_waiting() { return detail::unless_ending(state().terminal->key_waiting()); }

void idle(int hundredths) { state().terminal->idle(hundredths); }

void beep(int hz, int hundredths) { state().speaker->beep(hz, hundredths); }
platform::Date today() { return state().clock->today(); }
std::int32_t time_of_day() { return state().clock->time_of_day(); }

int key_code() { return state().key_code; }
int choice() { return state().choice; }

int current_field() {
    auto& s = state();
    return s.windows.empty() ? 0 : s.windows.back()->current;
}

int next_field() {
    auto& s = state();
    return s.windows.empty() ? 0 : s.windows.back()->next;
}

void select_field(int field) {
    auto& s = state();
    if (s.windows.empty()) return;
    auto& w = *s.windows.back();
    int n = static_cast<int>(w.fields.size());
    // A window without fields is handled apart, because clamp() with an upper bound of 0 below its
    // lower bound of 1 is undefined.
    w.next = n == 0 ? 1 : std::clamp(field, 1, n);
}

// Only raises a flag on the top window; no field is completed here. The key code is cleared even
// with no window open.
void complete_screen() {
    auto& s = state();
    s.key_code = 0;
    if (!s.windows.empty()) s.windows.back()->complete = true;
}

void complete_from_current_field() {
    update_fields();
    select_field(current_field());
    complete_screen();
}

void alert(int key) { alert(key, key); }

void alert(int first, int last) {
    auto& a = state().alerts;
    if (a.size() >= 16) return;
    // A range given backwards, such as 9 to 5, is stored as 5 to 9; alerted() would never match it
    // otherwise.
    if (first > last) std::swap(first, last);
    a.emplace_back(first, last);
}

void clear_alerts() { state().alerts.clear(); }

}  // namespace screen
