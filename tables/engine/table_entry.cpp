/*
 * Works out which fields a page entry stores and where each column finds its value. table_entry
 * checks the window first, then lists the key fields, then walks the columns and adds a field for
 * storage not yet listed. Each field made from a definition goes through buffer_var, so key
 * fields, columns and the ownership test all refer to the same record buffer.
 */
#include "tables/engine/table_entry.h"

#include <algorithm>
#include <stdexcept>

#include "screen/window_fields.h"
#include "tables/engine/scroll_table.h"

namespace tables {

screen::Var buffer_var(records::File file, const records::FieldDef& field) {
    void* buffer = records::file_def(file).buffer;
    if (field.kind == records::FieldKind::Text) return screen::Var(field.text(buffer), field.width);
    screen::Var var;
    var.kind = screen::Var::Kind::Number;
    var.units = field.units(buffer);
    var.places = field.places;
    var.max_units = field.max_units();
    return var;
}

TableEntry table_entry(const TableDef& def) {
    const screen::Window& w = *def.window;
    if (screen::field_count(w) != POINT_FIELD ||
        !std::holds_alternative<screen::Placeholder>(*screen::field_item(w, 1)) ||
        !std::holds_alternative<screen::Placeholder>(*screen::field_item(w, 2)) ||
        !std::holds_alternative<screen::Point>(*screen::field_item(w, POINT_FIELD)))
        throw std::logic_error("a table window's fields are two placeholders and the point field");
    const records::File file = def.key.file;
    TableEntry entry;
    for (const records::FieldDef* f : records::key_fields(def.key))
        entry.fields.push_back({.var = buffer_var(file, *f), .key = true});

    // A column gives a variable and no field definition, so membership is decided by storage: each
    // field of the file is turned into a buffer variable and compared with it.
    const auto in_file = [&](const screen::Var& var) {
        const records::FileDef& d = records::file_def(file);
        return std::any_of(d.fields.begin(), d.fields.end(),
                           [&](const records::FieldDef& f) { return screen::same_storage(buffer_var(file, f), var); });
    };
    for (const Column& c : def.columns) {
        if (!screen::has_display(*def.window, c.id))
            throw std::logic_error("a table column shows a display field that its window lacks");
        if (!in_file(c.var)) throw std::logic_error("a table column shows a variable that is not a field of its file");
        const auto kept = std::find_if(entry.fields.begin(), entry.fields.end(),
                                       [&](const EntryField& f) { return screen::same_storage(f.var, c.var); });
        // Columns that share storage share one entry field. With key fields A and B and columns
        // showing B, C and C, column_fields becomes 1, 2, 2 and fields holds A, B, C.
        if (kept != entry.fields.end()) {
            entry.column_fields.push_back(static_cast<int>(kept - entry.fields.begin()));
        } else {
            // Taken before the push_back, the size is the index the new field will get.
            entry.column_fields.push_back(static_cast<int>(entry.fields.size()));
            entry.fields.push_back({.var = c.var, .key = false});
        }
    }
    return entry;
}

}  // namespace tables
