// The SQL text of a record file: the tables, keys and triggers of the
// current layout and of the previous one (which opening upgrades), the rows
// of the table `layout`, and the statements that the cursor, the gets and
// the writes run. Opening compares the stored schema with these texts, so
// they are the one description of a file on disk.
//
// The current layout, per file:
// - `records`: the row id `position`, one column a field (blank text and
//   zero by default, so that other tools may insert a record naming only
//   some fields), one nullable BLOB column a key and `position_copy`;
// - one index a key over (key column, position_copy);
// - the triggers `records_added` and `records_changed`, which hold
//   position_copy equal to the position and set every key column of a row
//   that another tool inserted or changed to NULL; the program's own
//   connections run without triggers and write the keys themselves;
// - the partial index `keys_to_make` over the rows with a NULL key, so that
//   opening finds those rows at a cost that follows their count;
// - `state`: one row, `check keys`, 1 when a damaged key was met while the
//   file was in use, so that the next opening checks every key;
// - `layout` (the layout version, fields and keys) and, in the roster,
//   `notes`.
// The previous layout had NOT NULL key columns and position_copy, no field
// defaults, no triggers, no partial index and no table `state`.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "records/layout.h"

namespace records {

inline constexpr std::uint32_t APPLICATION_ID = 0x434C4447;  // "CLDG"
inline constexpr int PREVIOUS_LAYOUT_VERSION = LAYOUT_VERSION - 1;
inline constexpr const char* PENDING_INDEX = "keys_to_make";

// A row of the table `layout`.
struct LayoutRow {
    std::string kind, name, type;
    std::int64_t width = 0, places = 0;
    std::string components;
    std::int64_t duplicates = 0, upper = 0;
    friend bool operator==(const LayoutRow&, const LayoutRow&) = default;
};
std::vector<LayoutRow> layout_rows(const FileDef& d, int version);

// The statements that make a file; version is LAYOUT_VERSION or
// PREVIOUS_LAYOUT_VERSION.
extern const char* const LAYOUT_TABLE_SQL;
extern const char* const NOTES_TABLE_SQL;
extern const char* const STATE_TABLE_SQL;
std::string records_table_sql(const FileDef& d, int version);
std::string index_sql(const KeyDef& k);
std::string pending_index_sql(const FileDef& d);
std::string added_trigger_sql(const FileDef& d);
std::string changed_trigger_sql(const FileDef& d);
// Everything after the header pragmas of a new, empty file of the current
// layout, as one script without its transaction.
std::string new_file_script(const FileDef& d);

std::string key_column(const KeyDef& k);
// True for a row whose keys are still to be made: the partial index's
// condition, which a query must repeat to use that index.
std::string pending_condition(const FileDef& d);
// The key value of key number `key` computed from the row's fields by the
// function that register_key_function() adds to a connection.
std::string key_expression(const FileDef& d, int key);
// "key_A = <its key expression>, ..., position_copy = position".
std::string keys_from_fields_sql(const FileDef& d);
// True for a row whose stored keys or position copy differ from what its
// fields and position make.
std::string keys_differ_sql(const FileDef& d);
void register_key_function(sqlite3* db, const FileDef& d);
std::string quoted(const std::string& s);

// Columns of every read: the position, position_copy, the order's key value
// (NULL without an order), the fields, the notes.
inline constexpr int FIRST_FIELD_COLUMN = 3;

// The reads over one key. The seeks bind ?1 the key value and ?2 the
// record position of the anchor.
enum class KeyRead {
    Forward,         // from the first record
    ForwardAfter,    // from the first record beyond the anchor
    ForwardFrom,     // from the anchor on
    Backward,        // from the last record
    BackwardBefore,  // from the last record before the anchor
    BackwardFrom,    // from the anchor back
    FirstEqual,      // the first record whose key value is ?1
    OtherEqual,      // any record other than position ?2 whose key value is ?1
};
std::string key_read_sql(const FileDef& d, int key, KeyRead read);

// The other statements of a file.
enum class FileStatement {
    GetByPosition,  // ?1 the position
    Insert,         // ?1 the position, then every field, then every key value
    Update,         // the same binding, over the record at ?1
    DeleteRecord,   // ?1
    DeleteNotes,    // ?1
    PutNotes,       // ?1 the position, ?2 the notes
    HighestPosition,
    CountRecords,
    Begin,
    Commit,
    Rollback,
};
inline constexpr int FILE_STATEMENTS = 11;
std::string file_statement_sql(const FileDef& d, FileStatement which);

}  // namespace records
