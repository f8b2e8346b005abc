// The key cursor of a record file: the current order, the file position in
// it and the end-of-file and start-of-file look-ahead flags.
//
// The position is an anchor (a key value and a record position) and, for
// each direction, how far from it the next read in that direction goes
// (its reach). The cursor is in one of these states:
//
//   unset        no order yet (after open, a rebuild, a damaged key): reads
//                fail with 33, both flags are true;
//   at the ends  after set_ends(): forward reads from the first record of
//                the order, backward from the last;
//   at a value   after set_at(): forward reads from the anchor on; backward
//                from the anchor back when a record position was given or
//                the anchor's value has records, else from before it;
//   on a record  after a step: the anchor is the record stepped on, and both
//                directions go on beyond it;
//   past an end  after a step ran off one end: nothing that way (its flag is
//                true), the other direction from its end.
//
// Each direction reads through a statement that stays open between steps
// in that direction; looking ahead for a flag steps it onto the next row
// without taking it, and the step takes that row. A turn of direction, a
// set or restart() (before a write) starts the statements again from the
// anchor, so nothing is lost across a write.
//
// Progress: every row a step takes lies beyond the anchor in the direction
// of the step (or at it, for a reach that includes the anchor), has a key
// value and a position equal to its position copy. A row that breaks this
// (the record a step came from, keys out of order, a key that disagrees
// with its row) is a damaged key: the step reports 38 and leaves the cursor
// unset, so that a loop that reads on stops. An index entry without its row
// is reported by SQLite as corruption, which is 38 too. A flag that looks
// ahead onto a damaged key answers false, so that the step that follows
// reports the damage instead of the loop ending as at an end.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "records/connection.h"
#include "records/statements.h"

namespace records {

enum class Direction { Forward, Backward };

class KeyCursor {
public:
    KeyCursor(const Connection& conn, Statements& statements);
    KeyCursor(const KeyCursor&) = delete;
    KeyCursor& operator=(const KeyCursor&) = delete;

    void unset();
    bool is_set() const { return order_ >= 0; }
    void set_ends(int key);
    // At the key value `value` and record position `pos` (0: the value's
    // first record). May look ahead, so it answers an error code.
    int set_at(int key, const std::string& value, std::int64_t pos);
    // Steps to the next record in the direction. OK with `row` standing on
    // it (columns as sql_text.h's reads give them), RECORD_NOT_AVAILABLE at
    // the end, INVALID_KEY_FILE, DISK_FAULT or another error.
    int step(Direction d, sqlite3_stmt*& row);
    // The flag of the direction: no record beyond the position that way.
    // A disk fault goes to the hook; a failed look ends the direction,
    // except a damaged key, which the next step reports.
    bool at_end(Direction d) const;
    // Resets the statements and keeps the position (before a write).
    void restart();

private:
    enum class Reach { FromEnd, Nothing, FromAnchor, BeyondAnchor };
    enum class Ahead { Unknown, Record, NoRecord };
    // One direction's open statement.
    struct Stream {
        sqlite3_stmt* stmt = nullptr;  // null: not started
        bool holds_row = false;        // stepped onto a row that no step took yet
        bool ran_out = false;          // no rows left
    };
    struct Side {
        Reach reach = Reach::Nothing;
        Stream stream;
        Ahead ahead = Ahead::Unknown;  // the flag, once looked at
    };

    Side& side(Direction d) const { return d == Direction::Forward ? forward_ : backward_; }
    Side& other(Direction d) const { return d == Direction::Forward ? backward_ : forward_; }
    void drop(Stream& s) const;
    int start(Direction d) const;
    int look_ahead(Direction d) const;
    bool beyond_anchor(Direction d, Reach reach, sqlite3_stmt* row) const;
    int damaged();

    const Connection& conn_;
    Statements& statements_;
    int order_ = -1;  // the current key; -1 unset
    std::string anchor_key_;
    std::int64_t anchor_pos_ = 0;
    bool on_record_ = false;            // the anchor is a record just stepped on
    mutable bool damage_seen_ = false;  // a look ahead met a damaged key: the next step reports it
    mutable Side forward_, backward_;
};

}  // namespace records
