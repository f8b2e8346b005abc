// What a page entry of a table keeps, made from the table's definition: the
// browse key's fields, which put the file back on a row's record, and then
// each field a column shows that the key lacks.
#pragma once

#include <vector>

#include "records/files.h"
#include "records/layout.h"
#include "screen/window.h"
#include "tables/engine/page_list.h"

namespace tables {

struct TableDef;

struct TableEntry {
    std::vector<EntryField> fields;
    std::vector<int> column_fields;  // for each column of the table, its index into fields
};

// Throws std::logic_error when the table's window has other fields than the
// two placeholders and the point field, or when a column shows a display
// field that the window lacks or a variable that is not a field of the
// table's file.
TableEntry table_entry(const TableDef& def);

// The variable of a record file's field in the file's record buffer.
screen::Var buffer_var(records::File file, const records::FieldDef& field);

}  // namespace tables
