/*
 * Caches prepared statements, one slot for each key and kind of read and one for each file-wide
 * statement; callers borrow the pointers, which finalize_all() makes invalid.
 */
#include "records/statements.h"

namespace records {

Statements::Statements(const FileDef& def, const Connection& conn)
    : def_(def), conn_(conn), key_reads_(def.keys.size()) {
    for (auto& row : key_reads_) row.fill(nullptr);
}

Statements::~Statements() { finalize_all(); }

sqlite3_stmt* Statements::key_read(int key, KeyRead read) {
    // A reference to the slot, so a failed preparation leaves null there and the next call tries
    // again.
    sqlite3_stmt*& s = key_reads_[static_cast<std::size_t>(key)][static_cast<std::size_t>(read)];
    if (!s && conn_.prepare(key_read_sql(def_, key, read), &s) != SQLITE_OK) s = nullptr;
    return s;
}

sqlite3_stmt* Statements::file(FileStatement which) {
    sqlite3_stmt*& s = file_[static_cast<std::size_t>(which)];
    if (!s && conn_.prepare(file_statement_sql(def_, which), &s) != SQLITE_OK) s = nullptr;
    return s;
}

void Statements::finalize_all() {
    for (auto& row : key_reads_)
        for (auto*& s : row) {
            // Finalizing null does nothing, so unused slots need no test.
            sqlite3_finalize(s);
            s = nullptr;
        }
    for (auto*& s : file_) {
        sqlite3_finalize(s);
        s = nullptr;
    }
}

}  // namespace records
