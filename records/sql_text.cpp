/*
 * Builds SQL from the fields and keys of a FileDef, going through both lists in their own order,
 * so that the columns of a read and the parameters of a write can be counted from it. A function
 * registered on the connection computes a key value from a row's fields; the texts that fill the
 * keys or find differing ones call it. The schema texts and the statements take their key column
 * names from one helper. Changing a schema text also changes what opening compares with the files
 * on disk.
 */
#include "records/sql_text.h"

#include "records/cp437.h"
#include "records/key_value.h"

namespace records {

namespace {

constexpr const char* KEY_FUNCTION = "carledger_key";

std::string join_components(const FileDef& d, const KeyDef& k) {
    std::string s;
    for (int c = 0; c < k.component_count; ++c) {
        if (c) s += ",";
        s += d.fields[k.components[c]].name;
    }
    return s;
}

// carledger_key(key number, its component fields...): the key value.
void key_function(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* d = static_cast<const FileDef*>(sqlite3_user_data(ctx));
    int key = sqlite3_value_int(argv[0]);
    // A key of two components takes three arguments. The check keeps the loop below within the
    // arguments and the key number within the list.
    if (key < 0 || key >= static_cast<int>(d->keys.size()) || argc != 1 + d->keys[key].component_count) {
        sqlite3_result_error(ctx, "bad key", -1);
        return;
    }
    const KeyDef& k = d->keys[key];
    std::string out;
    // Holds one text component at its full field width, so a text field used in a key may be at
    // most 256 wide.
    char text[256];
    for (int c = 0; c < k.component_count; ++c) {
        const FieldDef& f = d->fields[k.components[c]];
        sqlite3_value* v = argv[1 + c];
        if (f.kind == FieldKind::Text) {
            // The text is asked for before its byte count, because the call may convert the value
            // and the count must be that of the converted text. A NULL gives no pointer and counts
            // as length 0.
            const unsigned char* t = sqlite3_value_text(v);
            utf8_to_cp437(t, t ? static_cast<std::size_t>(sqlite3_value_bytes(v)) : 0, text,
                          static_cast<std::size_t>(f.width));
            encode_text_component(text, f.width, k.upper, out);
        } else {
            encode_decimal_component(sqlite3_value_int64(v), f, out);
        }
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `out` is gone when the function returns.
    sqlite3_result_blob(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// "key_A = NULL, key_B = NULL, ..." for the triggers.
std::string null_keys(const FileDef& d) {
    // The list ends with a comma, so the caller must put another assignment after it; the triggers
    // put position_copy there.
    std::string s;
    for (const KeyDef& k : d.keys) s += key_column(k) + " = NULL, ";
    return s;
}

}  // namespace

const char* const LAYOUT_TABLE_SQL =
    "CREATE TABLE layout (item INTEGER PRIMARY KEY, kind TEXT NOT NULL, name TEXT NOT NULL, "
    "type TEXT NOT NULL, width INTEGER NOT NULL, places INTEGER NOT NULL, "
    "components TEXT NOT NULL, duplicates INTEGER NOT NULL, upper_case INTEGER NOT NULL)";
const char* const NOTES_TABLE_SQL = "CREATE TABLE notes (position INTEGER PRIMARY KEY, NOTES TEXT NOT NULL)";
const char* const STATE_TABLE_SQL = "CREATE TABLE state (name TEXT PRIMARY KEY, value INTEGER NOT NULL)";

// Some columns change their use with the kind: the file row keeps the prefix under type and the
// record length under width, and a key row keeps the key length under width.
std::vector<LayoutRow> layout_rows(const FileDef& d, int version) {
    std::vector<LayoutRow> rows;
    rows.push_back({"version", std::to_string(version), "", 0, 0, "", 0, 0});
    rows.push_back({"file", std::string(d.name), std::string(d.prefix), d.record_length, 0, "", 0, 0});
    for (const FieldDef& f : d.fields)
        rows.push_back({"field", std::string(f.name), f.kind == FieldKind::Text ? "text" : "decimal", f.width, f.places,
                        "", 0, 0});
    if (d.notes) rows.push_back({"notes", std::string(d.notes->name), "text", d.notes->width, 0, "", 0, 0});
    for (const KeyDef& k : d.keys)
        rows.push_back({"key", std::string(k.name), "key", k.length, 0, join_components(d, k), k.duplicates ? 1 : 0,
                        k.upper ? 1 : 0});
    return rows;
}

std::string key_column(const KeyDef& k) { return "key_" + std::string(k.name); }

// A quote inside the text is doubled, so it's becomes 'it''s' and does not end the literal early.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += '\'';
        q += c;
    }
    return q + "'";
}

std::string records_table_sql(const FileDef& d, int version) {
    const bool previous = version == PREVIOUS_LAYOUT_VERSION;
    std::string sql = "CREATE TABLE records (position INTEGER PRIMARY KEY";
    for (const FieldDef& f : d.fields) {
        sql += ", " + std::string(f.name);
        if (f.kind == FieldKind::Text)
            sql += previous ? " TEXT NOT NULL" : " TEXT NOT NULL DEFAULT ''";
        else
            sql += previous ? " INTEGER NOT NULL" : " INTEGER NOT NULL DEFAULT 0";
    }
    // Key columns must accept NULL in the current layout, because an insert that does not name
    // them leaves them NULL and the triggers set them so. position_copy is NULL too until the
    // insert trigger has run.
    for (const KeyDef& k : d.keys) sql += ", " + key_column(k) + (previous ? " BLOB NOT NULL" : " BLOB");
    return sql + (previous ? ", position_copy INTEGER NOT NULL)" : ", position_copy INTEGER)");
}

// With position_copy second, records of equal key value stand in position order, and a seek can
// start from a pair of key value and position. The index is not UNIQUE even for a key that refuses
// duplicates; RecordWriter keeps that rule by its OtherEqual read.
std::string index_sql(const KeyDef& k) {
    return "CREATE INDEX " + std::string(k.name) + " ON records (" + key_column(k) + ", position_copy)";
}

// For keys A and B this gives key_A IS NULL OR key_B IS NULL OR position_copy IS NULL.
std::string pending_condition(const FileDef& d) {
    std::string s;
    for (const KeyDef& k : d.keys) s += key_column(k) + " IS NULL OR ";
    return s + "position_copy IS NULL";
}

std::string pending_index_sql(const FileDef& d) {
    return "CREATE INDEX " + std::string(PENDING_INDEX) + " ON records (position) WHERE " + pending_condition(d);
}

// Key values that the insert itself supplied are set to NULL as well, since they need not agree
// with the fields.
std::string added_trigger_sql(const FileDef& d) {
    return "CREATE TRIGGER records_added AFTER INSERT ON records BEGIN UPDATE records SET " + null_keys(d) +
           "position_copy = NEW.position WHERE position = NEW.position; END";
}

std::string changed_trigger_sql(const FileDef& d) {
    // The WHEN ends the trigger's own update even where triggers recurse.
    std::string when;
    // A tool that changes a field of row 12 leaves its old keys in place, so the trigger fires;
    // its own update then leaves NULL keys and a copy of 12, which makes this condition false. IS
    // NOT, unlike <>, also holds when position_copy is NULL.
    for (const KeyDef& k : d.keys) when += "NEW." + key_column(k) + " IS NOT NULL OR ";
    return "CREATE TRIGGER records_changed AFTER UPDATE ON records WHEN " + when +
           "NEW.position_copy IS NOT NEW.position BEGIN UPDATE records SET " + null_keys(d) +
           "position_copy = NEW.position WHERE position = NEW.position; END";
}

std::string new_file_script(const FileDef& d) {
    std::string sql = std::string(LAYOUT_TABLE_SQL) + ";";
    // Items count from 1 in the order of layout_rows(), so reading the table by item gives the
    // rows in that order.
    int item = 1;
    for (const LayoutRow& r : layout_rows(d, LAYOUT_VERSION)) {
        sql += "INSERT INTO layout VALUES (" + std::to_string(item++) + ", " + quoted(r.kind) + ", " + quoted(r.name) +
               ", " + quoted(r.type) + ", " + std::to_string(r.width) + ", " + std::to_string(r.places) + ", " +
               quoted(r.components) + ", " + std::to_string(r.duplicates) + ", " + std::to_string(r.upper) + ");";
    }
    sql += records_table_sql(d, LAYOUT_VERSION) + ";";
    for (const KeyDef& k : d.keys) sql += index_sql(k) + ";";
    sql += pending_index_sql(d) + ";" + added_trigger_sql(d) + ";" + changed_trigger_sql(d) + ";";
    sql += std::string(STATE_TABLE_SQL) + "; INSERT INTO state VALUES ('check keys', 0);";
    if (d.notes) sql += std::string(NOTES_TABLE_SQL) + ";";
    return sql;
}

// Key number 1 over fields A and B gives carledger_key(1, A, B), the argument list that
// key_function() checks.
std::string key_expression(const FileDef& d, int key) {
    const KeyDef& k = d.keys[key];
    std::string value = std::string(KEY_FUNCTION) + "(" + std::to_string(key);
    for (int c = 0; c < k.component_count; ++c) value += ", " + std::string(d.fields[k.components[c]].name);
    return value + ")";
}

std::string keys_from_fields_sql(const FileDef& d) {
    std::string sets;
    for (std::size_t i = 0; i < d.keys.size(); ++i)
        sets += key_column(d.keys[i]) + " = " + key_expression(d, static_cast<int>(i)) + ", ";
    return sets + "position_copy = position";
}

// IS NOT treats NULL as a value, so a row with a NULL key counts as differing; <> would give NULL
// there and miss the row.
std::string keys_differ_sql(const FileDef& d) {
    std::string differs;
    for (std::size_t i = 0; i < d.keys.size(); ++i)
        differs += key_column(d.keys[i]) + " IS NOT " + key_expression(d, static_cast<int>(i)) + " OR ";
    return differs + "position_copy IS NOT position";
}

// The connection keeps the pointer to the definition, which must therefore outlive it and stay
// unchanged. -1 allows any number of arguments, as keys differ in their components.
// SQLITE_DIRECTONLY bars the function from triggers and other schema text, so it can be called
// only from statements run directly.
void register_key_function(sqlite3* db, const FileDef& d) {
    sqlite3_create_function_v2(db, KEY_FUNCTION, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                               const_cast<FileDef*>(&d), key_function, nullptr, nullptr, nullptr);
}

namespace {

std::string select_sql(const FileDef& d, int key) {
    std::string s = "SELECT r.position, r.position_copy, ";
    // Without a key, a NULL fills the third column, so the fields begin at FIRST_FIELD_COLUMN in
    // both cases.
    s += key >= 0 ? "r." + key_column(d.keys[key]) : std::string("NULL");
    for (const FieldDef& f : d.fields) s += ", r." + std::string(f.name);
    if (d.notes) s += ", n.NOTES";
    s += " FROM records AS r";
    // INDEXED BY makes preparing the statement fail when the index is missing, rather than fall
    // back on a scan and sort.
    if (key >= 0) s += " INDEXED BY " + std::string(d.keys[key].name);
    // The left join keeps records that have no notes row; their notes read as NULL.
    if (d.notes) s += " LEFT JOIN notes AS n ON n.position = r.position";
    return s;
}

}  // namespace

std::string key_read_sql(const FileDef& d, int key, KeyRead read) {
    const KeyDef& k = d.keys[key];
    std::string kc = "r." + key_column(k);
    std::string asc = " ORDER BY " + kc + ", r.position_copy";
    std::string desc = " ORDER BY " + kc + " DESC, r.position_copy DESC";
    // Compares the pair as a whole: after the anchor (K, 5) come (K, 7) and every record of a
    // higher key value, while (K, 5) itself is passed over. Reading back turns both columns to
    // DESC, so equal key values also come in reverse position order.
    std::string rowval = " WHERE (" + kc + ", r.position_copy) ";
    switch (read) {
    case KeyRead::Forward: return select_sql(d, key) + asc;
    case KeyRead::ForwardAfter: return select_sql(d, key) + rowval + "> (?1, ?2)" + asc;
    case KeyRead::ForwardFrom: return select_sql(d, key) + rowval + ">= (?1, ?2)" + asc;
    case KeyRead::Backward: return select_sql(d, key) + desc;
    case KeyRead::BackwardBefore: return select_sql(d, key) + rowval + "< (?1, ?2)" + desc;
    case KeyRead::BackwardFrom: return select_sql(d, key) + rowval + "<= (?1, ?2)" + desc;
    case KeyRead::FirstEqual: return select_sql(d, key) + " WHERE " + kc + " = ?1" + asc + " LIMIT 1";
    // Asks only whether such a record exists. Both columns it tests are in the index, so the
    // records themselves are not read.
    case KeyRead::OtherEqual:
        return "SELECT 1 FROM records AS r INDEXED BY " + std::string(k.name) + " WHERE " + kc +
               " = ?1 AND r.position_copy <> ?2 LIMIT 1";
    }
    return "";
}

std::string file_statement_sql(const FileDef& d, FileStatement which) {
    std::string cols, params, sets;
    // Numbering starts at 2 because ?1 is the position, which also fills position_copy. With two
    // fields and one key, the fields take ?2 and ?3 and the key value ?4; bind_record() must count
    // the same way.
    int n = 2;
    for (const FieldDef& f : d.fields) {
        cols += ", " + std::string(f.name);
        params += ", ?" + std::to_string(n);
        sets += std::string(f.name) + " = ?" + std::to_string(n) + ", ";
        ++n;
    }
    for (const KeyDef& k : d.keys) {
        cols += ", " + key_column(k);
        params += ", ?" + std::to_string(n);
        sets += key_column(k) + " = ?" + std::to_string(n) + ", ";
        ++n;
    }
    switch (which) {
    case FileStatement::GetByPosition: return select_sql(d, -1) + " WHERE r.position = ?1";
    case FileStatement::Insert:
        return "INSERT INTO records (position" + cols + ", position_copy) VALUES (?1" + params + ", ?1)";
    case FileStatement::Update: return "UPDATE records SET " + sets + "position_copy = ?1 WHERE position = ?1";
    case FileStatement::DeleteRecord: return "DELETE FROM records WHERE position = ?1";
    case FileStatement::DeleteNotes: return "DELETE FROM notes WHERE position = ?1";
    case FileStatement::PutNotes: return "INSERT OR REPLACE INTO notes (position, NOTES) VALUES (?1, ?2)";
    case FileStatement::HighestPosition: return "SELECT max(position) FROM records";
    case FileStatement::CountRecords: return "SELECT count(*) FROM records";
    case FileStatement::Begin: return "BEGIN IMMEDIATE";
    case FileStatement::Commit: return "COMMIT";
    case FileStatement::Rollback: return "ROLLBACK";
    }
    return "";
}

}  // namespace records
