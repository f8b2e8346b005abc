/*
 * Opens windows on top of one another and closes them again, keeping what each one covers.
 * open_window works out place and colour, lets Opening save, paint and draw, and pushes the
 * WindowState on the stack in state(); its depth, counted from 1, is the handle an OpenWindow
 * holds. WindowState keeps pointers into the Window definition, so the definition must outlive the
 * open window. Closing goes from the top down, because a saved picture shows the windows that lay
 * under it.
 */
#include <algorithm>
#include <utility>

#include "screen/service.h"
#include "screen/window_fields.h"

namespace screen {
namespace detail {

namespace {

// Where a window of h rows and v columns goes next to a field at row r,
// column c, w wide.
std::pair<int, int> place(int h, int v, int r, int c, int w) {
    // Below the field if the rows fit, else above it, else centred: on a 25-row screen, h = 8 at r
    // = 20 gives 28 > 25 and 19 >= 8, so top = 12 and the window fills rows 12 to 19.
    int top = r + h <= platform::ROWS ? r + 1 : (r - 1 < h ? (platform::ROWS - h) / 2 + 1 : r - h);
    // Right of the field if it fits, else with its last column on c; c < v catches a left edge
    // that would fall below 1. With 80 columns, c = 70, w = 5 and v = 20 give 95 > 81, so left =
    // 51.
    int left = c + w + v <= platform::COLS + 1 ? c + w : (c < v ? (platform::COLS - v) / 2 + 1 : c - v + 1);
    return {top, left};
}

// A count of 0 in either direction is taken as 1, so down = 20 with across = 0 gives 20 instances.
int group_count(const Repeat* group) { return group ? std::max(group->down, 1) * std::max(group->across, 1) : 1; }

// A Text field is never wider than its variable: a format width of 30 on a length of 20 gives 20.
// A Number uses the format's width even when the format kind is None.
int entry_width(const Entry& e) {
    if (e.var.kind == Var::Kind::Number) return e.format.width;
    if (e.format.kind == Format::Kind::None) return e.var.length;
    return e.var.kind == Var::Kind::Text ? std::min(e.format.width, e.var.length) : e.format.width;
}

class Opening {
public:
    Opening(WindowState& w, std::optional<Attr> override_colour)
        : w_(w), display_(state().display), override_(override_colour) {}

    void run() {
        Rect rect{w_.top, w_.left, w_.def->height, w_.def->width};
        // Saved before the first fill or paint, since close_window and beneath both need the
        // screen as it was.
        w_.saved = display_.save(rect);
        if (!w_.def->see_through) display_.fill(rect, ' ', w_.colour);
        each_item(w_.def->items, [&](const Item& item, const Repeat* group) {
            if (const auto* p = std::get_if<Paint>(&item)) paint(*p, group);
        });
        // Taken between the two passes: colour_at reads the painted background from here, so the
        // text and recolouring of earlier items do not affect the colour a later item inherits.
        painted_ = display_.cells();
        each_item(w_.def->items, [&](const Item& item, const Repeat* group) { draw(item, group); });
        // Menus wait until here because draw adds their items one by one, after the Menu itself.
        for (FieldState& f : w_.fields)
            if (f.kind == FieldKind::Menu) link_menu(f);
    }

private:
    // An override wins over the item's own colour, which wins over the painted background; a
    // position off the screen has no cell to read and takes the window's colour.
    Attr colour_at(int row, int col, const Colour& own) const {
        if (override_) return *override_;
        if (own) return *own;
        if (!Canvas::inside(row, col)) return w_.colour;
        return painted_[static_cast<std::size_t>((row - 1) * platform::COLS + (col - 1))].attr;
    }
    // An override displaces the item's own accent as well, so it is reversed to stand apart from
    // the field's normal colour.
    Attr accent_of(Attr colour, const Colour& own) const {
        if (override_) return reverse(*override_);
        return own ? *own : reverse(colour);
    }
    int srow(int row, const Repeat* g, int n) const { return w_.screen_row(row, g, n); }
    int scol(int col, const Repeat* g, int n) const { return w_.screen_col(col, g, n); }

    void paint(const Paint& p, const Repeat* group) {
        Colour colour = override_ ? Colour(*override_) : p.colour;
        for (int n = 1; n <= group_count(group); ++n) {
            Rect area = Canvas::clip(Rect{srow(p.row, group, n), scol(p.col, group, n), p.height, p.width});
            if (!p.keep) {
                display_.fill(area, ' ', colour);
                continue;
            }
            for (int r = area.row; r < area.row + area.rows; ++r)
                for (int c = area.col; c < area.col + area.cols; ++c) {
                    // With keep, the characters come from the saved picture, because run may
                    // already have blanked the window; without a colour the old attribute is kept
                    // too.
                    platform::Cell before = beneath(r, c);
                    display_.at(r, c) = platform::Cell{before.ch, colour ? *colour : before.attr};
                }
        }
    }

    // What the screen showed at a cell before the window opened.
    platform::Cell beneath(int r, int c) const {
        const Rect& s = w_.saved.rect;
        if (r >= s.row && r < s.row + s.rows && c >= s.col && c < s.col + s.cols) return w_.saved.at(r, c);
        return display_.at(r, c);
    }

    void recolour_instances(int row, int col, int height, int width, const Repeat* group, Attr colour) {
        for (int n = 1; n <= group_count(group); ++n)
            display_.recolour(Rect{srow(row, group, n), scol(col, group, n), height, width}, colour);
    }

    // The order of these calls gives the fields their numbers. Row and column stay as the
    // definition has them; srow and scol turn them into screen positions for each instance.
    FieldState& add_field(FieldKind kind, int row, int col, const Repeat* group) {
        FieldState& f = w_.fields.emplace_back();
        f.kind = kind;
        f.row = row;
        f.col = col;
        f.group = group;
        return f;
    }

    void draw(const Item& item, const Repeat* group) {
        std::visit(
            [&](const auto& it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, Literal>) {
                    for (int n = 1; n <= group_count(group); ++n) {
                        int r = srow(it.row, group, n), c = scol(it.col, group, n);
                        display_.write(r, c, it.text.bytes, colour_at(r, c, it.colour), true);
                    }
                } else if constexpr (std::is_same_v<T, Display>) {
                    int r = srow(it.row, group, 1), c = scol(it.col, group, 1);
                    // The colour is looked up at the first instance and used for the whole group,
                    // while a Literal looks it up at each instance.
                    Attr colour = colour_at(r, c, it.colour);
                    w_.displays.push_back(DisplayState{&it, group, colour});
                    recolour_instances(it.row, it.col, 1, it.format.width, group, colour);
                } else if constexpr (std::is_same_v<T, Entry>) {
                    FieldState& f = add_field(FieldKind::Entry, it.row, it.col, group);
                    f.entry = &it;
                    f.width = entry_width(it);
                    f.colour = colour_at(srow(it.row, group, 1), scol(it.col, group, 1), it.colour);
                    f.accent = accent_of(f.colour, it.edit);
                    recolour_instances(it.row, it.col, 1, f.width, group, f.colour);
                } else if constexpr (std::is_same_v<T, TextBox>) {
                    FieldState& f = add_field(FieldKind::TextBox, it.row, it.col, group);
                    f.box = &it;
                    f.height = it.rows;
                    f.width = it.cols;
                    f.colour = colour_at(srow(it.row, group, 1), scol(it.col, group, 1), it.colour);
                    f.accent = accent_of(f.colour, it.edit);
                    recolour_instances(it.row, it.col, it.rows, it.cols, group, f.colour);
                } else if constexpr (std::is_same_v<T, Placeholder>) {
                    add_field(FieldKind::Placeholder, it.row, it.col, group);
                } else if constexpr (std::is_same_v<T, Menu>) {
                    FieldState& f = add_field(FieldKind::Menu, it.row, it.col, group);
                    f.menu = &it;
                    menu_ = static_cast<int>(w_.fields.size()) - 1;
                } else if constexpr (std::is_same_v<T, MenuItem>) {
                    int r = srow(it.row, group, 1), c = scol(it.col, group, 1);
                    Attr colour = colour_at(r, c, it.colour);
                    display_.write(r, c, it.text.bytes, colour, true);
                    // A MenuItem belongs to the latest Menu before it; with none, its text is
                    // shown but no item state is recorded.
                    if (menu_ < 0) return;
                    FieldState& f = w_.fields[static_cast<std::size_t>(menu_)];
                    MenuItemState& m = f.items.emplace_back();
                    m.number = static_cast<int>(f.items.size());
                    m.row = r;
                    m.col = c;
                    m.width = static_cast<int>(it.text.bytes.size());
                    m.text = it.text.bytes;
                    m.colour = colour;
                    m.highlight = accent_of(colour, it.highlight);
                } else if constexpr (std::is_same_v<T, Pause>) {
                    FieldState& f = add_field(FieldKind::Pause, it.row, it.col, group);
                    f.pause = &it;
                    f.width = static_cast<int>(it.prompt.bytes.size());
                    f.colour = colour_at(srow(it.row, group, 1), scol(it.col, group, 1), it.colour);
                } else if constexpr (std::is_same_v<T, Point>) {
                    FieldState& f = add_field(FieldKind::Point, it.row, it.col, group);
                    f.point = &it;
                    f.height = it.height;
                    f.width = it.width;
                    f.colour = colour_at(srow(it.row, group, 1), scol(it.col, group, 1), Colour{});
                    f.accent = accent_of(f.colour, it.highlight);
                }
            },
            static_cast<const ItemKind&>(item));
    }

    WindowState& w_;
    Canvas& display_;
    std::optional<Attr> override_;
    platform::Cells painted_{};
    int menu_ = -1;
};

}  // namespace

int open_window(const Window& def, bool service_window) {
    State& s = state();
    auto w = std::make_unique<WindowState>();
    w->def = &def;
    if (def.row > 0 && def.col > 0) {
        // Passing row - 1 and width 0 makes place return the defined position when the window fits
        // there: row 5 gives r = 4 and top = 5.
        std::tie(w->top, w->left) = place(def.height, def.width, def.row - 1, def.col, 0);
    } else {
        std::tie(w->top, w->left) =
            place(def.height, def.width, s.last_field.row, s.last_field.col, s.last_field.width);
    }
    std::optional<Attr> override_colour = service_window ? std::nullopt : s.override_colour;
    w->colour = override_colour ? *override_colour : def.colour ? *def.colour : current_colour();
    Opening(*w, override_colour).run();
    s.windows.push_back(std::move(w));
    return static_cast<int>(s.windows.size());
}

void close_window(int depth) {
    State& s = state();
    // Depth 0 is a moved-from handle; without this test the loop would carry on with an empty
    // stack.
    if (depth < 1) return;
    while (static_cast<int>(s.windows.size()) >= depth) {
        s.display.restore(s.windows.back()->saved);
        s.windows.pop_back();
    }
}

}  // namespace detail

OpenWindow open(const Window& window) { return OpenWindow(detail::open_window(window, false)); }

// Leaves the source at depth 0, so that its destructor closes nothing and the window is closed
// once.
OpenWindow::OpenWindow(OpenWindow&& other) noexcept : depth_(std::exchange(other.depth_, 0)) {}

OpenWindow::~OpenWindow() { detail::close_window(depth_); }

int OpenWindow::row() const {
    auto& ws = detail::state().windows;
    return depth_ >= 1 && depth_ <= static_cast<int>(ws.size()) ? ws[static_cast<std::size_t>(depth_ - 1)]->top : 0;
}

int OpenWindow::col() const {
    auto& ws = detail::state().windows;
    return depth_ >= 1 && depth_ <= static_cast<int>(ws.size()) ? ws[static_cast<std::size_t>(depth_ - 1)]->left : 0;
}

}  // namespace screen
