/*
 * Forwards the batch calls to the SQLite implementation behind a record file, found by a dynamic
 * cast; for another kind of file, begin and commit set ACCESS_DENIED, while a rollback has nothing
 * to undo and sets OK.
 */
#include "records/batch.h"

#include "records/error_state.h"
#include "records/sqlite_file.h"

namespace records {

namespace {

SqliteFile* sqlite_file(File f) { return dynamic_cast<SqliteFile*>(&file(f)); }

}  // namespace

void begin_batch(File f) {
    if (SqliteFile* s = sqlite_file(f))
        s->begin_batch();
    else
        set_error(ACCESS_DENIED);
}

void commit_batch(File f) {
    if (SqliteFile* s = sqlite_file(f))
        s->commit_batch();
    else
        set_error(ACCESS_DENIED);
}

void rollback_batch(File f) {
    if (SqliteFile* s = sqlite_file(f))
        s->rollback_batch();
    else
        set_error(OK);
}

}  // namespace records
