// Writing one record of a file: adding the buffer as a new record, putting
// it over a record, or deleting a record, each with its notes and the
// record's key values, as one committed transaction.
//
// Before anything is written, the keys that refuse duplicates are checked
// (40 when the buffer's value is another record's). A new record gets the
// highest position plus one. On any error the transaction is rolled back
// and nothing is written.
//
// A batch (begin_batch .. commit_batch) makes every write between them part
// of one transaction: a write then neither begins nor commits, and a write
// that fails rolls the whole batch back, after which writes fail with 5
// until the batch is ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/connection.h"
#include "records/statements.h"

namespace records {

enum class WriteKind { Add, Put, Delete };

class RecordWriter {
public:
    RecordWriter(const FileDef& def, const Connection& conn, Statements& statements);

    // Writes as `kind` says; `at` is the current record (Put, Delete). On
    // success `written` is the position of the record written (0 after a
    // delete).
    int write(WriteKind kind, std::int64_t at, std::int64_t& written);

    // Batches: each answers an error code or DISK_FAULT.
    int begin_batch();   // 5 when already in a live batch
    int commit_batch();  // 5 when the batch was lost; the batch ends either way
    void rollback_batch();
    bool in_batch() const { return in_batch_; }

private:
    int step_once(FileStatement which, Area area);
    int refuse_duplicates(WriteKind kind, std::int64_t at);
    void bind_record(sqlite3_stmt* s, std::int64_t pos);
    int write_notes(bool blank, std::int64_t pos);

    const FileDef& def_;
    const Connection& conn_;
    Statements& statements_;
    std::vector<std::string> keys_;   // the buffer's key values
    std::vector<std::string> texts_;  // the buffer's texts as UTF-8, bound to the statement
    bool in_batch_ = false;           // writes join the transaction begin_batch opened
};

}  // namespace records
