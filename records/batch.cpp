#include "records/batch.h"

#include "records/disk_faults.h"
#include "records/error_state.h"
#include "records/sqlite_file.h"

namespace records {

namespace {

SqliteFile* sqlite_file(File f) { return dynamic_cast<SqliteFile*>(&file(f)); }

// Sets the error of a step of a batch; a disk fault goes to the
// device-error hook first, and Retry does the step again.
template <typename Step> void batch_step(const DiskFault& fault, Step step) {
    for (;;) {
        int code = step();
        if (code >= 0) {
            set_error(code);
            return;
        }
        if (report_disk_fault(fault) != FaultAnswer::Retry) {
            set_error(ACCESS_DENIED);
            return;
        }
    }
}

}  // namespace

void SqliteFile::begin_batch() {
    if (!db_ || (in_batch_ && !sqlite3_get_autocommit(db_))) {
        set_error(ACCESS_DENIED);
        return;
    }
    in_batch_ = false;
    fault_.writing = true;
    batch_step(fault_, [&] {
        drop_cursors();
        return step_once(Begin, Part::Data, true);
    });
    in_batch_ = error_code() == OK;
}

void SqliteFile::commit_batch() {
    bool alive = in_batch_ && db_ && !sqlite3_get_autocommit(db_);
    in_batch_ = false;
    if (!alive) {
        set_error(ACCESS_DENIED);
        return;
    }
    fault_.writing = true;
    batch_step(fault_, [&] {
        int c = step_once(Commit, Part::Data, true);
        if (c != OK && !sqlite3_get_autocommit(db_)) step_once(Rollback, Part::Data, true);
        return c;
    });
}

void SqliteFile::rollback_batch() {
    bool alive = in_batch_ && db_ && !sqlite3_get_autocommit(db_);
    in_batch_ = false;
    if (alive) {
        drop_cursors();
        step_once(Rollback, Part::Data, true);
    }
    set_error(OK);
}

void begin_batch(File f) {
    if (SqliteFile* s = sqlite_file(f)) s->begin_batch();
    else set_error(ACCESS_DENIED);
}

void commit_batch(File f) {
    if (SqliteFile* s = sqlite_file(f)) s->commit_batch();
    else set_error(ACCESS_DENIED);
}

void rollback_batch(File f) {
    if (SqliteFile* s = sqlite_file(f)) s->rollback_batch();
    else set_error(OK);
}

}  // namespace records
