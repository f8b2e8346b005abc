/*
 * Asks the SQLite object behind the handle for its record count; another kind of RecordFile
 * answers 0.
 */
#include "records/record_count.h"

#include "records/error_state.h"
#include "records/sqlite_file.h"

namespace records {

std::int64_t record_count(File f) {
    auto* s = dynamic_cast<SqliteFile*>(&file(f));
    if (!s) {
        set_error(ACCESS_DENIED);
        return 0;
    }
    return s->count_records();
}

}  // namespace records
