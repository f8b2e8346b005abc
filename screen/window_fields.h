// Reading a window definition's fields without opening it, numbered as the
// accept loop numbers them (screen/window.h): the procedures that link a
// field to their own steps find it by its variable, so that a definition's
// item order is written in one place only.
#pragma once

#include "screen/window.h"

namespace screen {

// Calls fn(item, group) for every item in definition order, the items of a
// repeat group in its place with their group (nullptr outside one).
template <typename Fn>
void each_item(const std::vector<Item>& items, Fn&& fn) {
    for (const Item& item : items) {
        if (const auto* group = std::get_if<Repeat>(&item)) {
            for (const Item& inner : group->items) fn(inner, group);
        } else {
            fn(item, nullptr);
        }
    }
}

// How many fields the window has.
int field_count(const Window& w);

// The item of field n, 1 <= n <= field_count(w); nullptr outside.
const Item* field_item(const Window& w, int n);

// The number of the Entry, Menu or TextBox field bound to var's storage; 0
// when the window has none.
int field_of(const Window& w, const Var& var);

// True when the window has a display field named id.
bool has_display(const Window& w, DisplayId id);

// True when a and b are bound to the same storage.
bool same_storage(const Var& a, const Var& b);

}  // namespace screen
