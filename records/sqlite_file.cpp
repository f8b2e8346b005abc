/*
 * Runs a record file over one SQLite connection: opens it through a chain of checks, creates it,
 * remakes its keys, moves through a key order, fills the caller's buffer from rows and writes it
 * back. Operations such as open(), next() and put() hand a lambda to run(), which repeats it after
 * a disk fault when told to and turns the last code into the error. The private functions behind
 * them return codes and share conn_, cursor_, current_ and key_buf_. A set() or set_by_value()
 * comes before moving, and put() and remove() need a current record left by an earlier call.
 */
#include "records/sqlite_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "records/backup.h"
#include "records/cp437.h"
#include "records/disk_faults.h"
#include "records/error_state.h"
#include "records/file_build.h"
#include "records/file_checks.h"
#include "records/key_value.h"
#include "records/progress.h"
#include "records/sql_text.h"

namespace records {

// The definition is held by reference here and in statements_, so it must outlive this object.
// conn_ is declared before the members built from it, so it is constructed first and destroyed
// after them.
SqliteFile::SqliteFile(const FileDef& def)
    : def_(def), statements_(def, conn_), cursor_(conn_, statements_), writer_(def, conn_, statements_) {}

SqliteFile::~SqliteFile() { close(); }

std::string SqliteFile::name() const { return std::string(def_.name); }

// A retry calls op again from its start, so an operation passed here must bear repeating:
// open_file() begins by closing, and skip() keeps its remaining count in a member.
template <typename Op>
int SqliteFile::run(bool writing, Op op) {
    for (;;) {
        int code = op();
        if (code != DISK_FAULT) {
            // in_use_ is false during opening and building, so a damaged key found then is
            // reported but not marked here; a failed open_file() has no connection left to mark
            // through.
            if (code == INVALID_KEY_FILE && in_use_) mark_keys_suspect(conn_, true);
            set_error(code);
            return code;
        }
        conn_.fault().writing = conn_.fault().writing || writing;
        if (report_disk_fault(conn_.fault()) == FaultAnswer::Retry) continue;
        set_error(ACCESS_DENIED);
        return ACCESS_DENIED;
    }
}

// Doubles as the test for an open file, and guards the indexing of def_.keys in the callers: with
// three keys, indexes 0 to 2 pass, and a key of another file fails on its id.
bool SqliteFile::key_matches(Key key) const {
    return conn_.db && key.file == def_.id && key.index >= 0 && key.index < static_cast<int>(def_.keys.size());
}

// May be called on a closed file. The order matters: sqlite3_close() refuses with SQLITE_BUSY
// while a prepared statement is alive, so the cursor and the statements let go first.
void SqliteFile::close() {
    in_use_ = false;
    if (!conn_.db) return;
    cursor_.unset();
    statements_.finalize_all();
    sqlite3_close(conn_.db);
    conn_.db = nullptr;
    current_ = 0;
}

void SqliteFile::refuse_and_close() {
    if (!conn_.db) return;
    // A refused file is left exactly as it was found: no checkpoint on
    // close, and no empty log beside it that was not there before.
    sqlite3_db_config(conn_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    std::string wal = path_ + "-wal";
    struct stat st;
    // A log with bytes in it may hold commits that are not yet in the file, so only an empty one
    // is unlinked, after close() has released it.
    if (!had_wal_ && ::stat(wal.c_str(), &st) == 0 && st.st_size == 0) ::unlink(wal.c_str());
}

// ---- opening, creating, building ----

void SqliteFile::open() {
    run(false, [&] { return open_file(false); });
}

// Looks before it writes: header, identity, schema, log and key ends are examined first, and only
// then come the journal mode, the layout upgrade and the key repairs. With for_build the upgrade
// and key work are skipped and in_use_ stays false, because the caller goes on to remake the keys.
int SqliteFile::open_file(bool for_build) {
    close();
    if (int c = finish_restore()) return c;
    path_ = link_target(std::string(def_.name));
    int version = 0;
    if (int c = check_header(path_, version)) return c;
    const std::string& path = path_;
    struct stat st;
    // Has to be found out before SQLite opens the file, since SQLite may make a log itself. st is
    // filled only when stat succeeds, so its size may be read only after had_wal_ has been tested.
    had_wal_ = ::stat((path + "-wal").c_str(), &st) == 0;
    // A closed file has no log: one with frames in it was left by a use of
    // the file that did not end cleanly.
    const bool unclean_end = had_wal_ && st.st_size > 0;
    // One thread at a time uses a connection, so SQLite need not lock it
    // around every call.
    int rc = sqlite3_open_v2(path.c_str(), &conn_.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX, vfs_name());
    // SQLite usually hands back a connection even when opening fails. It is still needed to work
    // out the code, and must then be closed or it leaks.
    if (rc != SQLITE_OK) {
        int c = conn_.code_of(rc, Area::Records, false);
        sqlite3_close(conn_.db);
        conn_.db = nullptr;
        return c;
    }
    // From here on a failure leaves through this lambda, which ends any transaction before
    // closing, so that the object is left closed.
    auto fail = [&](int c) {
        conn_.roll_back();
        refuse_and_close();
        return c;
    };
    // SQLITE_OPEN_READWRITE falls back to read-only without an error when the file may not be
    // written, so the result has to be asked for.
    if (sqlite3_db_readonly(conn_.db, "main") == 1) return fail(ACCESS_DENIED);
    sqlite3_db_config(conn_.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(conn_.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // The file's triggers are for other tools: the program writes the keys.
    sqlite3_db_config(conn_.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    // Set before the file is first used in WAL mode: SQLite then keeps the log's index in its own
    // memory, needs no -shm file, and holds its lock until the connection closes.
    if (int c = conn_.exec("PRAGMA locking_mode = EXCLUSIVE")) return fail(c);

    const bool current = version == LAYOUT_VERSION;
    if (int c = check_identity(conn_, version)) return fail(c);
    // The upgrade makes the keys of the previous layout anew: they are not looked at.
    if (int c = check_schema(conn_, def_, version, !for_build && current)) return fail(c);
    // Nothing has written yet: a log that does not belong here is refused
    // before it can be checkpointed into the file.
    if (unclean_end) {
        if (int c = check_log(conn_, def_, version, path)) return fail(c);
    }
    if (int c = probe_ends(conn_, def_, !for_build && current)) return fail(c);
    {
        sqlite3_stmt* s = nullptr;
        rc = conn_.prepare("PRAGMA journal_mode = WAL", &s);
        std::string mode;
        if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            if (t) mode = reinterpret_cast<const char*>(t);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW) return fail(conn_.code_of(rc, Area::Records, true));
        if (mode != "wal") return fail(ACCESS_DENIED);
    }
    if (int c = conn_.exec("PRAGMA synchronous = FULL")) return fail(c);
    register_key_function(conn_.db, def_);
    version_ = version;

    if (!for_build) {
        std::optional<LongWork> work;
        if (!current) {
            // The whole cost is given at the start where it is known: an old layout with an
            // unclean end counts the upgrade and the key check together.
            work.emplace(conn_, upgrade_cost(def_) + (unclean_end ? verify_cost(def_) : 0), rows_of(conn_.db));
            if (int c = upgrade_layout(conn_, def_)) return fail(c);
            version_ = LAYOUT_VERSION;
        }
        if (int c = make_pending_keys(conn_, def_)) return fail(c);
        bool suspect = false;
        if (int c = keys_suspect(conn_, suspect)) return fail(c);
        if (suspect || unclean_end) {
            // Three cases: no work yet, so it starts with the check's cost; an upgrade after an
            // unclean end, where that cost is already counted; an upgrade of a cleanly closed but
            // suspect file, where it is added now.
            if (!work)
                work.emplace(conn_, verify_cost(def_), rows_of(conn_.db));
            else if (!unclean_end)
                progress_add(verify_cost(def_));
            if (int c = verify_keys(conn_, def_)) return fail(c);
            // The mark goes only after the check has passed. If verify_keys() fails, it stays and
            // the next opening checks again.
            if (suspect) {
                if (int c = mark_keys_suspect(conn_, false)) return fail(c);
            }
        }
        in_use_ = true;
    }
    cursor_.unset();
    current_ = 0;
    return OK;
}

void SqliteFile::create() {
    run(true, [&] { return create_file(); });
}

// Builds the new file under the name with ".new" added and renames it into place, so the real name
// never leads to a half-written file. On success the new file is left open.
int SqliteFile::create_file() {
    close();
    if (int c = finish_restore()) return c;
    const std::string name(def_.name);
    path_ = link_target(name);
    const std::string path = path_;
    const std::string folder = folder_of(path);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        // Only a file of ours may be replaced, and only when no other copy
        // of the program holds it.
        int c = open_file(false);
        close();
        // These codes still allow the file to be replaced. Any other, such as ACCESS_DENIED, ends
        // the creation before anything is unlinked.
        if (c != OK && c != INVALID_KEY_FILE && c != KEY_FILE_MUST_BE_REBUILT && c != INVALID_MEMO_FILE &&
            c != MEMO_FILE_NOT_FOUND)
            return c;
    } else if (errno != ENOENT) {
        return errno_code(errno);
    } else if (path == name ? folder_gone() : ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return PATH_NOT_FOUND;  // the folder is gone, or a link points into one that is not there
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return errno_code(errno);  // a folder the user may not write
    }
    // A log left beside the old file would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
    std::string tmp = path + ".new";
    remove_with_logs(tmp);
    int c = write_new_file(def_, tmp);
    if (c == OK && ::rename(tmp.c_str(), path.c_str()) != 0) c = errno == ENOENT ? PATH_NOT_FOUND : errno_code(errno);
    if (c != OK) {
        remove_with_logs(tmp);
        return c;
    }
    // The rename is an entry in the folder, so the folder is synced too; otherwise a power cut
    // could bring the old entry back.
    sync_folder(folder);
    return open_file(false);
}

void SqliteFile::build_keys() {
    run(true, [&] { return build_file(); });
}

// Tries to remake the keys inside the file and falls back to a copy when that answers
// INVALID_KEY_FILE. It works on an open file or opens one itself, and after a failure closes only
// what it opened.
int SqliteFile::build_file() {
    const bool opened_here = !conn_.db;
    if (opened_here) {
        if (int c = open_file(true)) return c;
    }
    in_use_ = false;
    cursor_.unset();
    statements_.finalize_all();
    // A file of the previous layout is built as a new file of this one.
    const bool in_place = version_ == LAYOUT_VERSION;
    LongWork work(conn_, in_place ? rebuild_steps(def_) : COST_COPYING + rebuild_steps(def_), rows_of(conn_.db));
    // A file of the previous layout is given INVALID_KEY_FILE without a try, which sends it
    // straight to the copy below.
    int c = in_place ? rebuild_in_place(conn_, def_) : INVALID_KEY_FILE;
    if (c == INVALID_KEY_FILE) {
        // The failed try has used up the steps first announced, so the copy and a second key build
        // are added. In the copy-only case they were counted from the start.
        if (in_place) progress_add(COST_COPYING + rebuild_steps(def_));
        c = rebuild_by_copy();
    }
    if (c != OK) {
        if (opened_here) close();
        return c;
    }
    in_use_ = true;
    current_ = 0;
    return OK;
}

// The old file is only read until the copy is complete, so a failure while writing or copying
// leaves it in place and removes the copy.
int SqliteFile::rebuild_by_copy() {
    const std::string path = path_, tmp = path + ".new";
    remove_with_logs(tmp);
    if (int c = write_new_file(def_, tmp)) {
        remove_with_logs(tmp);
        return c;
    }
    if (int c = copy_records(conn_, def_, tmp)) {
        remove_with_logs(tmp);
        return c;
    }
    // Closing comes before the unlinking, since SQLite moves the log's commits into the file on
    // close. A log left behind would be taken for the new file's.
    close();
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int c = errno_code(errno);
        remove_with_logs(tmp);
        return c;
    }
    sync_folder(folder_of(path));
    if (int c = open_file(true)) return c;
    // open_file() has made a new connection, so the running progress is attached to it before the
    // long key build.
    progress_attach(conn_.db);
    return rebuild_in_place(conn_, def_);
}

// ---- positioning and reading ----

void SqliteFile::set(Key key) {
    if (!key_matches(key)) {
        set_error(RECORD_NOT_AVAILABLE);
        return;
    }
    cursor_.set_ends(key.index);
    set_error(OK);
}

void SqliteFile::set_by_value(Key key) { set_by_value(key, 0); }

void SqliteFile::set_by_value(Key key, std::int64_t pos) {
    if (!key_matches(key)) {
        set_error(RECORD_NOT_AVAILABLE);
        return;
    }
    run(false, [&] {
        // The key value comes from the fields now in the record buffer, so the caller fills those
        // first.
        encode_key(def_, def_.keys[key.index], def_.buffer, key_buf_);
        return cursor_.set_at(key.index, key_buf_, pos);
    });
}

int SqliteFile::read_step(Direction d) {
    current_ = 0;  // a read that fails leaves no current record
    if (!conn_.db) return RECORD_NOT_AVAILABLE;
    sqlite3_stmt* row = nullptr;
    if (int c = cursor_.step(d, row)) return c;
    read_row(row);
    current_ = sqlite3_column_int64(row, 0);
    return OK;
}

void SqliteFile::next() {
    run(false, [&] { return read_step(Direction::Forward); });
}

void SqliteFile::previous() {
    run(false, [&] { return read_step(Direction::Backward); });
}

// Moves the cursor without filling the buffer or changing current_. For skip(-3) the direction is
// Backward and skip_left_ is 3; if the second step meets a disk fault, skip_left_ is 2 and a retry
// takes only those two. Reaching the end stops early and still gives OK.
void SqliteFile::skip(std::int64_t count) {
    if (!conn_.db || !cursor_.is_set()) {
        set_error(RECORD_NOT_AVAILABLE);
        return;
    }
    skip_left_ = count < 0 ? -count : count;
    const Direction d = count > 0 ? Direction::Forward : Direction::Backward;
    run(false, [&] {
        for (; skip_left_ > 0; --skip_left_) {
            sqlite3_stmt* row = nullptr;
            int code = cursor_.step(d, row);
            if (code == RECORD_NOT_AVAILABLE) break;
            if (code != OK) return code;
        }
        return OK;
    });
}

bool SqliteFile::eof() const { return cursor_.at_end(Direction::Forward); }
bool SqliteFile::bof() const { return cursor_.at_end(Direction::Backward); }

// Relies on the SELECT listing columns in the order of def_.fields from FIRST_FIELD_COLUMN, with
// the notes last. Callers take the position from column 0 themselves.
void SqliteFile::read_row(sqlite3_stmt* s) {
    void* buf = def_.buffer;
    int col = FIRST_FIELD_COLUMN;
    auto text_into = [&](const FieldDef& f) {
        const unsigned char* t = sqlite3_column_text(s, col);
        // The length is asked for after the text, so it counts the bytes of the UTF-8 form; a NULL
        // column gives length 0.
        std::size_t n = t ? static_cast<std::size_t>(sqlite3_column_bytes(s, col)) : 0;
        utf8_to_cp437(t, n, f.text(buf), static_cast<std::size_t>(f.width));
    };
    for (const FieldDef& f : def_.fields) {
        if (f.kind == FieldKind::Text)
            text_into(f);
        else
            *f.units(buf) = sqlite3_column_int64(s, col);
        ++col;
    }
    if (def_.notes) text_into(*def_.notes);
}

void SqliteFile::get(Key key) {
    if (!key_matches(key)) {
        current_ = 0;
        set_error(RECORD_NOT_FOUND);
        return;
    }
    run(false, [&] { return get_by_key(key.index); });
}

// Looks up the key value held in the buffer. The blob is bound without a copy, so key_buf_ must
// stay unchanged until the reset. A miss leaves the buffer as it was but clears current_.
int SqliteFile::get_by_key(int key) {
    sqlite3_stmt* s = statements_.key_read(key, KeyRead::FirstEqual);
    if (!s) return conn_.code_of(sqlite3_errcode(conn_.db), Area::Keys, false);
    encode_key(def_, def_.keys[key], def_.buffer, key_buf_);
    sqlite3_bind_blob(s, 1, key_buf_.data(), static_cast<int>(key_buf_.size()), SQLITE_STATIC);
    int rc = sqlite3_step(s);
    int code = OK;
    current_ = 0;
    if (rc == SQLITE_ROW) {
        // The row's columns are valid only until the reset, so they are read first.
        read_row(s);
        current_ = sqlite3_column_int64(s, 0);
    } else if (rc == SQLITE_DONE) {
        code = RECORD_NOT_FOUND;
    } else {
        code = conn_.code_of(rc, Area::Keys, false);
    }
    sqlite3_reset(s);
    return code;
}

void SqliteFile::get(std::int64_t pos) {
    if (!conn_.db || pos <= 0) {
        current_ = 0;
        set_error(RECORD_NOT_FOUND);
        return;
    }
    run(false, [&] { return get_by_position(pos); });
}

int SqliteFile::get_by_position(std::int64_t pos) {
    sqlite3_stmt* s = statements_.file(FileStatement::GetByPosition);
    if (!s) return conn_.code_of(sqlite3_errcode(conn_.db), Area::Records, false);
    sqlite3_bind_int64(s, 1, pos);
    int rc = sqlite3_step(s);
    int code = OK;
    current_ = 0;
    if (rc == SQLITE_ROW) {
        read_row(s);
        current_ = pos;
    } else if (rc == SQLITE_DONE) {
        code = RECORD_NOT_FOUND;
    } else {
        code = conn_.code_of(rc, Area::Records, false);
    }
    sqlite3_reset(s);
    return code;
}

std::int64_t SqliteFile::position() const { return current_; }

std::int64_t SqliteFile::count_records() {
    std::int64_t n = 0;
    if (!conn_.db) {
        set_error(ACCESS_DENIED);
        return 0;
    }
    run(false, [&] {
        sqlite3_stmt* s = statements_.file(FileStatement::CountRecords);
        if (!s) return conn_.code_of(sqlite3_errcode(conn_.db), Area::Records, false);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) n = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        // SQLITE_DONE is a failure here too, because a count always yields one row.
        return rc == SQLITE_ROW ? OK : conn_.code_of(rc, Area::Records, false);
    });
    return n;
}

// ---- writing ----

void SqliteFile::add() {
    run(true, [&] { return write(WriteKind::Add); });
}

void SqliteFile::put() {
    run(true, [&] { return write(WriteKind::Put); });
}

void SqliteFile::remove() {
    run(true, [&] { return write(WriteKind::Delete); });
}

int SqliteFile::write(WriteKind kind) {
    const bool adding = kind == WriteKind::Add;
    if (!conn_.db) return adding ? ACCESS_DENIED : RECORD_NOT_AVAILABLE;
    if (!adding && current_ == 0) return RECORD_NOT_AVAILABLE;
    // Reads go on from the file position; the statements start again there.
    cursor_.restart();
    std::int64_t written = 0;
    int c = writer_.write(kind, current_, written);
    // Taken over only on success, so a failed write keeps the current record.
    if (c == OK) current_ = written;
    return c;
}

void SqliteFile::clear(ClearTo how) {
    void* buf = def_.buffer;
    char fill = how == ClearTo::Blank ? ' ' : how == ClearTo::Low ? '\0' : '\xFF';
    auto clear_field = [&](const FieldDef& f) {
        if (f.kind == FieldKind::Text) {
            std::memset(f.text(buf), fill, static_cast<std::size_t>(f.width));
        } else {
            // With a max_units() of 999, Blank gives 0, Low gives -999 and any other choice 999.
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

void SqliteFile::begin_batch() {
    run(true, [&] {
        // Reads go on from the file position; the statements start again there.
        cursor_.restart();
        return writer_.begin_batch();
    });
}

void SqliteFile::commit_batch() {
    run(true, [&] { return writer_.commit_batch(); });
}

// Does not go through run(): no fault is put to the hook and the error is set to OK whatever
// happened before.
void SqliteFile::rollback_batch() {
    cursor_.restart();
    writer_.rollback_batch();
    set_error(OK);
}

}  // namespace records
