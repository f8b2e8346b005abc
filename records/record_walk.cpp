/*
 * Turns the file's own cursor into a loop, so a walk leaves the file's order and position changed.
 */
#include "records/record_walk.h"

namespace records {

int walk_records(RecordFile& file, Key key, const std::function<bool()>& each) {
    file.set(key);
    for (;;) {
        file.next();
        const int code = error_code();
        if (code == RECORD_NOT_AVAILABLE) return OK;
        if (code != OK) return code;
        if (!each()) return OK;
    }
}

}  // namespace records
