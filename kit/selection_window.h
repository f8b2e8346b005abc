// The key loop of a selection window: a small window that alternates
// between a lookup table used as a pick list and a procedure that works on
// the value picked.
//
// run_selection() opens the window, hides the cursor and shows its fields,
// then before every accept shows the value field in the window's display
// and alerts only Ctrl+Esc and F10. Ctrl+Esc returns; F10 completes the
// window. Field 1 (a placeholder, reached at once): Esc returns, any other
// key goes on. Field 2: the value is copied into the lookup field and the
// lookup record read by its key, so that the pick list opens at the value
// chosen last time; the table is called as a pick list. Nothing picked:
// field 1 is selected, where the key that closed the table (Esc) returns.
// A pick: the lookup field is copied into the value field. Field 3: unless
// REQUEST is REMOVE, REQUEST is set to CHANGE and `then` is called; the
// value picked is put back into the value field afterwards (what `then`
// reads from the file may have replaced it), and while `then` returns with
// REQUEST still CHANGE field 2 comes again. With REMOVE in force, or when
// `then` returned DONE, REQUEST is set to DONE and the window returns.
//
// The window must have three placeholders (fields 1 to 3) and a display
// `value_display` for the value field.
#pragma once

#include <cstddef>

#include "kit/pick.h"
#include "records/fields.h"
#include "records/files.h"
#include "screen/window.h"

namespace kit {

struct Selection {
    const screen::Window* window = nullptr;
    screen::DisplayId value_display{};
    char* value = nullptr;   // the field of the record buffer that keeps the choice
    char* lookup = nullptr;  // the lookup file's field of the same width
    std::size_t width = 0;
    records::Key lookup_key{};  // the lookup file's key on that field
    Procedure table = nullptr;  // the lookup table
    Procedure then = nullptr;   // called with the value picked
};

template <std::size_t N>
Selection selection(const screen::Window& window, screen::DisplayId value_display, records::Text<N>& value,
                    records::Text<N>& lookup, records::Key lookup_key, Procedure table, Procedure then) {
    return {&window, value_display, value.data(), lookup.data(), N, lookup_key, table, then};
}

void run_selection(const Selection& s);

}  // namespace kit
