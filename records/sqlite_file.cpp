#include "records/sqlite_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "records/cp437.h"
#include "records/disk_faults.h"
#include "records/error_state.h"
#include "records/key_value.h"

namespace records {

namespace {

constexpr std::uint32_t APPLICATION_ID = 0x434C4447;  // "CLDG"
constexpr const char* KEY_FUNCTION = "carledger_key";

std::string key_column(const KeyDef& k) { return "key_" + std::string(k.name); }

std::string join_components(const FileDef& d, const KeyDef& k) {
    std::string s;
    for (int c = 0; c < k.component_count; ++c) {
        if (c) s += ",";
        s += d.fields[k.components[c]].name;
    }
    return s;
}

// Columns of a read: position, the order's key value (or NULL), the fields,
// the notes.
std::string select_sql(const FileDef& d, int key) {
    std::string s = "SELECT r.position, ";
    s += key >= 0 ? "r." + key_column(d.keys[key]) : std::string("NULL");
    for (const FieldDef& f : d.fields) s += ", r." + std::string(f.name);
    if (d.notes) s += ", n.NOTES";
    s += " FROM records AS r";
    if (key >= 0) s += " INDEXED BY " + std::string(d.keys[key].name);
    if (d.notes) s += " LEFT JOIN notes AS n ON n.position = r.position";
    return s;
}

bool is_blank(const char* text, int width) {
    for (int i = 0; i < width; ++i)
        if (text[i] != ' ') return false;
    return true;
}

int errno_code(int err) {
    switch (err) {
        case EMFILE: case ENFILE: return TOO_MANY_OPEN_FILES;
        case ENOTDIR: case ENAMETOOLONG: case ELOOP: return PATH_NOT_FOUND;
        default: return ACCESS_DENIED;
    }
}

// The current folder was removed while the program stood in it.
bool folder_gone() {
    struct stat st;
    return ::stat(".", &st) != 0 || st.st_nlink == 0;
}

void key_function(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* d = static_cast<const FileDef*>(sqlite3_user_data(ctx));
    int key = sqlite3_value_int(argv[0]);
    if (key < 0 || key >= static_cast<int>(d->keys.size()) || argc != 1 + d->keys[key].component_count) {
        sqlite3_result_error(ctx, "bad key", -1);
        return;
    }
    const KeyDef& k = d->keys[key];
    std::string out;
    char text[256];
    for (int c = 0; c < k.component_count; ++c) {
        const FieldDef& f = d->fields[k.components[c]];
        sqlite3_value* v = argv[1 + c];
        if (f.kind == FieldKind::Text) {
            const unsigned char* t = sqlite3_value_text(v);
            utf8_to_cp437(t, t ? static_cast<std::size_t>(sqlite3_value_bytes(v)) : 0, text,
                          static_cast<std::size_t>(f.width));
            encode_text_component(text, f.width, k.upper, out);
        } else {
            encode_decimal_component(sqlite3_value_int64(v), f, out);
        }
    }
    sqlite3_result_blob(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

struct LayoutRow {
    std::string kind, name, type;
    std::int64_t width = 0, places = 0;
    std::string components;
    std::int64_t duplicates = 0, upper = 0;
    friend bool operator==(const LayoutRow&, const LayoutRow&) = default;
};

std::vector<LayoutRow> layout_rows(const FileDef& d) {
    std::vector<LayoutRow> rows;
    rows.push_back({"version", std::to_string(LAYOUT_VERSION), "", 0, 0, "", 0, 0});
    rows.push_back({"file", std::string(d.name), std::string(d.prefix), d.record_length, 0, "", 0, 0});
    for (const FieldDef& f : d.fields)
        rows.push_back({"field", std::string(f.name), f.kind == FieldKind::Text ? "text" : "decimal",
                        f.width, f.places, "", 0, 0});
    if (d.notes) rows.push_back({"notes", std::string(d.notes->name), "text", d.notes->width, 0, "", 0, 0});
    for (const KeyDef& k : d.keys)
        rows.push_back({"key", std::string(k.name), "key", k.length, 0, join_components(d, k),
                        k.duplicates ? 1 : 0, k.upper ? 1 : 0});
    return rows;
}

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += '\'';
        q += c;
    }
    return q + "'";
}

// The statements that make a file's tables and keys. Opening compares the
// stored schema with them, so they are the one description of the layout
// on disk.
const char* const LAYOUT_TABLE_SQL =
    "CREATE TABLE layout (item INTEGER PRIMARY KEY, kind TEXT NOT NULL, name TEXT NOT NULL, "
    "type TEXT NOT NULL, width INTEGER NOT NULL, places INTEGER NOT NULL, "
    "components TEXT NOT NULL, duplicates INTEGER NOT NULL, upper_case INTEGER NOT NULL)";
const char* const NOTES_TABLE_SQL = "CREATE TABLE notes (position INTEGER PRIMARY KEY, NOTES TEXT NOT NULL)";

std::string records_table_sql(const FileDef& d) {
    std::string sql = "CREATE TABLE records (position INTEGER PRIMARY KEY";
    for (const FieldDef& f : d.fields)
        sql += ", " + std::string(f.name) + (f.kind == FieldKind::Text ? " TEXT NOT NULL" : " INTEGER NOT NULL");
    for (const KeyDef& k : d.keys) sql += ", " + key_column(k) + " BLOB NOT NULL";
    return sql + ", position_copy INTEGER NOT NULL)";
}

std::string index_sql(const KeyDef& k) {
    return "CREATE INDEX " + std::string(k.name) + " ON records (" + key_column(k) + ", position_copy)";
}

std::string column_text(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, col)))
             : std::string();
}

}  // namespace

SqliteFile::SqliteFile(const FileDef& def) : def_(def), stmts_(def.keys.size()) {
    for (auto& row : stmts_) row.fill(nullptr);
    keys_buf_.resize(def.keys.size());
    text_buf_.resize(def.fields.size() + 1);
}

SqliteFile::~SqliteFile() { close(); }

std::string SqliteFile::name() const { return std::string(def_.name); }

// ---- running operations ----

template <typename Op> int SqliteFile::run(bool writing, Op op) {
    for (;;) {
        int code = op();
        if (code != DISK_FAULT) {
            set_error(code);
            return code;
        }
        fault_.writing = fault_.writing || writing;
        if (report_disk_fault(fault_) == FaultAnswer::Retry) continue;
        set_error(ACCESS_DENIED);
        return ACCESS_DENIED;
    }
}

int SqliteFile::code_of(int rc, Part part, bool writing) const {
    switch (rc & 0xFF) {
        case SQLITE_OK: case SQLITE_ROW: case SQLITE_DONE:
            return OK;
        case SQLITE_IOERR: case SQLITE_FULL: {
            int err = db_ ? sqlite3_system_errno(db_) : 0;
            bool read = rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
            fault_ = DiskFault{};
            fault_.writing = !read && (writing || rc == SQLITE_FULL || rc == SQLITE_IOERR_WRITE ||
                                       rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_TRUNCATE);
            if (err == EROFS) fault_.kind = DiskFaultKind::WriteProtected;
            else if (err == ENXIO || err == ENODEV || err == ENOMEDIUM) fault_.kind = DiskFaultKind::NotReady;
            else if (read) fault_.kind = DiskFaultKind::CrcError;
            else fault_.kind = DiskFaultKind::GeneralFailure;
            return DISK_FAULT;
        }
        case SQLITE_CORRUPT: case SQLITE_NOTADB:
            if (rc == SQLITE_CORRUPT_INDEX || part == Part::Key) return INVALID_KEY_FILE;
            if (part == Part::Notes) return INVALID_MEMO_FILE;
            return INVALID_RECORD_DECLARATION;
        case SQLITE_CANTOPEN: {
            int err = db_ ? sqlite3_system_errno(db_) : 0;
            if (err == ENOENT) return PATH_NOT_FOUND;
            return errno_code(err);
        }
        case SQLITE_CONSTRAINT:
            return CREATES_DUPLICATE_KEY;
        case SQLITE_ERROR: case SQLITE_SCHEMA:
            return INVALID_RECORD_DECLARATION;
        default:  // busy, locked, read-only, no permission, out of memory
            return ACCESS_DENIED;
    }
}

int SqliteFile::exec(const char* sql, Part part, bool writing) {
    return code_of(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), part, writing);
}

int SqliteFile::prepare(const std::string& sql, sqlite3_stmt** out) const {
    return sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()) + 1, SQLITE_PREPARE_PERSISTENT, out,
                              nullptr);
}

sqlite3_stmt* SqliteFile::stmt(int key, Slot slot) const {
    sqlite3_stmt*& s = stmts_[key][slot];
    if (s) return s;
    const KeyDef& k = def_.keys[key];
    std::string kc = "r." + key_column(k);
    std::string asc = " ORDER BY " + kc + ", r.position_copy";
    std::string desc = " ORDER BY " + kc + " DESC, r.position_copy DESC";
    std::string rowval = " WHERE (" + kc + ", r.position_copy) ";
    std::string sql;
    switch (slot) {
        case FwdAll: sql = select_sql(def_, key) + asc; break;
        case FwdGt: sql = select_sql(def_, key) + rowval + "> (?1, ?2)" + asc; break;
        case FwdGe: sql = select_sql(def_, key) + rowval + ">= (?1, ?2)" + asc; break;
        case BwdAll: sql = select_sql(def_, key) + desc; break;
        case BwdLt: sql = select_sql(def_, key) + rowval + "< (?1, ?2)" + desc; break;
        case BwdLe: sql = select_sql(def_, key) + rowval + "<= (?1, ?2)" + desc; break;
        case GetEq: sql = select_sql(def_, key) + " WHERE " + kc + " = ?1" + asc + " LIMIT 1"; break;
        case DupCheck:
            sql = "SELECT 1 FROM records AS r INDEXED BY " + std::string(k.name) + " WHERE " + kc +
                  " = ?1 AND r.position_copy <> ?2 LIMIT 1";
            break;
        case SLOTS: break;
    }
    if (prepare(sql, &s) != SQLITE_OK) s = nullptr;
    return s;
}

sqlite3_stmt* SqliteFile::other(Other which) {
    sqlite3_stmt*& s = others_[which];
    if (s) return s;
    std::string sql;
    std::string cols, params, sets;
    int n = 2;
    for (const FieldDef& f : def_.fields) {
        cols += ", " + std::string(f.name);
        params += ", ?" + std::to_string(n);
        sets += std::string(f.name) + " = ?" + std::to_string(n) + ", ";
        ++n;
    }
    for (const KeyDef& k : def_.keys) {
        cols += ", " + key_column(k);
        params += ", ?" + std::to_string(n);
        sets += key_column(k) + " = ?" + std::to_string(n) + ", ";
        ++n;
    }
    switch (which) {
        case GetPos: sql = select_sql(def_, -1) + " WHERE r.position = ?1"; break;
        case Insert:
            sql = "INSERT INTO records (position" + cols + ", position_copy) VALUES (?1" + params + ", ?1)";
            break;
        case Update: sql = "UPDATE records SET " + sets + "position_copy = ?1 WHERE position = ?1"; break;
        case DeleteRecord: sql = "DELETE FROM records WHERE position = ?1"; break;
        case DeleteNotes: sql = "DELETE FROM notes WHERE position = ?1"; break;
        case PutNotes: sql = "INSERT OR REPLACE INTO notes (position, NOTES) VALUES (?1, ?2)"; break;
        case MaxPos: sql = "SELECT max(position) FROM records"; break;
        case Begin: sql = "BEGIN IMMEDIATE"; break;
        case Commit: sql = "COMMIT"; break;
        case Rollback: sql = "ROLLBACK"; break;
        case OTHERS: break;
    }
    if (prepare(sql, &s) != SQLITE_OK) s = nullptr;
    return s;
}

void SqliteFile::drop_cursor(Cursor& c) const {
    if (c.stmt) sqlite3_reset(c.stmt);
    c = Cursor{};
}

void SqliteFile::drop_cursors() const {
    drop_cursor(fwd_cursor_);
    drop_cursor(bwd_cursor_);
}

void SqliteFile::finalize_all() {
    drop_cursors();
    for (auto& row : stmts_)
        for (auto*& s : row) {
            sqlite3_finalize(s);
            s = nullptr;
        }
    for (auto*& s : others_) {
        sqlite3_finalize(s);
        s = nullptr;
    }
}

void SqliteFile::close() {
    if (!db_) return;
    finalize_all();
    sqlite3_close(db_);
    db_ = nullptr;
    order_ = -1;
    fwd_ = bwd_ = Bound::None;
    current_ = 0;
    anchor_read_ = false;
    eof_known_ = bof_known_ = -1;
}

void SqliteFile::refuse_and_close() {
    if (!db_) return;
    // A refused file is left exactly as it was found: no checkpoint on
    // close, and no empty log beside it that was not there before.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    std::string wal = std::string(def_.name) + "-wal";
    struct stat st;
    if (!had_wal_ && ::stat(wal.c_str(), &st) == 0 && st.st_size == 0) ::unlink(wal.c_str());
}

bool SqliteFile::key_matches(int key) const { return key >= 0 && key < static_cast<int>(def_.keys.size()); }

// ---- opening ----

void SqliteFile::open() {
    run(false, [&] { return do_open(false); });
}

int SqliteFile::check_header() {
    std::string path(def_.name);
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
    while (regular && got < sizeof header) {
        ssize_t n = ::pread(fd, header + got, sizeof header - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!regular) return ACCESS_DENIED;
    if (got < sizeof header || std::memcmp(header, "SQLite format 3", 16) != 0) return INVALID_RECORD_DECLARATION;
    auto be32 = [&](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    if (be32(68) != APPLICATION_ID || be32(60) != static_cast<std::uint32_t>(LAYOUT_VERSION))
        return INVALID_RECORD_DECLARATION;
    return OK;
}

int SqliteFile::do_open(bool for_build) {
    close();
    if (int c = check_header()) return c;
    std::string path(def_.name);
    struct stat st;
    had_wal_ = ::stat((path + "-wal").c_str(), &st) == 0;
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, vfs_name());
    if (rc != SQLITE_OK) {
        int c = code_of(rc, Part::Data, false);
        sqlite3_close(db_);
        db_ = nullptr;
        return c;
    }
    auto fail = [&](int c) {
        refuse_and_close();
        return c;
    };
    if (sqlite3_db_readonly(db_, "main") == 1) return fail(ACCESS_DENIED);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (int c = exec("PRAGMA locking_mode = EXCLUSIVE")) return fail(c);

    // The first access: takes the lock, and proves the file is ours before
    // anything is written to it.
    struct Expected {
        const char* pragma;
        std::int64_t want;
    };
    for (Expected e : {Expected{"PRAGMA application_id", APPLICATION_ID}, Expected{"PRAGMA user_version", LAYOUT_VERSION}}) {
        sqlite3_stmt* s = nullptr;
        rc = prepare(e.pragma, &s);
        std::int64_t value = -1;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) value = sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW) return fail(code_of(rc, Part::Data, false));
        if (value != e.want) return fail(INVALID_RECORD_DECLARATION);
    }
    if (int c = check_schema(for_build)) return fail(c);
    if (int c = probe_ends(for_build)) return fail(c);

    {
        sqlite3_stmt* s = nullptr;
        rc = prepare("PRAGMA journal_mode = WAL", &s);
        std::string mode;
        if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) mode = column_text(s, 0);
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW) return fail(code_of(rc, Part::Data, true));
        if (mode != "wal") return fail(ACCESS_DENIED);
    }
    if (int c = exec("PRAGMA synchronous = FULL")) return fail(c);
    sqlite3_create_function_v2(db_, KEY_FUNCTION, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                               const_cast<FileDef*>(&def_), key_function, nullptr, nullptr, nullptr);
    order_ = -1;
    fwd_ = bwd_ = Bound::None;
    current_ = 0;
    return OK;
}

int SqliteFile::check_layout() {
    sqlite3_stmt* s = nullptr;
    int rc = prepare("SELECT kind, name, type, width, places, components, duplicates, upper_case "
                     "FROM layout ORDER BY item", &s);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        return code_of(rc, Part::Data, false) == DISK_FAULT ? DISK_FAULT : INVALID_RECORD_DECLARATION;
    }
    std::vector<LayoutRow> stored;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        stored.push_back({column_text(s, 0), column_text(s, 1), column_text(s, 2), sqlite3_column_int64(s, 3),
                          sqlite3_column_int64(s, 4), column_text(s, 5), sqlite3_column_int64(s, 6),
                          sqlite3_column_int64(s, 7)});
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return code_of(rc, Part::Data, false);

    std::vector<LayoutRow> want = layout_rows(def_);
    std::vector<LayoutRow> want_keys, stored_keys, want_rest, stored_rest;
    for (auto& r : want) (r.kind == "key" ? want_keys : want_rest).push_back(r);
    for (auto& r : stored) (r.kind == "key" ? stored_keys : stored_rest).push_back(r);
    if (want_rest != stored_rest || want_keys.size() != stored_keys.size()) return INVALID_RECORD_DECLARATION;
    if (want_keys != stored_keys) return INVALID_KEY_DECLARATION;
    return OK;
}

int SqliteFile::check_schema(bool for_build) {
    // The whole stored schema in one read: name -> the statement that made it.
    std::map<std::string, std::string> schema;
    sqlite3_stmt* s = nullptr;
    int rc = prepare("SELECT name, sql FROM sqlite_schema WHERE type IN ('table', 'index')", &s);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) schema[column_text(s, 0)] = column_text(s, 1);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return code_of(rc, Part::Data, false);
    auto made_by = [&](const std::string& name, const std::string& sql) {
        auto found = schema.find(name);
        return found != schema.end() && found->second == sql;
    };

    if (!made_by("layout", LAYOUT_TABLE_SQL)) return INVALID_RECORD_DECLARATION;
    if (int c = check_layout()) return c;
    if (!made_by("records", records_table_sql(def_))) return INVALID_RECORD_DECLARATION;
    if (def_.notes) {
        if (schema.find("notes") == schema.end()) return MEMO_FILE_NOT_FOUND;
        if (!made_by("notes", NOTES_TABLE_SQL)) return INVALID_MEMO_FILE;
    }
    if (for_build) return OK;
    for (const KeyDef& k : def_.keys) {
        if (!made_by(std::string(k.name), index_sql(k))) return KEY_FILE_MUST_BE_REBUILT;
    }
    return OK;
}

int SqliteFile::probe_ends(bool for_build) {
    auto probe = [&](const std::string& sql, Part part) {
        sqlite3_stmt* s = nullptr;
        int rc = prepare(sql, &s);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                for (int i = 0; i < sqlite3_column_count(s); ++i) sqlite3_column_blob(s, i);
            }
        }
        sqlite3_finalize(s);
        return rc == SQLITE_DONE ? OK : code_of(rc, part, false);
    };
    for (const char* dir : {"", " DESC"}) {
        if (int c = probe(std::string("SELECT * FROM records ORDER BY position") + dir + " LIMIT 1", Part::Data))
            return c;
        if (def_.notes) {
            if (int c = probe(std::string("SELECT * FROM notes ORDER BY position") + dir + " LIMIT 1", Part::Notes))
                return c;
        }
    }
    if (for_build) return OK;
    // The first and last entry of every key, read in one statement.
    std::string sql = "SELECT 1";
    for (const char* dir : {"", " DESC"}) {
        for (const KeyDef& k : def_.keys) {
            std::string kc = key_column(k);
            sql += ", (SELECT " + kc + " FROM records INDEXED BY " + std::string(k.name) +
                   " ORDER BY " + kc + dir + ", position_copy" + dir + " LIMIT 1)";
        }
    }
    return probe(sql, Part::Key);
}

// ---- creating and rebuilding ----

void SqliteFile::create() {
    run(true, [&] { return do_create(); });
}

int SqliteFile::do_create() {
    close();
    std::string path(def_.name);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        // Only a file of ours may be replaced, and only when no other copy
        // of the program holds it.
        int c = do_open(false);
        close();
        if (c != OK && c != INVALID_KEY_FILE && c != KEY_FILE_MUST_BE_REBUILT && c != INVALID_MEMO_FILE &&
            c != MEMO_FILE_NOT_FOUND)
            return c;
    } else if (errno != ENOENT) {
        return errno_code(errno);
    }
    // A log left beside the old file would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
    std::string tmp = path + ".new";
    for (const char* suffix : {"", "-wal", "-journal", "-shm"}) ::unlink((tmp + suffix).c_str());
    int c = write_new_file(tmp);
    struct stat wal;
    if (c == OK && ::stat((tmp + "-wal").c_str(), &wal) == 0) c = ACCESS_DENIED;
    if (c == OK && ::rename(tmp.c_str(), path.c_str()) != 0) c = errno == ENOENT ? PATH_NOT_FOUND : errno_code(errno);
    if (c != OK) {
        for (const char* suffix : {"", "-wal", "-journal", "-shm"}) ::unlink((tmp + suffix).c_str());
        return c;
    }
    int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return do_open(false);
}

int SqliteFile::write_new_file(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             vfs_name());
    if (rc != SQLITE_OK) {
        int err = db ? sqlite3_system_errno(db) : 0;
        sqlite3_close(db);
        if ((rc & 0xFF) == SQLITE_CANTOPEN) {
            if (err == ENOENT) return PATH_NOT_FOUND;
            return errno_code(err);
        }
        return ACCESS_DENIED;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    std::string sql = "PRAGMA locking_mode = EXCLUSIVE; PRAGMA application_id = " + std::to_string(APPLICATION_ID) +
                      "; PRAGMA user_version = " + std::to_string(LAYOUT_VERSION) +
                      "; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; BEGIN IMMEDIATE;" +
                      std::string(LAYOUT_TABLE_SQL) + ";";
    int item = 1;
    for (const LayoutRow& r : layout_rows(def_)) {
        sql += "INSERT INTO layout VALUES (" + std::to_string(item++) + ", " + quoted(r.kind) + ", " +
               quoted(r.name) + ", " + quoted(r.type) + ", " + std::to_string(r.width) + ", " +
               std::to_string(r.places) + ", " + quoted(r.components) + ", " + std::to_string(r.duplicates) + ", " +
               std::to_string(r.upper) + ");";
    }
    sql += records_table_sql(def_) + ";";
    for (const KeyDef& k : def_.keys) sql += index_sql(k) + ";";
    if (def_.notes) sql += std::string(NOTES_TABLE_SQL) + ";";
    sql += "COMMIT;";

    sqlite3* saved = db_;
    db_ = db;  // code_of reads the system error of this connection
    int c = code_of(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), Part::Data, true);
    db_ = saved;
    if (sqlite3_close(db) != SQLITE_OK && c == OK) c = ACCESS_DENIED;
    return c;
}

void SqliteFile::build_keys() {
    run(true, [&] { return do_build(); });
}

int SqliteFile::do_build() {
    bool opened_here = !db_;
    if (opened_here) {
        if (int c = do_open(true)) return c;
    }
    int c = rebuild_in_place();
    // A damaged key cannot even be dropped: the records move to a new file.
    if (c == INVALID_KEY_FILE) c = rebuild_by_copy();
    if (c != OK) {
        if (opened_here) close();
        return c;
    }
    order_ = -1;
    fwd_ = bwd_ = Bound::None;
    current_ = 0;
    anchor_read_ = false;
    eof_known_ = bof_known_ = -1;
    return OK;
}

int SqliteFile::rebuild_in_place() {
    finalize_all();
    auto fail = [&](int c) {
        if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return c;
    };
    if (int c = exec("BEGIN IMMEDIATE", Part::Data, true)) return fail(c);
    std::string sets, differs;
    for (std::size_t i = 0; i < def_.keys.size(); ++i) {
        const KeyDef& k = def_.keys[i];
        std::string value = std::string(KEY_FUNCTION) + "(" + std::to_string(i);
        for (int c = 0; c < k.component_count; ++c) value += ", " + std::string(def_.fields[k.components[c]].name);
        value += ")";
        sets += key_column(k) + " = " + value + ", ";
        differs += key_column(k) + " IS NOT " + value + " OR ";
    }
    std::string sql;
    for (const KeyDef& k : def_.keys) sql += "DROP INDEX IF EXISTS " + std::string(k.name) + ";";
    sql += "UPDATE records SET " + sets + "position_copy = position WHERE " + differs + "position_copy IS NOT position;";
    for (const KeyDef& k : def_.keys) sql += index_sql(k) + ";";
    if (int c = exec(sql.c_str(), Part::Key, true)) return fail(c);
    for (const KeyDef& k : def_.keys) {
        if (k.duplicates) continue;
        std::string kc = key_column(k);
        std::string check = "SELECT 1 FROM records INDEXED BY " + std::string(k.name) + " GROUP BY " + kc +
                            " HAVING count(*) > 1 LIMIT 1";
        sqlite3_stmt* s = nullptr;
        int rc = prepare(check, &s);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc == SQLITE_ROW) return fail(CREATES_DUPLICATE_KEY);
        if (rc != SQLITE_DONE) return fail(code_of(rc, Part::Key, false));
    }
    if (int c = exec("COMMIT", Part::Data, true)) return fail(c);
    return OK;
}

int SqliteFile::rebuild_by_copy() {
    finalize_all();
    std::string path(def_.name), tmp = path + ".new";
    auto clean = [&](int c) {
        for (const char* suffix : {"", "-wal", "-journal", "-shm"}) ::unlink((tmp + suffix).c_str());
        return c;
    };
    clean(OK);
    if (int c = write_new_file(tmp)) return clean(c);
    // The WHERE keeps SQLite from copying the old file's indexes page by page.
    std::string sql = "ATTACH DATABASE " + quoted(tmp) + " AS fresh; BEGIN IMMEDIATE; "
                      "INSERT INTO fresh.records SELECT * FROM main.records WHERE position IS NOT NULL;";
    if (def_.notes) sql += "INSERT INTO fresh.notes SELECT * FROM main.notes WHERE position IS NOT NULL;";
    sql += "COMMIT;";
    int c = exec(sql.c_str(), Part::Data, true);
    if (c != OK && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "DETACH DATABASE fresh", nullptr, nullptr, nullptr);
    struct stat st;
    if (c == OK && ::stat((tmp + "-wal").c_str(), &st) == 0) c = ACCESS_DENIED;
    if (c != OK) return clean(c);
    close();
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
    if (::rename(tmp.c_str(), path.c_str()) != 0) return clean(errno_code(errno));
    int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (int c2 = do_open(true)) return c2;
    return rebuild_in_place();
}

// ---- positioning and reading ----

void SqliteFile::set(Key key) {
    if (!db_ || key.file != def_.id || !key_matches(key.index)) {
        set_error(RECORD_NOT_AVAILABLE);
        return;
    }
    drop_cursors();
    order_ = key.index;
    fwd_ = bwd_ = Bound::All;
    anchor_read_ = false;
    eof_known_ = bof_known_ = -1;
    set_error(OK);
}

void SqliteFile::set_by_value(Key key) { set_by_value(key, 0); }

void SqliteFile::set_by_value(Key key, std::int64_t pos) {
    if (!db_ || key.file != def_.id || !key_matches(key.index)) {
        set_error(RECORD_NOT_AVAILABLE);
        return;
    }
    run(false, [&] { return do_set_by_value(key.index, pos); });
}

int SqliteFile::do_set_by_value(int key, std::int64_t pos) {
    drop_cursors();
    order_ = key;
    encode_key(def_, def_.keys[key], def_.buffer, anchor_key_);
    anchor_read_ = false;
    eof_known_ = bof_known_ = -1;
    anchor_pos_ = pos;
    fwd_ = Bound::Incl;
    if (pos != 0) {
        bwd_ = Bound::Incl;
        return OK;
    }
    // A previous reads the first record of the value itself when there is
    // one: look at the record a next would read.
    bwd_ = Bound::Excl;
    if (int c = look_ahead(fwd_cursor_, true)) return c;
    if (!fwd_cursor_.pending) {
        eof_known_ = 1;
        return OK;
    }
    eof_known_ = 0;
    sqlite3_stmt* s = fwd_cursor_.stmt;
    const void* k = sqlite3_column_blob(s, 1);
    auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, 1));
    if (n == anchor_key_.size() && (n == 0 || std::memcmp(k, anchor_key_.data(), n) == 0)) {
        anchor_pos_ = sqlite3_column_int64(s, 0);
        bwd_ = Bound::Incl;
    }
    return OK;
}

int SqliteFile::start(Cursor& c, bool forward) const {
    Bound b = forward ? fwd_ : bwd_;
    Slot slot;
    if (b == Bound::All) slot = forward ? FwdAll : BwdAll;
    else if (b == Bound::Incl) slot = forward ? FwdGe : BwdLe;
    else slot = forward ? FwdGt : BwdLt;
    sqlite3_stmt* s = stmt(order_, slot);
    if (!s) return code_of(sqlite3_errcode(db_), Part::Key, false);
    sqlite3_reset(s);
    if (b != Bound::All) {
        sqlite3_bind_blob(s, 1, anchor_key_.data(), static_cast<int>(anchor_key_.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, anchor_pos_);
    }
    c = Cursor{s, false, false};
    return OK;
}

int SqliteFile::look_ahead(Cursor& c, bool forward) const {
    if (!c.stmt) {
        if (int code = start(c, forward)) return code;
    }
    if (c.pending || c.done) return OK;
    int rc = sqlite3_step(c.stmt);
    if (rc == SQLITE_ROW) c.pending = true;
    else if (rc == SQLITE_DONE) c.done = true;
    else {
        drop_cursor(c);
        return code_of(rc, Part::Key, false);
    }
    return OK;
}

int SqliteFile::take(Cursor& c, bool forward, bool& row) const {
    if (int code = look_ahead(c, forward)) return code;
    row = c.pending;
    c.pending = false;
    return OK;
}

int SqliteFile::do_next(bool forward, bool read) {
    Bound& here = forward ? fwd_ : bwd_;
    Bound& there = forward ? bwd_ : fwd_;
    Cursor& c = forward ? fwd_cursor_ : bwd_cursor_;
    Cursor& other_cursor = forward ? bwd_cursor_ : fwd_cursor_;
    int& ahead = forward ? eof_known_ : bof_known_;
    int& behind = forward ? bof_known_ : eof_known_;
    if (read) current_ = 0;  // a read that fails leaves no current record
    if (!db_ || order_ < 0 || here == Bound::None) return RECORD_NOT_AVAILABLE;
    bool from_end = here == Bound::All;
    bool neighbour = anchor_read_ && fwd_ == Bound::Excl && bwd_ == Bound::Excl;
    bool row = false;
    if (int code = take(c, forward, row)) return code;
    drop_cursor(other_cursor);
    if (!row) {
        // Ran off this end: the file now stands past it.
        here = Bound::None;
        there = Bound::All;
        anchor_read_ = false;
        ahead = 1;
        behind = -1;
        return RECORD_NOT_AVAILABLE;
    }
    sqlite3_stmt* s = c.stmt;
    anchor_pos_ = sqlite3_column_int64(s, 0);
    const void* k = sqlite3_column_blob(s, 1);
    anchor_key_.assign(static_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    if (read) {
        read_row(s, 2);
        current_ = anchor_pos_;
    }
    fwd_ = bwd_ = Bound::Excl;
    anchor_read_ = true;
    ahead = -1;
    behind = from_end ? 1 : neighbour ? 0 : -1;
    return OK;
}

void SqliteFile::next() {
    run(false, [&] { return do_next(true, true); });
}

void SqliteFile::previous() {
    run(false, [&] { return do_next(false, true); });
}

void SqliteFile::skip(std::int64_t count) {
    if (!db_ || order_ < 0) {
        set_error(RECORD_NOT_AVAILABLE);
        return;
    }
    skip_left_ = count < 0 ? -count : count;
    run(false, [&] {
        for (; skip_left_ > 0; --skip_left_) {
            int code = do_next(count > 0, false);
            if (code == RECORD_NOT_AVAILABLE) break;
            if (code != OK) return code;
        }
        return OK;
    });
}

bool SqliteFile::flag(bool forward) const {
    if (!db_ || order_ < 0) return true;
    if ((forward ? fwd_ : bwd_) == Bound::None) return true;
    int& known = forward ? eof_known_ : bof_known_;
    if (known >= 0) return known != 0;
    Cursor& c = forward ? fwd_cursor_ : bwd_cursor_;
    for (;;) {
        int code = look_ahead(c, forward);
        if (code == OK) break;
        if (code != DISK_FAULT || report_disk_fault(fault_) != FaultAnswer::Retry) return true;
    }
    known = c.pending ? 0 : 1;
    return known != 0;
}

bool SqliteFile::eof() const { return flag(true); }
bool SqliteFile::bof() const { return flag(false); }

void SqliteFile::read_row(sqlite3_stmt* s, int first) {
    void* buf = def_.buffer;
    int col = first;
    auto text_into = [&](const FieldDef& f) {
        const unsigned char* t = sqlite3_column_text(s, col);
        std::size_t n = t ? static_cast<std::size_t>(sqlite3_column_bytes(s, col)) : 0;
        utf8_to_cp437(t, n, f.text(buf), static_cast<std::size_t>(f.width));
    };
    for (const FieldDef& f : def_.fields) {
        if (f.kind == FieldKind::Text) text_into(f);
        else *f.units(buf) = sqlite3_column_int64(s, col);
        ++col;
    }
    if (def_.notes) text_into(*def_.notes);
}

void SqliteFile::get(Key key) {
    if (!db_ || key.file != def_.id || !key_matches(key.index)) {
        current_ = 0;
        set_error(RECORD_NOT_FOUND);
        return;
    }
    run(false, [&] { return do_get_key(key.index); });
}

int SqliteFile::do_get_key(int key) {
    sqlite3_stmt* s = stmt(key, GetEq);
    if (!s) return code_of(sqlite3_errcode(db_), Part::Key, false);
    encode_key(def_, def_.keys[key], def_.buffer, key_buf_);
    sqlite3_bind_blob(s, 1, key_buf_.data(), static_cast<int>(key_buf_.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s);
    int code = OK;
    current_ = 0;
    if (rc == SQLITE_ROW) {
        read_row(s, 2);
        current_ = sqlite3_column_int64(s, 0);
    } else if (rc == SQLITE_DONE) {
        code = RECORD_NOT_FOUND;
    } else {
        code = code_of(rc, Part::Key, false);
    }
    sqlite3_reset(s);
    return code;
}

void SqliteFile::get(std::int64_t pos) {
    if (!db_ || pos <= 0) {
        current_ = 0;
        set_error(RECORD_NOT_FOUND);
        return;
    }
    run(false, [&] { return do_get_pos(pos); });
}

int SqliteFile::do_get_pos(std::int64_t pos) {
    sqlite3_stmt* s = other(GetPos);
    if (!s) return code_of(sqlite3_errcode(db_), Part::Data, false);
    sqlite3_bind_int64(s, 1, pos);
    int rc = sqlite3_step(s);
    int code = OK;
    current_ = 0;
    if (rc == SQLITE_ROW) {
        read_row(s, 2);
        current_ = pos;
    } else if (rc == SQLITE_DONE) {
        code = RECORD_NOT_FOUND;
    } else {
        code = code_of(rc, Part::Data, false);
    }
    sqlite3_reset(s);
    return code;
}

std::int64_t SqliteFile::position() const { return current_; }

// ---- writing ----

void SqliteFile::add() {
    run(true, [&] { return do_write(0); });
}

void SqliteFile::put() {
    run(true, [&] { return do_write(1); });
}

void SqliteFile::remove() {
    run(true, [&] { return do_write(2); });
}

int SqliteFile::step_once(Other which, Part part, bool writing) {
    sqlite3_stmt* s = other(which);
    if (!s) return code_of(sqlite3_errcode(db_), part, writing);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return code_of(rc, part, writing);
}

void SqliteFile::bind_record(sqlite3_stmt* s, std::int64_t pos) {
    void* buf = def_.buffer;
    sqlite3_bind_int64(s, 1, pos);
    int n = 2;
    for (std::size_t i = 0; i < def_.fields.size(); ++i, ++n) {
        const FieldDef& f = def_.fields[i];
        if (f.kind == FieldKind::Decimal) {
            sqlite3_bind_int64(s, n, *f.units(buf));
            continue;
        }
        const char* t = f.text(buf);
        int w = f.width;
        while (w > 0 && t[w - 1] == ' ') --w;
        std::string& u = text_buf_[i];
        u.clear();
        cp437_to_utf8(t, static_cast<std::size_t>(w), u);
        sqlite3_bind_text(s, n, u.data(), static_cast<int>(u.size()), SQLITE_STATIC);
    }
    for (std::size_t k = 0; k < def_.keys.size(); ++k, ++n)
        sqlite3_bind_blob(s, n, keys_buf_[k].data(), static_cast<int>(keys_buf_[k].size()), SQLITE_STATIC);
}

int SqliteFile::do_write(int what) {
    const bool adding = what == 0, deleting = what == 2;
    if (!db_) return adding ? ACCESS_DENIED : RECORD_NOT_AVAILABLE;
    if (!adding && current_ == 0) return RECORD_NOT_AVAILABLE;
    // Reads go on from the file position; the statements start again there.
    drop_cursors();
    anchor_read_ = false;
    eof_known_ = bof_known_ = -1;

    void* buf = def_.buffer;
    if (!deleting)
        for (std::size_t k = 0; k < def_.keys.size(); ++k) encode_key(def_, def_.keys[k], buf, keys_buf_[k]);

    if (in_batch_ && sqlite3_get_autocommit(db_)) return ACCESS_DENIED;  // the batch was lost
    if (!in_batch_) {
        if (int c = step_once(Begin, Part::Data, true)) return c;
    }
    auto fail = [&](int c) {
        if (!sqlite3_get_autocommit(db_)) step_once(Rollback, Part::Data, true);
        return c;
    };
    std::int64_t pos = current_;
    if (!deleting) {
        for (std::size_t k = 0; k < def_.keys.size(); ++k) {
            if (def_.keys[k].duplicates) continue;
            sqlite3_stmt* s = stmt(static_cast<int>(k), DupCheck);
            if (!s) return fail(code_of(sqlite3_errcode(db_), Part::Key, false));
            sqlite3_bind_blob(s, 1, keys_buf_[k].data(), static_cast<int>(keys_buf_[k].size()), SQLITE_STATIC);
            sqlite3_bind_int64(s, 2, adding ? 0 : pos);
            int rc = sqlite3_step(s);
            sqlite3_reset(s);
            if (rc == SQLITE_ROW) return fail(CREATES_DUPLICATE_KEY);
            if (rc != SQLITE_DONE) return fail(code_of(rc, Part::Key, false));
        }
    }
    if (adding) {
        sqlite3_stmt* s = other(MaxPos);
        if (!s) return fail(code_of(sqlite3_errcode(db_), Part::Data, false));
        int rc = sqlite3_step(s);
        pos = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) + 1 : 0;
        sqlite3_reset(s);
        if (rc != SQLITE_ROW) return fail(code_of(rc, Part::Data, false));
    }
    sqlite3_stmt* s = other(adding ? Insert : deleting ? DeleteRecord : Update);
    if (!s) return fail(code_of(sqlite3_errcode(db_), Part::Data, true));
    if (deleting) sqlite3_bind_int64(s, 1, pos);
    else bind_record(s, pos);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return fail(code_of(rc, Part::Data, true));
    if (!adding && sqlite3_changes(db_) == 0) return fail(RECORD_NOT_AVAILABLE);

    if (def_.notes) {
        const FieldDef& n = *def_.notes;
        bool blank = deleting || is_blank(n.text(buf), n.width);
        sqlite3_stmt* ns = other(blank ? DeleteNotes : PutNotes);
        if (!ns) return fail(code_of(sqlite3_errcode(db_), Part::Notes, true));
        sqlite3_bind_int64(ns, 1, pos);
        std::string& u = text_buf_.back();
        if (!blank) {
            const char* t = n.text(buf);
            int w = n.width;
            while (w > 0 && t[w - 1] == ' ') --w;
            u.clear();
            cp437_to_utf8(t, static_cast<std::size_t>(w), u);
            sqlite3_bind_text(ns, 2, u.data(), static_cast<int>(u.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(ns);
        sqlite3_reset(ns);
        if (rc != SQLITE_DONE) return fail(code_of(rc, Part::Notes, true));
    }
    if (!in_batch_) {
        if (int c = step_once(Commit, Part::Data, true)) return fail(c);
    }
    current_ = deleting ? 0 : pos;
    return OK;
}

void SqliteFile::clear(ClearTo how) {
    void* buf = def_.buffer;
    char fill = how == ClearTo::Blank ? ' ' : how == ClearTo::Low ? '\0' : '\xFF';
    auto clear_field = [&](const FieldDef& f) {
        if (f.kind == FieldKind::Text) {
            std::memset(f.text(buf), fill, static_cast<std::size_t>(f.width));
        } else {
            std::int64_t max = f.max_units();
            *f.units(buf) = how == ClearTo::Blank ? 0 : how == ClearTo::Low ? -max : max;
        }
    };
    for (const FieldDef& f : def_.fields) clear_field(f);
    if (def_.notes) clear_field(*def_.notes);
}

void SqliteFile::read_cache(Key key, double fraction) {
    // SQLite's page cache already keeps what a table browses; the hint
    // needs no action.
    (void)key;
    (void)fraction;
}

}  // namespace records
