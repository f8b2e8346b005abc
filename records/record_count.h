// How many records a file holds, for a caller that shows how far a pass
// over the whole file has come. Sets the error code and text; 0 with
// 5 "ACCESS DENIED" when the file is not open.
#pragma once

#include <cstdint>

#include "records/files.h"

namespace records {

std::int64_t record_count(File f);

}  // namespace records
