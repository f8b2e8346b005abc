// A record file kept as an SQLite database (see README, "Record files").
//
// One table `records` holds a row a record: its position as the row id,
// one column a field, one BLOB column a key holding the key value
// (key_value.h) and `position_copy`, a plain copy of the position. Each key
// is the index (key blob, position_copy), so that key order with ties by
// position is the index order and every seek is one row-value comparison
// over it. The roster's notes are the table `notes` of the same database,
// so a record and its notes commit together. sql_text.h has the whole
// layout.
//
// The pieces, each with its contract in its header: connection.h (SQLite
// results as error codes), sql_text.h (the SQL text), statements.h (the
// prepared statements), file_checks.h (opening and its checks, the layout
// upgrade, the keys of rows other tools changed), file_build.h (create
// and rebuild), key_cursor.h (the current order, position and look-ahead
// flags) and record_writes.h (add, put, delete). This class holds them
// together: it runs each operation, puts disk faults to the device-error
// hook, sets the error, keeps the current record and reads rows into the
// record buffer.
//
// Opening and creating first finish a restore of a backup set that was cut
// off after its commit point (backup.h).
//
// When the keys are checked: every opening reads the ends of every key and
// makes the keys of rows other tools changed; an opening after a use of
// the file that did not end cleanly (its log lies beside it, not empty) or
// that met a damaged key checks every key (file_checks.h, verify_keys). A
// damaged key met while the file is in use is reported as 38 and marks the
// file, so that the next opening checks it; an opening that finds one
// reports 38, and building the keys mends it. Before anything of such an
// opening writes, the log is checked to belong to the file (file_checks.h,
// check_log): one written for another file is refused with 47 and left,
// with the file, as it was.
//
// A file's name may be a symbolic link: the file is opened, made and
// rebuilt where the link leads, and the link is never replaced
// (connection.h, link_target); a link into a folder that is not there
// cannot be created (3).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "records/connection.h"
#include "records/key_cursor.h"
#include "records/layout.h"
#include "records/record_file.h"
#include "records/record_writes.h"
#include "records/statements.h"

namespace records {

class SqliteFile final : public RecordFile {
public:
    explicit SqliteFile(const FileDef& def);
    ~SqliteFile() override;
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    void open() override;
    void create() override;
    void build_keys() override;
    void close() override;
    std::string name() const override;

    void set(Key key) override;
    void set_by_value(Key key) override;
    void set_by_value(Key key, std::int64_t pos) override;
    void next() override;
    void previous() override;
    void skip(std::int64_t count) override;
    bool eof() const override;
    bool bof() const override;

    void get(Key key) override;
    void get(std::int64_t pos) override;
    std::int64_t position() const override;

    void add() override;
    void put() override;
    void remove() override;
    void clear(ClearTo how) override;

    void read_cache(Key key, double fraction) override;

    bool is_open() const { return conn_.db != nullptr; }
    // The open database, for copies made through the connection that holds it.
    sqlite3* handle() const { return conn_.db; }

    // The number of records (record_count.h).
    std::int64_t count_records();

    // Writes as one transaction (batch.h).
    void begin_batch();
    void commit_batch();
    void rollback_batch();

private:
    // Runs an internal operation, which answers an error code or DISK_FAULT;
    // faults go to the hook (Retry runs it again), and the result becomes
    // the error. A damaged key met in use marks the file.
    template <typename Op>
    int run(bool writing, Op op);

    int open_file(bool for_build);
    int create_file();
    int build_file();
    int rebuild_by_copy();
    int read_step(Direction d);
    int get_by_key(int key);
    int get_by_position(std::int64_t pos);
    int write(WriteKind kind);
    void read_row(sqlite3_stmt* s);
    bool key_matches(Key key) const;
    void refuse_and_close();

    const FileDef& def_;
    Connection conn_;
    Statements statements_;
    KeyCursor cursor_;
    RecordWriter writer_;

    int version_ = 0;           // the layout version of the open file
    bool in_use_ = false;       // opened, not in the middle of opening or building
    std::int64_t current_ = 0;  // position of the current record; 0 none
    std::int64_t skip_left_ = 0;
    bool had_wal_ = false;  // a log lay beside the file when opening began
    std::string path_;      // where the file's name leads (connection.h, link_target)
    std::string key_buf_;
};

}  // namespace records
