/*
 * Copies SQLite's own static version text into a string.
 */
#include "records/sqlite_version.h"

#include <sqlite3.h>

namespace records {

std::string sqlite_version() { return sqlite3_libversion(); }

}  // namespace records
