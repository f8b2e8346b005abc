// A record file kept as an SQLite database (see README, "Record files").
//
// One table `records` holds a row a record: its position as the row id,
// one column a field, one BLOB column a key holding the key value
// (key_value.h) and `position_copy`, a plain copy of the position. Each key
// is the index (key blob, position_copy), so that key order with ties by
// position is the index order and every seek is one row-value comparison
// over it. The roster's notes are the table `notes` of the same database,
// so a record and its notes commit together. The table `layout` records
// the layout version, fields and keys; open compares it with file_def().
//
// Sequential reads step a statement that stays open; the flags look one
// row ahead on demand. The file position is kept as a key value and record
// position with a bound for each direction, so that a write, which resets
// the statements, loses nothing: the next read seeks again from there.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/layout.h"
#include "records/record_file.h"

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

    bool is_open() const { return db_ != nullptr; }

    // Writes as one transaction (batch.h).
    void begin_batch();
    void commit_batch();
    void rollback_batch();

private:
    // Where the next read goes in one direction: from the end of the order,
    // nowhere, or from the anchor including or excluding it.
    enum class Bound { All, None, Incl, Excl };

    // One direction's open statement over the current order.
    struct Cursor {
        sqlite3_stmt* stmt = nullptr;  // null: not started
        bool pending = false;          // stmt stands on a row not yet taken
        bool done = false;             // stmt ran out of rows
    };

    enum Slot { FwdAll, FwdGt, FwdGe, BwdAll, BwdLt, BwdLe, GetEq, DupCheck, SLOTS };
    enum Other { GetPos, Insert, Update, DeleteRecord, DeleteNotes, PutNotes, MaxPos,
                 Begin, Commit, Rollback, OTHERS };

    // Internal operations answer a CARLEDGER error code, or DISK_FAULT after
    // filling fault_; run() puts faults to the hook and sets the error.
    static constexpr int DISK_FAULT = -1;
    enum class Part { Data, Key, Notes };
    template <typename Op> int run(bool writing, Op op);
    int code_of(int rc, Part part, bool writing) const;

    int do_open(bool for_build);
    int check_header();
    int check_schema(bool for_build);
    int check_layout();
    int probe_ends(bool for_build);
    int do_create();
    int write_new_file(const std::string& path);
    int do_build();
    int rebuild_in_place();
    int rebuild_by_copy();
    int do_next(bool forward, bool read);
    int step_once(Other which, Part part, bool writing);
    int do_set_by_value(int key, std::int64_t pos);
    int do_get_key(int key);
    int do_get_pos(std::int64_t pos);
    int do_write(int what);  // 0 add, 1 put, 2 delete

    int exec(const char* sql, Part part = Part::Data, bool writing = false);
    sqlite3_stmt* stmt(int key, Slot slot) const;
    sqlite3_stmt* other(Other which);
    int prepare(const std::string& sql, sqlite3_stmt** out) const;
    void finalize_all();
    void drop_cursors() const;
    void drop_cursor(Cursor& c) const;
    int take(Cursor& c, bool forward, bool& row) const;
    int look_ahead(Cursor& c, bool forward) const;
    bool flag(bool forward) const;
    int start(Cursor& c, bool forward) const;
    void read_row(sqlite3_stmt* s, int first_field_col);
    void bind_record(sqlite3_stmt* s, std::int64_t pos);
    bool key_matches(int key) const;
    void refuse_and_close();

    const FileDef& def_;
    sqlite3* db_ = nullptr;
    mutable std::vector<std::array<sqlite3_stmt*, SLOTS>> stmts_;
    std::array<sqlite3_stmt*, OTHERS> others_{};

    int order_ = -1;               // current key; -1 before the first set
    Bound fwd_ = Bound::None, bwd_ = Bound::None;
    std::string anchor_key_;       // the anchor: a key value and position
    std::int64_t anchor_pos_ = 0;
    bool anchor_read_ = false;     // the anchor is a record that was just read
    std::int64_t current_ = 0;     // position of the current record; 0 none
    mutable Cursor fwd_cursor_, bwd_cursor_;
    mutable int eof_known_ = -1, bof_known_ = -1;  // -1 not known yet

    mutable DiskFault fault_;
    std::int64_t skip_left_ = 0;
    bool had_wal_ = false;          // a log lay beside the file when open began
    bool in_batch_ = false;         // writes join the transaction begin_batch opened
    std::string key_buf_;
    std::vector<std::string> keys_buf_;
    std::vector<std::string> text_buf_;
};

}  // namespace records
