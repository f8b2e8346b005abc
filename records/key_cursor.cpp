/*
 * Walks the records of one key in either direction over SQLite statements and tells whether more
 * lie ahead. A set call fixes the order, the anchor and how far reads go; a step then fetches a
 * row through its direction's statement, checks it against the anchor, makes it the new anchor and
 * resets the opposite statement. The end flags use the same fetch, so a row read for a flag waits
 * in the stream until a step takes it.
 */
#include "records/key_cursor.h"

#include <cstring>

#include "records/disk_faults.h"
#include "records/error_state.h"

namespace records {

KeyCursor::KeyCursor(const Connection& conn, Statements& statements) : conn_(conn), statements_(statements) {}

void KeyCursor::drop(Stream& s) const {
    if (s.stmt) sqlite3_reset(s.stmt);
    s = Stream{};
}

void KeyCursor::restart() {
    drop(forward_.stream);
    drop(backward_.stream);
    // A write may remove or move a neighbouring record, so the step after a restart must not
    // assume that the record it leaves still lies behind it.
    on_record_ = false;
    damage_seen_ = false;
    forward_.ahead = backward_.ahead = Ahead::Unknown;
}

void KeyCursor::unset() {
    restart();
    order_ = -1;
    forward_.reach = backward_.reach = Reach::Nothing;
}

void KeyCursor::set_ends(int key) {
    restart();
    order_ = key;
    forward_.reach = backward_.reach = Reach::FromEnd;
}

int KeyCursor::set_at(int key, const std::string& value, std::int64_t pos) {
    restart();
    order_ = key;
    anchor_key_ = value;
    anchor_pos_ = pos;
    forward_.reach = Reach::FromAnchor;
    if (pos != 0) {
        backward_.reach = Reach::FromAnchor;
        return OK;
    }
    // A backward step reads the first record of the value itself when there
    // is one: look at the record a forward step would read.
    backward_.reach = Reach::BeyondAnchor;
    // With A at position 3 and B at 5 and 9, setting B finds B at 5: the anchor becomes position 5
    // and a backward step reads that record first. Setting C finds no C, so a backward step starts
    // below it, at B 9. A row found here stays held for the next forward step.
    if (int c = look_ahead(Direction::Forward)) return c == INVALID_KEY_FILE ? damaged() : c;
    if (!forward_.stream.holds_row) {
        forward_.ahead = Ahead::NoRecord;
        return OK;
    }
    forward_.ahead = Ahead::Record;
    sqlite3_stmt* s = forward_.stream.stmt;
    const void* k = sqlite3_column_blob(s, 2);
    auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, 2));
    if (n == anchor_key_.size() && (n == 0 || std::memcmp(k, anchor_key_.data(), n) == 0)) {
        anchor_pos_ = sqlite3_column_int64(s, 0);
        backward_.reach = Reach::FromAnchor;
    }
    return OK;
}

int KeyCursor::start(Direction d) const {
    Side& s = side(d);
    const bool forward = d == Direction::Forward;
    KeyRead read;
    if (s.reach == Reach::FromEnd)
        read = forward ? KeyRead::Forward : KeyRead::Backward;
    else if (s.reach == Reach::FromAnchor)
        read = forward ? KeyRead::ForwardFrom : KeyRead::BackwardFrom;
    else
        read = forward ? KeyRead::ForwardAfter : KeyRead::BackwardBefore;
    sqlite3_stmt* stmt = statements_.key_read(order_, read);
    if (!stmt) return conn_.code_of(sqlite3_errcode(conn_.db), Area::Keys, false);
    sqlite3_reset(stmt);
    if (s.reach != Reach::FromEnd) {
        // SQLite takes its own copy, because step() overwrites anchor_key_ while this statement is
        // still open on the old value.
        sqlite3_bind_blob(stmt, 1, anchor_key_.data(), static_cast<int>(anchor_key_.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 2, anchor_pos_);
    }
    s.stream = Stream{stmt, false, false};
    return OK;
}

int KeyCursor::look_ahead(Direction d) const {
    Stream& s = side(d).stream;
    if (!s.stmt) {
        if (int c = start(d)) return c;
    }
    if (s.holds_row || s.ran_out) return OK;
    int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW)
        s.holds_row = true;
    else if (rc == SQLITE_DONE)
        s.ran_out = true;
    else {
        // Dropping the stream makes the next call start again from the anchor, which the retry in
        // at_end() relies on.
        drop(s);
        return conn_.code_of(rc, Area::Keys, false);
    }
    return OK;
}

bool KeyCursor::beyond_anchor(Direction d, Reach reach, sqlite3_stmt* row) const {
    if (sqlite3_column_type(row, 2) == SQLITE_NULL || sqlite3_column_type(row, 1) == SQLITE_NULL) return false;
    const std::int64_t pos = sqlite3_column_int64(row, 0);
    if (pos != sqlite3_column_int64(row, 1)) return false;
    if (reach == Reach::FromEnd) return true;
    const auto* k = static_cast<const unsigned char*>(sqlite3_column_blob(row, 2));
    const auto n = static_cast<std::size_t>(sqlite3_column_bytes(row, 2));
    const std::size_t common = n < anchor_key_.size() ? n : anchor_key_.size();
    // Compares key bytes, then length, then position, and turns the sign for a backward read. With
    // the anchor at B 5, a backward row B 3 gives -1, turned to 1, and passes; B 5 itself gives 0
    // and passes just when the reach includes the anchor.
    int cmp = common ? std::memcmp(k, anchor_key_.data(), common) : 0;
    if (cmp == 0) cmp = n < anchor_key_.size() ? -1 : n > anchor_key_.size() ? 1 : 0;
    if (cmp == 0) cmp = pos < anchor_pos_ ? -1 : pos > anchor_pos_ ? 1 : 0;
    if (d == Direction::Backward) cmp = -cmp;
    return reach == Reach::FromAnchor ? cmp >= 0 : cmp > 0;
}

int KeyCursor::damaged() {
    // This also clears damage_seen_, so the damage is reported once and later steps answer
    // RECORD_NOT_AVAILABLE until an order is set.
    unset();
    return INVALID_KEY_FILE;
}

int KeyCursor::step(Direction d, sqlite3_stmt*& row) {
    Side& here = side(d);
    Side& there = other(d);
    if (damage_seen_) return damaged();
    if (order_ < 0 || here.reach == Reach::Nothing) return RECORD_NOT_AVAILABLE;
    const Reach reach = here.reach;
    // True when the step goes from one record to the next with no restart between, so the opposite
    // flag can be settled without another read.
    const bool neighbour =
        on_record_ && forward_.reach == Reach::BeyondAnchor && backward_.reach == Reach::BeyondAnchor;
    if (int c = look_ahead(d)) return c == INVALID_KEY_FILE ? damaged() : c;
    const bool has_row = here.stream.holds_row;
    // Clearing the flag takes the row but leaves the statement standing on it, so its columns stay
    // readable below.
    here.stream.holds_row = false;
    drop(there.stream);
    if (!has_row) {
        // Ran off this end: the file now stands past it.
        here.reach = Reach::Nothing;
        there.reach = Reach::FromEnd;
        on_record_ = false;
        here.ahead = Ahead::NoRecord;
        there.ahead = Ahead::Unknown;
        return RECORD_NOT_AVAILABLE;
    }
    sqlite3_stmt* s = here.stream.stmt;
    if (!beyond_anchor(d, reach, s)) return damaged();
    anchor_pos_ = sqlite3_column_int64(s, 0);
    anchor_key_.assign(static_cast<const char*>(sqlite3_column_blob(s, 2)),
                       static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
    forward_.reach = backward_.reach = Reach::BeyondAnchor;
    on_record_ = true;
    here.ahead = Ahead::Unknown;
    there.ahead = reach == Reach::FromEnd ? Ahead::NoRecord : neighbour ? Ahead::Record : Ahead::Unknown;
    row = s;
    return OK;
}

bool KeyCursor::at_end(Direction d) const {
    if (damage_seen_) return false;
    if (!conn_.db || order_ < 0) return true;
    Side& s = side(d);
    if (s.reach == Reach::Nothing) return true;
    if (s.ahead != Ahead::Unknown) return s.ahead == Ahead::NoRecord;
    for (;;) {
        int code = look_ahead(d);
        if (code == OK) break;
        if (code == INVALID_KEY_FILE) {
            // Not an end: the next step reports the damage.
            damage_seen_ = true;
            return false;
        }
        // A retry goes round again; any other outcome counts as the end, so a loop that runs until
        // the flag is true stops.
        if (code != DISK_FAULT || report_disk_fault(conn_.fault()) != FaultAnswer::Retry) return true;
    }
    s.ahead = s.stream.holds_row ? Ahead::Record : Ahead::NoRecord;
    return s.ahead == Ahead::NoRecord;
}

}  // namespace records
