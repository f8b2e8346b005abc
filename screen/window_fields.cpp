/*
 * Answers questions about a window definition by walking its items in order through find_item,
 * with is_field deciding which items take a number.
 */
#include "screen/window_fields.h"

namespace screen {

namespace {

// The same six kinds for which Opening::draw in screen/window_stack.cpp calls add_field; a kind
// changed in one place only would shift the field numbers between the two.
bool is_field(const Item& item) {
    return std::holds_alternative<Placeholder>(item) || std::holds_alternative<Entry>(item) ||
           std::holds_alternative<Menu>(item) || std::holds_alternative<Pause>(item) ||
           std::holds_alternative<Point>(item) || std::holds_alternative<TextBox>(item);
}

// The first item, in definition order, for which fn returns true.
template <typename Fn>
const Item* find_item(const std::vector<Item>& items, Fn&& fn) {
    const Item* found = nullptr;
    each_item(items, [&](const Item& item, const Repeat*) {
        // each_item cannot stop early, so after a match fn is simply no longer called; field_of
        // relies on this to keep n at the matching field.
        if (found == nullptr && fn(item)) found = &item;
    });
    return found;
}

const Var* var_of(const Item& item) {
    if (const auto* e = std::get_if<Entry>(&item)) return &e->var;
    if (const auto* m = std::get_if<Menu>(&item)) return &m->var;
    if (const auto* b = std::get_if<TextBox>(&item)) return &b->var;
    return nullptr;
}

}  // namespace

bool same_storage(const Var& a, const Var& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Var::Kind::Text) return a.text == b.text;
    if (a.kind == Var::Kind::Number) return a.units == b.units;
    // A Var of neither kind matches nothing, not even itself.
    return false;
}

int field_count(const Window& w) {
    int n = 0;
    find_item(w.items, [&](const Item& item) {
        // Returning false keeps the walk going to the last item; a field in a repeat group counts
        // once, not once per instance.
        n += is_field(item);
        return false;
    });
    return n;
}

const Item* field_item(const Window& w, int n) {
    int seen = 0;
    return find_item(w.items, [&](const Item& item) { return is_field(item) && ++seen == n; });
}

int field_of(const Window& w, const Var& var) {
    int n = 0;
    const Item* found = find_item(w.items, [&](const Item& item) {
        if (!is_field(item)) return false;
        ++n;
        const Var* v = var_of(item);
        return v != nullptr && same_storage(*v, var);
    });
    return found ? n : 0;
}

bool has_display(const Window& w, DisplayId id) {
    return find_item(w.items, [&](const Item& item) {
               const auto* d = std::get_if<Display>(&item);
               return d != nullptr && d->id == id;
           }) != nullptr;
}

}  // namespace screen
