/*
 * Runs a write in fixed steps: encode the buffer's key values, begin a transaction, look for
 * duplicates, choose the position, write the record, then its notes, and commit. Texts and key
 * values are bound by pointer, so the member vectors must hold them unchanged until the statement
 * has stepped. SQLite's autocommit flag tells whether a transaction is still open, since SQLite
 * may roll one back by itself after some errors. In a batch, beginning and committing are left to
 * the batch calls.
 */
#include "records/record_writes.h"

#include "records/cp437.h"
#include "records/error_state.h"
#include "records/key_value.h"

namespace records {

namespace {

bool is_blank(const char* text, int width) {
    for (int i = 0; i < width; ++i)
        if (text[i] != ' ') return false;
    return true;
}

// The UTF-8 form of a text field without the blanks that pad it.
void unpadded_utf8(const char* text, int width, std::string& out) {
    while (width > 0 && text[width - 1] == ' ') --width;
    out.clear();
    cp437_to_utf8(text, static_cast<std::size_t>(width), out);
}

}  // namespace

// One text slot a field and one more at the end for the notes, so that binding the notes leaves
// the field texts alone.
RecordWriter::RecordWriter(const FileDef& def, const Connection& conn, Statements& statements)
    : def_(def), conn_(conn), statements_(statements), keys_(def.keys.size()), texts_(def.fields.size() + 1) {}

int RecordWriter::step_once(FileStatement which, Area area) {
    sqlite3_stmt* s = statements_.file(which);
    if (!s) return conn_.code_of(sqlite3_errcode(conn_.db), area, true);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return conn_.code_of(rc, area, true);
}

// The parameters follow file_statement_sql(): the position, the fields from ?2 on, then the key
// values. write() must have filled keys_ before.
void RecordWriter::bind_record(sqlite3_stmt* s, std::int64_t pos) {
    void* buf = def_.buffer;
    sqlite3_bind_int64(s, 1, pos);
    int n = 2;
    for (std::size_t i = 0; i < def_.fields.size(); ++i, ++n) {
        const FieldDef& f = def_.fields[i];
        if (f.kind == FieldKind::Decimal) {
            sqlite3_bind_int64(s, n, *f.units(buf));
            continue;
        }
        unpadded_utf8(f.text(buf), f.width, texts_[i]);
        sqlite3_bind_text(s, n, texts_[i].data(), static_cast<int>(texts_[i].size()), SQLITE_STATIC);
    }
    for (std::size_t k = 0; k < def_.keys.size(); ++k, ++n)
        sqlite3_bind_blob(s, n, keys_[k].data(), static_cast<int>(keys_[k].size()), SQLITE_STATIC);
}

int RecordWriter::refuse_duplicates(WriteKind kind, std::int64_t at) {
    for (std::size_t k = 0; k < def_.keys.size(); ++k) {
        if (def_.keys[k].duplicates) continue;
        sqlite3_stmt* s = statements_.key_read(static_cast<int>(k), KeyRead::OtherEqual);
        if (!s) return conn_.code_of(sqlite3_errcode(conn_.db), Area::Keys, false);
        sqlite3_bind_blob(s, 1, keys_[k].data(), static_cast<int>(keys_[k].size()), SQLITE_STATIC);
        // A put leaves out the record itself: over record 7, an equal key value at 7 is no
        // duplicate, but one at 9 answers 40. An add has no record of its own yet and passes 0.
        sqlite3_bind_int64(s, 2, kind == WriteKind::Add ? 0 : at);
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc == SQLITE_ROW) return CREATES_DUPLICATE_KEY;
        if (rc != SQLITE_DONE) return conn_.code_of(rc, Area::Keys, false);
    }
    return OK;
}

// Blank notes are kept as no row at all. Deleting a row that is not there also ends in
// SQLITE_DONE, so a record that never had notes passes.
int RecordWriter::write_notes(bool blank, std::int64_t pos) {
    const FieldDef& n = *def_.notes;
    sqlite3_stmt* s = statements_.file(blank ? FileStatement::DeleteNotes : FileStatement::PutNotes);
    if (!s) return conn_.code_of(sqlite3_errcode(conn_.db), Area::Notes, true);
    sqlite3_bind_int64(s, 1, pos);
    if (!blank) {
        std::string& u = texts_.back();
        unpadded_utf8(n.text(def_.buffer), n.width, u);
        sqlite3_bind_text(s, 2, u.data(), static_cast<int>(u.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE ? OK : conn_.code_of(rc, Area::Notes, true);
}

int RecordWriter::write(WriteKind kind, std::int64_t at, std::int64_t& written) {
    const bool adding = kind == WriteKind::Add, deleting = kind == WriteKind::Delete;
    void* buf = def_.buffer;
    if (!deleting)
        for (std::size_t k = 0; k < def_.keys.size(); ++k) encode_key(def_, def_.keys[k], buf, keys_[k]);

    // With autocommit back on, the batch's transaction is gone, and a write now would be committed
    // on its own.
    if (in_batch_ && sqlite3_get_autocommit(conn_.db)) return ACCESS_DENIED;  // the batch was lost
    if (!in_batch_) {
        // BEGIN IMMEDIATE takes the write lock here, so the duplicate check and the highest
        // position still hold when the record is written.
        if (int c = step_once(FileStatement::Begin, Area::Records)) return c;
    }
    auto fail = [&](int c) {
        // Rolls back only while a transaction is open, and keeps the first error as the answer
        // whatever the rollback gives.
        if (!sqlite3_get_autocommit(conn_.db)) step_once(FileStatement::Rollback, Area::Records);
        return c;
    };
    std::int64_t pos = at;
    if (!deleting) {
        if (int c = refuse_duplicates(kind, at)) return fail(c);
    }
    if (adding) {
        sqlite3_stmt* s = statements_.file(FileStatement::HighestPosition);
        if (!s) return fail(conn_.code_of(sqlite3_errcode(conn_.db), Area::Records, false));
        int rc = sqlite3_step(s);
        // On an empty table max() still gives one row, whose NULL reads as 0, so the first record
        // gets position 1. After 41 comes 42, and a deleted last position is given out again.
        pos = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) + 1 : 0;
        sqlite3_reset(s);
        if (rc != SQLITE_ROW) return fail(conn_.code_of(rc, Area::Records, false));
    }
    sqlite3_stmt* s = statements_.file(adding     ? FileStatement::Insert
                                       : deleting ? FileStatement::DeleteRecord
                                                  : FileStatement::Update);
    if (!s) return fail(conn_.code_of(sqlite3_errcode(conn_.db), Area::Records, true));
    if (deleting)
        sqlite3_bind_int64(s, 1, pos);
    else
        bind_record(s, pos);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return fail(conn_.code_of(rc, Area::Records, true));
    // An update or delete that matches no row also ends in SQLITE_DONE, so the count of changed
    // rows shows that the record is gone. It must be read before the notes statement changes it.
    if (!adding && sqlite3_changes(conn_.db) == 0) return fail(RECORD_NOT_AVAILABLE);

    if (def_.notes) {
        const bool blank = deleting || is_blank(def_.notes->text(buf), def_.notes->width);
        if (int c = write_notes(blank, pos)) return fail(c);
    }
    if (!in_batch_) {
        if (int c = step_once(FileStatement::Commit, Area::Records)) return fail(c);
    }
    written = deleting ? 0 : pos;
    return OK;
}

int RecordWriter::begin_batch() {
    // A batch whose transaction was lost does not block a new one; only a live batch does.
    if (!conn_.db || (in_batch_ && !sqlite3_get_autocommit(conn_.db))) return ACCESS_DENIED;
    in_batch_ = false;
    const int c = step_once(FileStatement::Begin, Area::Records);
    in_batch_ = c == OK;
    return c;
}

int RecordWriter::commit_batch() {
    const bool alive = in_batch_ && conn_.db && !sqlite3_get_autocommit(conn_.db);
    // Cleared first, so that every way out ends the batch, except the disk fault below, which sets
    // it again.
    in_batch_ = false;
    if (!alive) return ACCESS_DENIED;
    const int c = step_once(FileStatement::Commit, Area::Records);
    // A disk fault leaves the batch open, so that Retry commits it again.
    if (c == DISK_FAULT && !sqlite3_get_autocommit(conn_.db)) {
        in_batch_ = true;
        return c;
    }
    if (c != OK && !sqlite3_get_autocommit(conn_.db)) step_once(FileStatement::Rollback, Area::Records);
    return c;
}

void RecordWriter::rollback_batch() {
    const bool alive = in_batch_ && conn_.db && !sqlite3_get_autocommit(conn_.db);
    in_batch_ = false;
    if (alive) step_once(FileStatement::Rollback, Area::Records);
}

}  // namespace records
