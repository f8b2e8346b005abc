/*
 * Runs the fields of the top window, each call of accept() going on where the last one stopped.
 * The window keeps the place: next is the field to start at, current the one just left, and
 * complete asks for fields to be finished from what the display shows. An entry or text box that
 * waits for keys hands an editor to drive(), which writes the variable only when the editor moves
 * forward.
 */
#include <algorithm>
#include <string>

#include "screen/editors.h"
#include "screen/format.h"
#include "screen/service.h"

namespace screen {
namespace detail {

namespace {

// Switches NumLock on for a field with the NumLock attribute and puts the
// keyboard's state back afterwards.
class NumLockScope {
public:
    // The old state is read before NumLock is switched on, since the destructor has nothing else
    // to restore from. Without the attribute the keyboard is left alone.
    explicit NumLockScope(bool on) : on_(on) {
        if (!on_) return;
        saved_ = state().terminal->numlock();
        state().terminal->set_numlock(true);
    }
    ~NumLockScope() {
        if (on_) state().terminal->set_numlock(saved_);
    }
    NumLockScope(const NumLockScope&) = delete;
    NumLockScope& operator=(const NumLockScope&) = delete;

private:
    bool on_;
    bool saved_ = false;
};

void show_cursor(int row, int col, platform::CursorShape shape) {
    auto& cursor = state().display.cursor();
    cursor.visible = true;
    cursor.row = std::clamp(row, 1, platform::ROWS);
    cursor.col = std::clamp(col, 1, platform::COLS);
    cursor.shape = shape;
}

// Reads keys into an editor until it moves. draw shows the editor's text in
// a colour and places the cursor; store keeps its value after a forward move.
template <typename Editor, typename Draw, typename Store>
Outcome drive(Editor& editor, Attr normal, Attr editing, Draw draw, Store store) {
    State& s = state();
    for (;;) {
        draw(editing, true);
        int key = wait_key();
        s.key_code = key;
        // An alert key ends the field without store(): the variable keeps its old value while the
        // display keeps the typed text, and the caller sees Forward.
        if (alerted(key)) {
            s.choice = 0;
            editor.finish();
            draw(normal, false);
            return Outcome::Forward;
        }
        Step step = editor.key(key);
        if (step.beep) beep();
        if (step.move == Move::Stay) continue;
        // finish() comes before store(), which reads the editor's value, and the last draw follows
        // store() so that it can show the value as stored.
        editor.finish();
        if (step.move == Move::Forward) store();
        draw(normal, false);
        return step.move == Move::Forward ? Outcome::Forward : Outcome::Backward;
    }
}

bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string read_shown(int row, int col, int width) {
    // The const reference picks the reading at(), so looking does not mark the display changed;
    // inside() is needed because at() checks no bounds.
    const Canvas& d = state().display;
    std::string s;
    for (int c = col; c < col + width; ++c) s += Canvas::inside(row, c) ? static_cast<char>(d.at(row, c).ch) : ' ';
    return s;
}

}  // namespace

Outcome run_entry(WindowState& w, FieldState& f) {
    State& s = state();
    const Entry& e = *f.entry;
    int r = instance_row(w, f), c = instance_col(w, f);
    s.last_field = {r, c, f.width};
    NumLockScope numlock(e.attrs.numlock);
    Canvas& d = s.display;
    if (e.var.kind == Var::Kind::Number) {
        NumberEditor editor(*e.var.units, e.var.places, e.format.shape, e.attrs, s.typing);
        bool stored = false;
        auto draw = [&](Attr colour, bool editing) {
            // Once stored, the text comes from the variable, as the clamp may have changed it:
            // with max_units 99999, an editor value of 120000 is stored and shown as 99999.
            if (!editing && stored) {
                d.write(r, c, format_number(*e.var.units, e.var.places, e.format.shape), colour);
            } else {
                d.write(r, c, editor.shown(), colour);
            }
            if (editing)
                show_cursor(r, c + editor.cursor(), editor.cursor_shape());
            else
                d.cursor().visible = false;
        };
        return drive(editor, f.colour, f.accent, draw, [&] {
            *e.var.units = std::clamp(editor.value(), -e.var.max_units, e.var.max_units);
            stored = true;
        });
    }
    TextEditor editor(text_of(e.var).substr(0, static_cast<std::size_t>(f.width)), f.width, e.attrs, s.typing);
    bool stored = false;
    auto draw = [&](Attr colour, bool editing) {
        d.write(r, c, !editing && stored ? format_string(text_of(e.var), f.width) : editor.shown(), colour);
        if (editing)
            show_cursor(r, c + editor.cursor(), editor.cursor_shape());
        else
            d.cursor().visible = false;
    };
    return drive(editor, f.colour, f.accent, draw, [&] {
        store_text(e.var, editor.value());
        stored = true;
    });
}

Outcome run_text_box(WindowState& w, FieldState& f) {
    State& s = state();
    const TextBox& b = *f.box;
    int r = instance_row(w, f), c = instance_col(w, f);
    s.last_field = {r, c, f.width};
    NumLockScope numlock(b.attrs.numlock);
    Canvas& d = s.display;
    int size = f.height * f.width;
    // The box is edited as one string without line breaks: at width 20 its second line starts at
    // offset 20. The substr below throws if shown() ends before a line's start.
    TextBoxEditor editor(format_string(text_of(b.var), size), f.height, f.width, b.attrs, s.typing);
    auto draw = [&](Attr colour, bool editing) {
        const std::string& text = editor.shown();
        for (int i = 0; i < f.height; ++i)
            d.write(
                r + i, c,
                std::string_view(text).substr(static_cast<std::size_t>(i * f.width), static_cast<std::size_t>(f.width)),
                colour);
        if (editing)
            show_cursor(r + editor.cursor_row(), c + editor.cursor_col(), editor.cursor_shape());
        else
            d.cursor().visible = false;
    };
    return drive(editor, f.colour, f.accent, draw, [&] { store_text(b.var, editor.value()); });
}

// Works from the display, so it also takes text that an alert left there unstored. False means a
// required field is blank, or 0 for a number, and accept() must wait for input.
bool complete_entry(WindowState& w, FieldState& f) {
    const Entry& e = *f.entry;
    int r = instance_row(w, f), c = instance_col(w, f);
    std::string shown = read_shown(r, c, f.width);
    if (e.var.kind == Var::Kind::Number) {
        if (shown.find('*') != std::string::npos) return true;  // too large to show: kept as it is
        std::int64_t units = parse_number(shown, e.var.places);
        if (e.attrs.required && units == 0) return false;
        *e.var.units = std::clamp(units, -e.var.max_units, e.var.max_units);
        state().display.write(r, c, format_number(*e.var.units, e.var.places, e.format.shape), f.colour);
        return true;
    }
    if (e.attrs.required && all_blank(shown)) return false;
    // The spaces in front go, so "  AB" starts with the A; the npos test keeps an all-blank field
    // from reaching substr(), which would throw.
    if (e.attrs.left_justify) {
        std::size_t first = shown.find_first_not_of(' ');
        shown = format_string(first == std::string::npos ? "" : shown.substr(first), f.width);
    }
    store_text(e.var, shown);
    state().display.write(r, c, format_string(text_of(e.var), f.width), f.colour);
    return true;
}

bool complete_text_box(WindowState& w, FieldState& f) {
    int r = instance_row(w, f), c = instance_col(w, f);
    std::string text;
    for (int i = 0; i < f.height; ++i) text += read_shown(r + i, c, f.width);
    if (f.box->attrs.required && all_blank(text)) return false;
    store_text(f.box->var, text);
    return true;
}

namespace {

Outcome run_field(WindowState& w, FieldState& f) {
    switch (f.kind) {
    case FieldKind::Placeholder: return Outcome::Forward;
    case FieldKind::Entry: return run_entry(w, f);
    case FieldKind::TextBox: return run_text_box(w, f);
    case FieldKind::Menu: return run_menu(w, f);
    case FieldKind::Point: return run_point(w, f);
    case FieldKind::Pause: return run_pause(w, f);
    }
    return Outcome::Forward;
}

// Completes a field by itself; false when it must wait for input instead.
bool complete_field(WindowState& w, FieldState& f) {
    switch (f.kind) {
    case FieldKind::Entry: return complete_entry(w, f);
    case FieldKind::TextBox: return complete_text_box(w, f);
    case FieldKind::Menu: complete_menu(w, f); return true;
    case FieldKind::Point: complete_point(w, f); return true;
    case FieldKind::Placeholder:
    case FieldKind::Pause: return true;
    }
    return true;
}

}  // namespace

}  // namespace detail

void accept() {
    using namespace detail;
    State& s = state();
    if (s.windows.empty()) return;
    WindowState& w = top();
    int n = static_cast<int>(w.fields.size());
    s.choice = 0;
    if (n == 0) return;
    // A next outside the window's fields is brought back in, so 0 starts at field 1.
    int field = std::clamp(w.next, 1, n);
    for (;;) {
        FieldState& f = w.fields[static_cast<std::size_t>(field - 1)];
        Outcome outcome;
        if (w.complete && complete_field(w, f)) {
            s.key_code = 0;
            outcome = Outcome::Forward;
        } else {
            // One field that has to wait ends completion for those after it: if field 3 of 5 is
            // required and blank, 1 and 2 complete, then 3 to 5 are run in the normal way.
            w.complete = false;
            outcome = run_field(w, f);
        }
        // Backward from the first field has nowhere to go: the accept ends there.
        if (outcome == Outcome::Forward || field == 1) {
            w.current = field;
            w.next = field % n + 1;
            // Completion stops with the last field; otherwise the wrap to field 1 would complete
            // the window again.
            if (field == n) w.complete = false;
            return;
        }
        // The previous field runs in this same call. A Placeholder there returns Forward at once,
        // so the call ends on it with next at the field just left.
        --field;
    }
}

}  // namespace screen
