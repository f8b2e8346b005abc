/*
 * Judges a record file in stages, from raw header bytes through SQLite's schema to the rows and
 * indexes, and brings its keys up to date where they lag. The version that check_header() reads
 * steers the later checks, because the two known layouts differ in their tables, triggers and
 * indexes. Each stage returns OK or an error code and relies on the ones before it. The steps that
 * remake keys work in one transaction and look for duplicates before they commit. The cost
 * functions add up the same passes that the long jobs announce to the progress display.
 */
#include "records/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "records/error_state.h"
#include "records/key_value.h"
#include "records/progress.h"
#include "records/sql_text.h"

namespace records {

namespace {

// NULL becomes an empty string. The text is fetched before its byte count, because fetching may
// convert the value and change the count; using the count keeps embedded zero bytes.
std::string column_text(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, col)))
             : std::string();
}

// Takes 64 bits so that an unsigned 32-bit header field compares by its full value and cannot turn
// negative.
bool known_version(std::int64_t v) { return v == LAYOUT_VERSION || v == PREVIOUS_LAYOUT_VERSION; }

// Compares the stored description of the layout, row by row and in item order, with the one the
// program would write for this version.
int check_layout(const Connection& c, const FileDef& d, int version) {
    sqlite3_stmt* s = nullptr;
    int rc = c.prepare(
        "SELECT kind, name, type, width, places, components, duplicates, upper_case "
        "FROM layout ORDER BY item",
        &s);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        // A file without a readable layout table is taken for another kind of file; a disk fault
        // keeps its own code, so that it is not mistaken for a wrong declaration.
        return c.code_of(rc, Area::Records, false) == DISK_FAULT ? DISK_FAULT : INVALID_RECORD_DECLARATION;
    }
    std::vector<LayoutRow> stored;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        stored.push_back({column_text(s, 0), column_text(s, 1), column_text(s, 2), sqlite3_column_int64(s, 3),
                          sqlite3_column_int64(s, 4), column_text(s, 5), sqlite3_column_int64(s, 6),
                          sqlite3_column_int64(s, 7)});
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return c.code_of(rc, Area::Records, false);

    std::vector<LayoutRow> want_keys, stored_keys, want_rest, stored_rest;
    // Keys are split from the rest to tell the two errors apart. With three keys expected, a file
    // with two gives 47, while three keys of which one has other components give 42. A difference
    // outside the keys wins over one within them.
    for (auto& r : layout_rows(d, version)) (r.kind == "key" ? want_keys : want_rest).push_back(r);
    for (auto& r : stored) (r.kind == "key" ? stored_keys : stored_rest).push_back(r);
    if (want_rest != stored_rest || want_keys.size() != stored_keys.size()) return INVALID_RECORD_DECLARATION;
    if (want_keys != stored_keys) return INVALID_KEY_DECLARATION;
    return OK;
}

}  // namespace

int check_header(const std::string& path, int& version) {
    // Opening for both reading and writing brings out a missing permission now rather than at the
    // first write. POSIX drops a process's locks on a file when it closes any descriptor of it, so
    // this check must come before SQLite locks the file.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT) return folder_gone() ? PATH_NOT_FOUND : FILE_NOT_FOUND;
        return errno_code(err);
    }
    unsigned char header[100];
    std::size_t got = 0;
    struct stat st;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A read may return fewer bytes than asked for or be interrupted by a signal, so it goes on
    // from where it stopped. End of file or a real error leaves `got` short, which is refused
    // below.
    while (regular && got < sizeof header) {
        ssize_t n = ::pread(fd, header + got, sizeof header - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!regular) return ACCESS_DENIED;
    // The 16 bytes compared are the 15 characters and their closing zero, which is part of
    // SQLite's file signature.
    if (got < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) return INVALID_RECORD_DECLARATION;
    // SQLite stores header numbers with the high byte first: the bytes 0, 0, 1, 2 give 258. The
    // user version lies at offset 60 and the application id at 68.
    auto be32 = [&](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    if (be32(68) != APPLICATION_ID || !known_version(be32(60))) return INVALID_RECORD_DECLARATION;
    version = static_cast<int>(be32(60));
    return OK;
}

// The version must equal the one check_header() took from the plain file; a difference gives 47,
// as does another application id.
int check_identity(const Connection& c, int version) {
    struct Expected {
        const char* pragma;
        std::int64_t want;
    };
    for (Expected e : {Expected{"PRAGMA application_id", APPLICATION_ID}, Expected{"PRAGMA user_version", version}}) {
        sqlite3_stmt* s = nullptr;
        int rc = c.prepare(e.pragma, &s);
        std::int64_t value = -1;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) value = sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW) return c.code_of(rc, Area::Records, false);
        if (value != e.want) return INVALID_RECORD_DECLARATION;
    }
    return OK;
}

int check_schema(const Connection& c, const FileDef& d, int version, bool keys) {
    // The whole stored schema in one read: name -> the statement that made it.
    std::map<std::string, std::string> schema;
    sqlite3_stmt* s = nullptr;
    int rc = c.prepare("SELECT name, sql FROM sqlite_schema WHERE type IN ('table', 'index', 'trigger')", &s);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) schema[column_text(s, 0)] = column_text(s, 1);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return c.code_of(rc, Area::Records, false);
    // SQLite keeps the text of a CREATE statement, and the comparison is exact. Even a changed
    // space in the SQL that the program generates would therefore make existing files fail here.
    auto made_by = [&](const std::string& name, const std::string& sql) {
        auto found = schema.find(name);
        return found != schema.end() && found->second == sql;
    };

    if (!made_by("layout", LAYOUT_TABLE_SQL)) return INVALID_RECORD_DECLARATION;
    // The layout rows are compared before the text of `records`, so that a changed key declaration
    // is reported as 42 and not as a different table.
    if (int code = check_layout(c, d, version)) return code;
    if (!made_by("records", records_table_sql(d, version))) return INVALID_RECORD_DECLARATION;
    if (d.notes) {
        if (schema.find("notes") == schema.end()) return MEMO_FILE_NOT_FOUND;
        if (!made_by("notes", NOTES_TABLE_SQL)) return INVALID_MEMO_FILE;
    }
    if (!keys) return OK;
    for (const KeyDef& k : d.keys) {
        if (!made_by(std::string(k.name), index_sql(k))) return KEY_FILE_MUST_BE_REBUILT;
    }
    // The partial index, the triggers and the table `state` are not asked of the previous layout;
    // upgrade_layout() makes them.
    if (version == PREVIOUS_LAYOUT_VERSION) return OK;
    if (!made_by(PENDING_INDEX, pending_index_sql(d)) || !made_by("records_added", added_trigger_sql(d)) ||
        !made_by("records_changed", changed_trigger_sql(d)) || !made_by("state", STATE_TABLE_SQL))
        return KEY_FILE_MUST_BE_REBUILT;
    return OK;
}

namespace {

// Whether a row of `records` is not a row of this file: in the current
// layout a key that is neither NULL nor a value of its key's length, or a
// position copy that is not a number; in the previous one a field missing.
int find_foreign_row(const Connection& c, const FileDef& d, int version, bool& found) {
    // Starts from a false term so that each condition can be joined on with OR.
    std::string unlike = "0";
    // The keys of the previous layout are made anew by the upgrade: its
    // fields tell. (In the current layout another file's row, read as a row
    // of this one, gives a key column a field or a key of another length.)
    if (version != LAYOUT_VERSION) {
        for (const FieldDef& f : d.fields) unlike += " OR " + std::string(f.name) + " IS NULL";
    } else {
        unlike += " OR typeof(position_copy) NOT IN ('integer', 'null')";
        for (const KeyDef& k : d.keys) {
            std::string value;
            // The buffer's contents do not matter here; the key is encoded for its length alone.
            // If that is 12, a stored blob of 8 bytes or a text value marks the row as foreign,
            // while NULL passes as a key still to be made.
            encode_key(d, k, d.buffer, value);  // every value of a key has its length
            const std::string kc = key_column(k);
            unlike += " OR (" + kc + " IS NOT NULL AND (typeof(" + kc + ") <> 'blob' OR length(" + kc + ") <> " +
                      std::to_string(value.size()) + "))";
        }
    }
    std::int64_t one = 0;
    // Reads the table itself, since an index could be stale or damaged, and stops at the first
    // foreign row. When there is none, the whole table has been read.
    const int code =
        c.read_integer("SELECT 1 FROM records NOT INDEXED WHERE " + unlike + " LIMIT 1", Area::Records, one);
    found = one != 0;
    return code;
}

// A file: URI of a path, for SQLite's URI parameters.
std::string uri_of(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char ch : path) {
        // Unescaped, a question mark or hash sign in a file name would end the path, and a percent
        // sign would be decoded. A space becomes %20 and a question mark %3F; slashes stay as they
        // are.
        if (ch == '?' || ch == '#' || ch == '%' || ch <= ' ' || ch >= 0x7F) {
            uri += '%';
            uri += hex[ch >> 4];
            uri += hex[ch & 15];
        } else {
            uri += static_cast<char>(ch);
        }
    }
    return uri;
}

}  // namespace

int check_log(const Connection& c, const FileDef& d, int version, const std::string& path) {
    bool found = false;
    if (int code = find_foreign_row(c, d, version, found)) return code;
    if (!found) return OK;
    // Such a row in the file alone is damage of the file itself, which the
    // checks after this one meet; one that only the log brings in tells a
    // log that is not this file's. SQLite reads an immutable file without
    // its log, without locks, and writes nothing.
    Connection alone;
    int rc = sqlite3_open_v2((uri_of(path) + "?immutable=1").c_str(), &alone.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
    // Starts as true, and is set back to true when the second read fails, so that a log is refused
    // only when the file alone was read through and held no foreign row.
    bool in_file_alone = true;
    if (rc == SQLITE_OK && find_foreign_row(alone, d, version, in_file_alone) != OK) in_file_alone = true;
    sqlite3_close(alone.db);
    return in_file_alone ? OK : INVALID_RECORD_DECLARATION;
}

// Reading one row from each end takes a short walk down the tree whatever the file's size, so this
// can run at each opening. Damage in the middle is left to verify_keys().
int probe_ends(const Connection& c, const FileDef& d, bool keys) {
    for (const char* dir : {"", " DESC"}) {
        if (int code = c.read_through(std::string("SELECT * FROM records ORDER BY position") + dir + " LIMIT 1",
                                      Area::Records))
            return code;
        if (d.notes) {
            if (int code = c.read_through(std::string("SELECT * FROM notes ORDER BY position") + dir + " LIMIT 1",
                                          Area::Notes))
                return code;
        }
    }
    if (!keys) return OK;
    // Each key adds two subqueries, one for each end: three keys make six in a single statement.
    // INDEXED BY makes the statement fail rather than fall back to another way of reading, and
    // both sort columns turn together so that an index can be read from either end.
    std::string sql = "SELECT 1";
    for (const char* dir : {"", " DESC"}) {
        for (const KeyDef& k : d.keys) {
            std::string kc = key_column(k);
            sql += ", (SELECT " + kc + " FROM records INDEXED BY " + std::string(k.name) + " ORDER BY " + kc + dir +
                   ", position_copy" + dir + " LIMIT 1)";
        }
    }
    return c.read_through(sql, Area::Keys);
}

int unique_keys(const FileDef& d) {
    return static_cast<int>(std::count_if(d.keys.begin(), d.keys.end(), [](const KeyDef& k) { return !k.duplicates; }));
}

// For three keys this is 3 + 8 * 3 = 27 steps a record.
double making_keys_steps(const FileDef& d) { return 3 + STEPS_A_KEY * static_cast<double>(d.keys.size()); }
double indexing_steps(const FileDef& d) {
    // With three keys of which one refuses duplicates: 30 for the indexes, 20 for the pending one
    // and 17 for the search, 67 in all.
    return STEPS_INDEXING * static_cast<double>(d.keys.size()) + STEPS_PENDING + STEPS_GROUPING * unique_keys(d);
}
// The sum must follow the passes in upgrade_layout(), or the progress shown drifts from the work
// done. Three keys with one refusing duplicates give 20 + 27 + 67 = 114.
double upgrade_cost(const FileDef& d) { return STEPS_UPGRADING + making_keys_steps(d) + indexing_steps(d); }
double verify_cost(const FileDef& d) {
    // The three parts match the passes of verify_keys(): three keys cost 25 + 27 + 18 = 70.
    return COST_PAGES + making_keys_steps(d) + COST_READING_INDEX * static_cast<double>(d.keys.size());
}

// The index of each key that refuses duplicates must exist, and the keys must have been made:
// GROUP BY counts NULLs as equal, so two records with unmade keys would look like duplicates.
int find_duplicates(const Connection& c, const FileDef& d) {
    for (const KeyDef& k : d.keys) {
        if (k.duplicates) continue;
        progress_pass(STEPS_GROUPING);
        std::int64_t found = 0;
        std::string kc = key_column(k);
        // In index order equal values are neighbours, so grouping needs no sort, and the search
        // ends at the first group of two.
        if (int code = c.read_integer("SELECT 1 FROM records INDEXED BY " + std::string(k.name) + " GROUP BY " + kc +
                                          " HAVING count(*) > 1 LIMIT 1",
                                      Area::Keys, found))
            return code;
        if (found) return CREATES_DUPLICATE_KEY;
    }
    return OK;
}

// Copies the records into a new table instead of altering the old one, with the keys worked out
// from the fields on the way. A failure at any step before the commit rolls back to the previous
// layout.
int upgrade_layout(const Connection& c, const FileDef& d) {
    std::string fields, keys;
    for (const FieldDef& f : d.fields) fields += ", " + std::string(f.name);
    for (std::size_t i = 0; i < d.keys.size(); ++i) {
        keys += ", " + key_column(d.keys[i]);
    }
    std::string values;
    for (std::size_t i = 0; i < d.keys.size(); ++i) values += ", " + key_expression(d, static_cast<int>(i));

    // A bigger cache while the keys are sorted anew.
    std::string sql = "PRAGMA cache_size = -131072; BEGIN IMMEDIATE;";
    for (const KeyDef& k : d.keys) sql += "DROP INDEX IF EXISTS " + std::string(k.name) + ";";
    // The old table is renamed and the new one created under its final name. Renaming a new table
    // into place would make SQLite rewrite its stored CREATE text, and check_schema() compares
    // that text exactly.
    sql += "ALTER TABLE records RENAME TO records_previous;";
    sql += records_table_sql(d, LAYOUT_VERSION) + ";";
    int code = c.exec(sql, Area::Keys, true);
    // The passes over the records, one statement each, so that progress shows.
    const auto pass = [&](double steps_per_row, const std::string& statement) {
        if (code != OK) return;
        progress_pass(steps_per_row);
        code = c.exec(statement, Area::Keys, true);
    };
    // The column list and the SELECT list must keep the same order: position, fields, keys,
    // position copy. The old table is dropped as soon as it is copied.
    pass(STEPS_UPGRADING + making_keys_steps(d), "INSERT INTO records (position" + fields + keys +
                                                     ", position_copy) SELECT position" + fields + values +
                                                     ", position FROM records_previous; DROP TABLE records_previous");
    for (const KeyDef& k : d.keys) pass(STEPS_INDEXING, index_sql(k));
    pass(STEPS_PENDING, pending_index_sql(d));
    if (code == OK) {
        sql = added_trigger_sql(d) + ";" + changed_trigger_sql(d) + ";";
        sql += "DROP TABLE IF EXISTS state;" + std::string(STATE_TABLE_SQL) +
               "; INSERT INTO state VALUES ('check keys', 0);";
        // The version stands in two places, read by check_layout() and check_header(). Both change
        // in the one transaction, so that no file is left with two different versions.
        sql += "UPDATE layout SET name = '" + std::to_string(LAYOUT_VERSION) + "' WHERE kind = 'version';";
        sql += "PRAGMA user_version = " + std::to_string(LAYOUT_VERSION) + ";";
        code = c.exec(sql, Area::Keys, true);
    }
    if (code == OK) code = find_duplicates(c, d);
    if (code == OK) code = c.exec("COMMIT", Area::Records, true);
    if (code != OK) c.roll_back();
    // Runs after a failure too, so that the connection does not keep the large cache.
    c.exec("PRAGMA cache_size = -2000");
    return code;
}

// Makes the missing keys with one UPDATE, then looks up just the rows it changed, which spares a
// pass over the whole file.
int make_pending_keys(const Connection& c, const FileDef& d) {
    const std::string from =
        " FROM records INDEXED BY " + std::string(PENDING_INDEX) + " WHERE " + pending_condition(d);
    // The positions are gathered before the UPDATE, because once the keys are filled in, the
    // partial index no longer finds these rows.
    std::vector<std::int64_t> rows;
    {
        sqlite3_stmt* s = nullptr;
        std::string sql = "SELECT position" + from;
        int rc = sqlite3_prepare_v2(c.db, sql.c_str(), -1, &s, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return c.code_of(rc, Area::Keys, false);
    }
    // Without pending rows no write transaction is opened.
    if (rows.empty()) return OK;

    int code = c.exec("BEGIN IMMEDIATE; UPDATE records INDEXED BY " + std::string(PENDING_INDEX) + " SET " +
                          keys_from_fields_sql(d) + " WHERE " + pending_condition(d),
                      Area::Keys, true);
    for (std::size_t i = 0; code == OK && i < d.keys.size(); ++i) {
        const KeyDef& k = d.keys[i];
        if (k.duplicates) continue;
        const std::string kc = key_column(k);
        sqlite3_stmt* s = nullptr;
        // Looks for another record with the same key value. If record 3 holds a value and pending
        // record 7 gets the same one, the lookup for 7 finds 3. Two pending records that clash are
        // found as well, since both have their keys by now.
        std::string sql = "SELECT 1 FROM records AS o INDEXED BY " + std::string(k.name) + " WHERE o." + kc +
                          " = (SELECT " + kc + " FROM records WHERE position = ?1) AND o.position_copy <> ?1 LIMIT 1";
        int rc = sqlite3_prepare_v2(c.db, sql.c_str(), -1, &s, nullptr);
        for (std::size_t r = 0; rc == SQLITE_OK && r < rows.size(); ++r) {
            sqlite3_bind_int64(s, 1, rows[r]);
            rc = sqlite3_step(s);
            sqlite3_reset(s);
            // A found row leaves `rc` at SQLITE_ROW, which ends the inner loop, while `code` ends
            // the outer one. SQLITE_DONE means no clash and is turned back to OK so that the next
            // position is tried.
            if (rc == SQLITE_ROW)
                code = CREATES_DUPLICATE_KEY;
            else if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
        if (code == OK && rc != SQLITE_OK) code = c.code_of(rc, Area::Keys, false);
    }
    if (code == OK) code = c.exec("COMMIT", Area::Records, true);
    if (code != OK) c.roll_back();
    return code;
}

namespace {

// An order-free fingerprint of one key entry: the key value and position.
std::uint64_t entry_print(const void* key, int bytes, std::int64_t pos) {
    std::uint64_t h = 1469598103934665603ull;
    const auto* b = static_cast<const unsigned char*>(key);
    // The key bytes go in one after the other, so their order counts. The position is mixed in
    // next, and the last steps spread each bit widely, so that the sums of different sets of
    // entries are unlikely to agree.
    for (int i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211ull;
    h ^= static_cast<std::uint64_t>(pos) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// The sum does not depend on the order of adding, so records read in table order can be compared
// with entries read in index order. It wraps around at 64 bits on both sides alike.
struct KeyPrint {
    std::uint64_t sum = 0;
    std::int64_t entries = 0;
};

// Reads an index in its order: every entry beyond the one before, with a
// key value and its row's position as position copy.
int index_print(const Connection& c, const FileDef& d, int key, KeyPrint& print, bool& sound) {
    const std::string kc = key_column(d.keys[key]);
    sqlite3_stmt* s = nullptr;
    std::string sql = "SELECT " + kc + ", position_copy, position FROM records INDEXED BY " +
                      std::string(d.keys[key].name) + " ORDER BY " + kc + ", position_copy";
    int rc = sqlite3_prepare_v2(c.db, sql.c_str(), -1, &s, nullptr);
    std::string last;
    std::int64_t last_pos = 0;
    // Keeps the first entry from being compared with the empty starting values.
    bool first = true;
    progress_pass(COST_READING_INDEX, 0);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        progress_rows(print.entries + 1);
        const void* k = sqlite3_column_blob(s, 0);
        const int n = sqlite3_column_bytes(s, 0);
        const std::int64_t pos = sqlite3_column_int64(s, 2);
        std::string value(static_cast<const char*>(k), static_cast<std::size_t>(n));
        // Strings compare as unsigned bytes, the same order SQLite gives blobs. Equal values must
        // have rising positions: 4 then 9 is in order, while 4 twice or 9 then 4 is not.
        if (sqlite3_column_type(s, 0) == SQLITE_NULL || sqlite3_column_int64(s, 1) != pos ||
            (!first && (value < last || (value == last && pos <= last_pos))))
            sound = false;
        print.sum += entry_print(k, n, pos);
        ++print.entries;
        last = std::move(value);
        last_pos = pos;
        first = false;
        // The loop condition expects SQLITE_OK before each step, so the row code is cleared here.
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE || rc == SQLITE_OK ? OK : c.code_of(rc, Area::Keys, false);
}

}  // namespace

int verify_keys(const Connection& c, const FileDef& d) {
    // The pages of the records and their indexes (one step of the virtual
    // machine: the pass shows when it is done).
    progress_pass(COST_PAGES, 1);
    sqlite3_stmt* s = nullptr;
    // The quick check tests the structure of the pages but not whether an index's contents match
    // its table, which is what the passes below establish. It answers with the single row "ok" or
    // with a list of problems, so the first row is enough.
    int rc = sqlite3_prepare_v2(c.db, "PRAGMA quick_check(records)", -1, &s, nullptr);
    std::string first;
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) first = column_text(s, 0);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return c.code_of(rc, Area::Keys, false);
    if (first != "ok") return INVALID_KEY_FILE;

    // Every index holds exactly the entries that the records' fields make:
    // the fingerprints of the index entries and of the key values made
    // again from every record agree, and every stored key value is the one
    // its fields make.
    const std::size_t keys = d.keys.size();
    std::vector<KeyPrint> made(keys), indexed(keys);
    bool sound = true;
    std::string sql = "SELECT position, position_copy";
    for (std::size_t i = 0; i < keys; ++i)
        sql += ", " + key_column(d.keys[i]) + ", " + key_expression(d, static_cast<int>(i));
    sql += " FROM records NOT INDEXED";
    rc = sqlite3_prepare_v2(c.db, sql.c_str(), -1, &s, nullptr);
    progress_pass(making_keys_steps(d), 0);
    std::int64_t read = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        progress_rows(++read);
        const std::int64_t pos = sqlite3_column_int64(s, 0);
        // A NULL reads as 0, so the type is tested as well as the number.
        if (sqlite3_column_type(s, 1) == SQLITE_NULL || sqlite3_column_int64(s, 1) != pos) sound = false;
        for (std::size_t i = 0; i < keys; ++i) {
            // After the two position columns each key has a pair, stored value then remade value:
            // key 0 is in columns 2 and 3, key 2 in columns 6 and 7.
            const int stored = 2 + 2 * static_cast<int>(i), value = stored + 1;
            const int n = sqlite3_column_bytes(s, value);
            const void* k = sqlite3_column_blob(s, value);
            // Lengths are compared before bytes, and an empty value skips memcmp(), because SQLite
            // gives a null pointer for a blob of no length.
            if (sqlite3_column_type(s, stored) == SQLITE_NULL || sqlite3_column_bytes(s, stored) != n ||
                (n > 0 && std::memcmp(sqlite3_column_blob(s, stored), k, static_cast<std::size_t>(n)) != 0))
                sound = false;
            made[i].sum += entry_print(k, n, pos);
            ++made[i].entries;
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return c.code_of(rc, Area::Keys, false);
    // Once a record's stored keys are known to be wrong the answer is settled, and the indexes are
    // not read.
    for (std::size_t i = 0; i < keys && sound; ++i) {
        if (int code = index_print(c, d, static_cast<int>(i), indexed[i], sound)) return code;
        // An index that lacks one of 1000 records differs in the count, and one that holds a wrong
        // value in place of a right one differs in the sum.
        if (indexed[i].sum != made[i].sum || indexed[i].entries != made[i].entries) sound = false;
    }
    return sound ? OK : INVALID_KEY_FILE;
}

// `suspect` is set even when the read fails, so the returned code has to be looked at first.
int keys_suspect(const Connection& c, bool& suspect) {
    std::int64_t value = 0;
    int code = c.read_integer("SELECT value FROM state WHERE name = 'check keys'", Area::Records, value);
    suspect = value != 0;
    return code;
}

// Changes the row that making the table `state` put there and does not add one, so it needs a file
// of the current layout.
int mark_keys_suspect(const Connection& c, bool suspect) {
    return c.exec(std::string("UPDATE state SET value = ") + (suspect ? "1" : "0") + " WHERE name = 'check keys'",
                  Area::Records, true);
}

}  // namespace records
