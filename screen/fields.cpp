/*
 * Carries values between the program's variables and the cells of the shared display canvas. For
 * entry fields and text boxes the canvas is the working copy: show_field_value writes a variable
 * into its cells and store_shown_value later reads those same cells back, so both must agree on
 * position and width. Menus bypass the cells and go through the highlighted index. Numbered fields
 * are looked up in the top window only, while a DisplayId is searched through the open windows
 * from the top down. A field that isn't found is passed over without an error, or gives 0 from the
 * position functions.
 */
#include <algorithm>
#include <string>

#include "screen/format.h"
#include "screen/service.h"

namespace screen {
namespace detail {

// Blanks at the end are kept, since the text always has the variable's full length. A number or an
// unset variable gives an empty text.
std::string text_of(const Var& var) {
    if (var.kind != Var::Kind::Text || !var.text) return {};
    return std::string(var.text, static_cast<std::size_t>(var.length));
}

// Fills the variable to its full length: with length 5, "AB" is stored with three blanks after it
// and "ABCDEFG" as "ABCDE". Nothing of the old value survives.
void store_text(const Var& var, std::string_view text) {
    if (var.kind != Var::Kind::Text || !var.text) return;
    for (int i = 0; i < var.length; ++i)
        var.text[i] = static_cast<std::size_t>(i) < text.size() ? text[static_cast<std::size_t>(i)] : ' ';
}

// Reads a number back from its displayed form. Blanks and separators are skipped, and a '-' counts
// wherever it stands. With places 2, "-1,234.5" gives raw 12345 with one decimal, scaled up to
// -123450. A text without digits gives 0.
std::int64_t parse_number(std::string_view shown, int places) {
    std::int64_t raw = 0;
    int decimals = 0;
    bool after_point = false, negative = false;
    for (char ch : shown) {
        if (ch >= '0' && ch <= '9') {
            // Digits are taken only while raw is below 10^17, so it stays under 10^18 and can't
            // overflow here.
            if (raw < 100000000000000000) raw = raw * 10 + (ch - '0');
            if (after_point) ++decimals;
        } else if (ch == '.') {
            after_point = true;
        } else if (ch == '-') {
            negative = true;
        }
    }
    std::int64_t units = raw;
    if (places >= decimals) {
        for (int i = decimals; i < places; ++i) units *= 10;
    } else {
        // More decimals shown than the variable holds: "1.255" with places 2 becomes 126.
        units = round_half_up(raw, decimals, places);
    }
    return negative ? -units : units;
}

int instance_row(const WindowState& w, const FieldState& f) {
    return w.screen_row(f.row, f.group, w.instance(f.group));
}
int instance_col(const WindowState& w, const FieldState& f) {
    return w.screen_col(f.col, f.group, w.instance(f.group));
}

namespace {

// Cells beyond the canvas edge read as blanks, so the result has width characters even for a field
// that is partly off the screen.
std::string read_cells(int row, int col, int width) {
    const Canvas& d = state().display;
    std::string s;
    for (int c = col; c < col + width; ++c) s += Canvas::inside(row, c) ? static_cast<char>(d.at(row, c).ch) : ' ';
    return s;
}

}  // namespace

void show_field_value(WindowState& w, FieldState& f) {
    Canvas& d = state().display;
    int r = instance_row(w, f), c = instance_col(w, f);
    switch (f.kind) {
    case FieldKind::Entry: {
        const Var& var = f.entry->var;
        // Both forms fill the whole field, so a shorter value leaves no characters of the previous
        // one behind.
        std::string shown = var.kind == Var::Kind::Number ? format_number(*var.units, var.places, f.entry->format.shape)
                                                          : format_string(text_of(var), f.width);
        d.write(r, c, shown, f.colour);
        break;
    }
    case FieldKind::TextBox: {
        // Padding to height * width keeps each substr below in range and blanks the unused rows.
        // In a box 20 wide, row 1 starts at character 20.
        std::string text = format_string(text_of(f.box->var), f.height * f.width);
        for (int i = 0; i < f.height; ++i)
            d.write(
                r + i, c,
                std::string_view(text).substr(static_cast<std::size_t>(i * f.width), static_cast<std::size_t>(f.width)),
                f.colour);
        break;
    }
    case FieldKind::Menu:
        // The highlight must be matched to the variable first, because draw_menu picks each item's
        // colour from it.
        f.highlighted = menu_item_matching(f);
        draw_menu(f);
        break;
    default: break;
    }
}

void store_shown_value(WindowState& w, FieldState& f) {
    int r = instance_row(w, f), c = instance_col(w, f);
    switch (f.kind) {
    case FieldKind::Entry: {
        const Var& var = f.entry->var;
        std::string shown = read_cells(r, c, f.width);
        if (var.kind == Var::Kind::Number) {
            // Asterisks stand for a value too large to show: it stays as it is.
            if (shown.find('*') != std::string::npos) break;
            // The variable takes what the cells show, so decimals the shape leaves out come back
            // as zeros: 12.34 shown in "##0" is stored as 12.00. The clamp then keeps it within
            // the variable's own limit.
            std::int64_t units = parse_number(shown, var.places);
            *var.units = std::clamp(units, -var.max_units, var.max_units);
        } else {
            store_text(var, shown);
        }
        break;
    }
    case FieldKind::TextBox: {
        std::string text;
        // Rows are joined without separators, which gives back the row-by-row layout that
        // show_field_value cut up.
        for (int i = 0; i < f.height; ++i) text += read_cells(r + i, c, f.width);
        store_text(f.box->var, text);
        break;
    }
    case FieldKind::Menu:
        // An empty menu has no highlighted item to index, so its variable stays as it is.
        if (!f.items.empty()) store_text(f.menu->var, f.items[static_cast<std::size_t>(f.highlighted)].text);
        break;
    default: break;
    }
}

}  // namespace detail

using detail::state;

namespace {

// Field numbers count from 1 in the top window. The pointer refers into that window's field vector
// and holds only while the vector isn't resized.
detail::FieldState* field_of(int field) {
    auto& s = state();
    if (s.windows.empty()) return nullptr;
    auto& fields = s.windows.back()->fields;
    if (field < 1 || field > static_cast<int>(fields.size())) return nullptr;
    return &fields[static_cast<std::size_t>(field - 1)];
}

// The range first..last of the top window's fields, clipped.
template <typename Fn>
void each_field(int first, int last, Fn&& fn) {
    auto& s = state();
    if (s.windows.empty()) return;
    auto& w = *s.windows.back();
    int n = static_cast<int>(w.fields.size());
    // Clipping may leave an empty range: 7..12 in a window of 5 fields becomes 7..5, and the loop
    // does nothing.
    first = std::max(first, 1);
    last = std::min(last, n);
    for (int i = first; i <= last; ++i) fn(w, w.fields[static_cast<std::size_t>(i - 1)]);
}

struct FoundDisplay {
    detail::WindowState* window = nullptr;
    detail::DisplayState* field = nullptr;
};

// When two open windows have a display with the same id, the one nearer the top wins.
FoundDisplay display_of(DisplayId id) {
    auto& ws = state().windows;
    for (auto it = ws.rbegin(); it != ws.rend(); ++it)
        for (auto& d : (*it)->displays)
            if (d.def->id == id) return {it->get(), &d};
    return {};
}

// Draws at the current instance of the display's group. The text is cut or padded to the format's
// width, which erases a longer earlier value.
void show_display(DisplayId id, const std::string& shown) {
    FoundDisplay found = display_of(id);
    if (!found.field) return;
    const auto& w = *found.window;
    const auto& d = *found.field;
    int n = w.instance(d.group);
    state().display.write(w.screen_row(d.def->row, d.group, n), w.screen_col(d.def->col, d.group, n),
                          format_string(shown, d.def->format.width), d.colour);
}

}  // namespace

// The upper bound only has to exceed any real field count, as each_field clips it.
void display_fields() { display_fields(1, 1 << 20); }
void display_fields(int first, int last) {
    each_field(first, last, [](detail::WindowState& w, detail::FieldState& f) { detail::show_field_value(w, f); });
}

void update_fields() { update_fields(1, 1 << 20); }
void update_fields(int first, int last) {
    each_field(first, last, [](detail::WindowState& w, detail::FieldState& f) { detail::store_shown_value(w, f); });
}

void assign(DisplayId field, std::string_view text) { show_display(field, std::string(text)); }

void assign(DisplayId field, std::int64_t units, int places) {
    FoundDisplay found = display_of(field);
    if (!found.field) return;
    const Format& format = found.field->def->format;
    if (format.kind == Format::Kind::Number) {
        show_display(field, format_number(units, places, format.shape));
    } else {
        // Without a number shape the value is written plainly. Units -1205 with 2 places split
        // into 12 and 5 and show as "-12.05".
        std::int64_t magnitude = units < 0 ? -units : units;
        std::int64_t scale = 1;
        for (int i = 0; i < places; ++i) scale *= 10;
        std::string s = std::to_string(magnitude / scale);
        if (places > 0) {
            // The remainder loses its leading zeros (5 for .05), so they are put back up to the
            // number of places.
            std::string decimals = std::to_string(magnitude % scale);
            s += "." + std::string(static_cast<std::size_t>(places) - decimals.size(), '0') + decimals;
        }
        // The sign is added last because the integer part alone can't carry it: -5 with 2 places
        // must show "-0.05".
        show_display(field, units < 0 ? "-" + s : s);
    }
}

// A display whose format isn't a date gets style 1.
void assign(DisplayId field, const platform::Date& date) {
    FoundDisplay found = display_of(field);
    if (!found.field) return;
    const Format& format = found.field->def->format;
    show_display(field, format_date(date, format.kind == Format::Kind::Date ? format.date_style : 1));
}

// For a menu with items this is the highlighted item's row, so the answer changes as the highlight
// moves; field_col and field_width follow the same rule, but field_height gives the height of the
// whole field.
int field_row(int field) {
    auto* f = field_of(field);
    if (!f) return 0;
    if (f->kind == detail::FieldKind::Menu && !f->items.empty())
        return f->items[static_cast<std::size_t>(f->highlighted)].row;
    return detail::instance_row(detail::top(), *f);
}

int field_col(int field) {
    auto* f = field_of(field);
    if (!f) return 0;
    if (f->kind == detail::FieldKind::Menu && !f->items.empty())
        return f->items[static_cast<std::size_t>(f->highlighted)].col;
    return detail::instance_col(detail::top(), *f);
}

int field_height(int field) {
    auto* f = field_of(field);
    return f ? f->height : 0;
}

int field_width(int field) {
    auto* f = field_of(field);
    if (!f) return 0;
    if (f->kind == detail::FieldKind::Menu && !f->items.empty())
        return f->items[static_cast<std::size_t>(f->highlighted)].width;
    return f->width;
}

int field_row(DisplayId field) {
    FoundDisplay found = display_of(field);
    if (!found.field) return 0;
    const auto& d = *found.field;
    return found.window->screen_row(d.def->row, d.group, found.window->instance(d.group));
}

int field_col(DisplayId field) {
    FoundDisplay found = display_of(field);
    if (!found.field) return 0;
    const auto& d = *found.field;
    return found.window->screen_col(d.def->col, d.group, found.window->instance(d.group));
}

}  // namespace screen
