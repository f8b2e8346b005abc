// The version of the SQLite library the process runs with, as it reports
// itself ("3.40.1"), which may be newer than the one the program was built
// against.
#pragma once

#include <string>

namespace records {

std::string sqlite_version();

}  // namespace records
