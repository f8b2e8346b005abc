/*
 * Runs a menu field: draws its items, moves the highlight by key and delivers the choice.
 * link_menu works out each item's four arrow neighbours in advance from the item positions, and
 * run_menu then only follows those indexes, so linking has to come before running. The highlighted
 * index is the shared state that drawing, moving and choosing all rely on. A choice sets the item
 * number in the service state and stores the item's text in the menu's variable, from which
 * menu_item_matching finds the item again the next time.
 */
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "screen/service.h"
#include "values/ascii.h"

namespace screen::detail {

namespace {

// Both ends count: columns 5-8 overlap an item starting at column 8 but not one starting at 9.
bool overlaps(const MenuItemState& a, const MenuItemState& b) {
    return a.col <= b.col + b.width - 1 && b.col <= a.col + a.width - 1;
}

// A squared distance, enough for comparing. Rows are stretched by 80/25 in whole numbers, so one
// row weighs as much as 3 columns and five rows as much as 16.
long distance(const MenuItemState& a, const MenuItemState& b) {
    long dr = std::labs(a.row - b.row) * 80 / 25;
    long dc = a.col - b.col;
    return dr * dr + dc * dc;
}

// The best item j != i by a key (smaller is better) over the items that
// pass a test; -1 when none does.
template <typename Test, typename Key>
int best(const std::vector<MenuItemState>& items, int i, Test test, Key key) {
    // Only a strictly smaller key replaces the one found, so on a tie the item earlier in the list
    // stays.
    int found = -1;
    for (int j = 0; j < static_cast<int>(items.size()); ++j) {
        if (j == i || !test(items[static_cast<std::size_t>(j)])) continue;
        if (found < 0 || key(items[static_cast<std::size_t>(j)]) < key(items[static_cast<std::size_t>(found)]))
            found = j;
    }
    return found;
}

// Compared field by field: b matters only when a is equal, and c only when b is too.
struct Rank {
    long a = 0, b = 0, c = 0;
    friend bool operator<(const Rank& x, const Rank& y) {
        if (x.a != y.a) return x.a < y.a;
        if (x.b != y.b) return x.b < y.b;
        return x.c < y.c;
    }
};

// Tries three rules in turn: the nearest row among items that overlap this one's columns, then a
// wrap within that column, then the closest item of any column in the direction. With items in
// rows 3, 4 and 5 of one column, Up from row 3 wraps to row 5.
int vertical(const std::vector<MenuItemState>& items, int i, bool up) {
    const MenuItemState& m = items[static_cast<std::size_t>(i)];
    auto offset = [&](const MenuItemState& o) { return static_cast<long>(std::abs(o.col - m.col)); };
    // Ties go left for Up and right for Down.
    auto side = [&](const MenuItemState& o) { return static_cast<long>(up ? o.col : -o.col); };
    auto column = [&](const MenuItemState& o) { return overlaps(m, o); };
    int j = best(
        items, i, [&](const MenuItemState& o) { return column(o) && (up ? o.row < m.row : o.row > m.row); },
        [&](const MenuItemState& o) {
            return Rank{std::labs(o.row - m.row), offset(o), side(o)};
        });
    if (j >= 0) return j;
    // Wrap: Up goes to the lowest item of the column, Down to the topmost.
    j = best(items, i, column, [&](const MenuItemState& o) { return Rank{up ? -o.row : o.row, offset(o), side(o)}; });
    if (j >= 0) return j;
    // Reached only when no other item shares a column with this one.
    j = best(
        items, i, [&](const MenuItemState& o) { return up ? o.row < m.row : o.row > m.row; },
        [&](const MenuItemState& o) {
            return Rank{distance(m, o), 0, 0};
        });
    // With nowhere to go the item links to itself, which move_highlight treats as no move.
    return j >= 0 ? j : i;
}

// The item's own row comes first, including its wrap; other rows count only when the item is alone
// in its row.
int horizontal(const std::vector<MenuItemState>& items, int i, bool left) {
    const MenuItemState& m = items[static_cast<std::size_t>(i)];
    auto toward = [&](const MenuItemState& o) { return left ? o.col < m.col : o.col > m.col; };
    auto same_row = [&](const MenuItemState& o) { return o.row == m.row; };
    int j = best(
        items, i, [&](const MenuItemState& o) { return same_row(o) && toward(o); },
        [&](const MenuItemState& o) { return std::abs(o.col - m.col); });
    if (j >= 0) return j;
    // Wrap to the farthest item of the row on the other side.
    j = best(
        items, i, [&](const MenuItemState& o) { return same_row(o) && !toward(o); },
        [&](const MenuItemState& o) { return -std::abs(o.col - m.col); });
    if (j >= 0) return j;
    auto near = [&](const MenuItemState& o) { return distance(m, o); };
    j = best(items, i, toward, near);
    if (j >= 0) return j;
    // In a single column no item lies to either side, so Left and Right both go to the nearest
    // item; between equally near ones above and below, the earlier in the list wins.
    j = best(
        items, i, [](const MenuItemState&) { return true; }, near);
    return j >= 0 ? j : i;
}

// A key that types a character, Ctrl and Alt forms included: its low byte.
int character_of(int key) {
    // Each range leaves out the code whose low byte is 0, so 0 is free to mean that no character
    // was typed.
    if ((key >= 1 && key <= 255) || (key >= 513 && key <= 767) || (key >= 1025 && key <= 1279)) return key & 0xFF;
    return 0;
}

// Leading blanks are skipped and case is ignored; an all-blank item matches nothing.
bool begins_with(const std::string& text, char c) {
    std::size_t first = text.find_first_not_of(' ');
    return first != std::string::npos && values::to_upper(text[first]) == values::to_upper(c);
}

void set_last_field(const FieldState& f) {
    if (f.items.empty()) return;
    const MenuItemState& m = f.items[static_cast<std::size_t>(f.highlighted)];
    state().last_field = {m.row, m.col, m.width};
}

void move_highlight(FieldState& f, int to) {
    if (to == f.highlighted) return;
    f.highlighted = to;
    draw_menu(f);
}

// Needs at least one item, which both callers check first.
void choose(FieldState& f) {
    const MenuItemState& m = f.items[static_cast<std::size_t>(f.highlighted)];
    state().choice = m.number;
    store_text(f.menu->var, m.text);
    set_last_field(f);
}

}  // namespace

// The links are indexes into items, so adding, reordering or moving items calls for linking again.
void link_menu(FieldState& f) {
    auto& items = f.items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        MenuItemState& m = items[static_cast<std::size_t>(i)];
        m.up = vertical(items, i, true);
        m.down = vertical(items, i, false);
        m.left = horizontal(items, i, true);
        m.right = horizontal(items, i, false);
    }
}

int menu_item_matching(const FieldState& f) {
    const Var& var = f.menu->var;
    if (var.kind != Var::Kind::Text) return 0;
    std::string value = text_of(var);
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        std::string text = f.items[i].text;
        // The item text is cut or padded to the variable's length, just as store_text stored it,
        // or a shortened text would not be found again. With length 3, "YES" matches an item "YES,
        // ALL"; the first match wins.
        text.resize(value.size(), ' ');
        if (text == value) return static_cast<int>(i);
    }
    // No match falls back to the first item. The result is 0 for an empty menu as well, so callers
    // check items before using it as an index.
    return 0;
}

void draw_menu(FieldState& f) {
    Canvas& d = state().display;
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        const MenuItemState& m = f.items[i];
        d.write(m.row, m.col, m.text, static_cast<int>(i) == f.highlighted ? m.highlight : m.colour, true);
    }
}

Outcome run_menu(WindowState&, FieldState& f) {
    State& s = state();
    if (f.items.empty()) return Outcome::Forward;
    f.highlighted = menu_item_matching(f);
    draw_menu(f);
    const int n = static_cast<int>(f.items.size());
    for (;;) {
        set_last_field(f);
        int key = wait_key();
        s.key_code = key;
        // An alerted key leaves before any menu handling, even if it is an arrow or Enter. The
        // variable is untouched and key_code tells the caller which key it was.
        if (alerted(key)) {
            s.choice = 0;
            return Outcome::Forward;
        }
        const MenuItemState& m = f.items[static_cast<std::size_t>(f.highlighted)];
        switch (key) {
        case keys::ENTER: choose(f); return Outcome::Forward;
        // Only Enter stores a choice; Esc leaves the variable as it was, although the highlight
        // may have moved.
        case keys::ESC: s.choice = 0; return Outcome::Backward;
        case keys::UP: move_highlight(f, m.up); continue;
        case keys::DOWN: move_highlight(f, m.down); continue;
        case keys::LEFT: move_highlight(f, m.left); continue;
        case keys::RIGHT: move_highlight(f, m.right); continue;
        case keys::HOME: move_highlight(f, 0); continue;
        case keys::END: move_highlight(f, n - 1); continue;
        case keys::TAB: move_highlight(f, (f.highlighted + 1) % n); continue;
        // Adding n - 1 steps back without going negative: from item 0 of 5, (0 + 4) % 5 is 4.
        case keys::SHIFT_TAB: move_highlight(f, (f.highlighted + n - 1) % n); continue;
        default: break;
        }
        if (int c = character_of(key)) {
            int to = -1;
            // The search starts after the highlighted item, wraps round and stops short of it, so
            // repeating a letter cycles through the items that begin with it. If only the
            // highlighted one does, the key beeps.
            for (int step = 1; step < n && to < 0; ++step) {
                int j = (f.highlighted + step) % n;
                if (begins_with(f.items[static_cast<std::size_t>(j)].text, static_cast<char>(c))) to = j;
            }
            if (to >= 0) {
                move_highlight(f, to);
                continue;
            }
        }
        beep();
    }
}

// Takes the highlighted item as chosen without waiting for a key. The highlight is used as it
// stands, not matched to the variable again.
void complete_menu(WindowState&, FieldState& f) {
    if (f.items.empty()) {
        state().choice = 0;
        return;
    }
    choose(f);
    draw_menu(f);
}

}  // namespace screen::detail
