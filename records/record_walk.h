// Every record of a file in one key's order: the file set at the start of
// the key, then read forward until its end. each() sees each record in the
// file's buffer; when it answers false the walk stops there.
//
// Answers OK when the walk reached the end of the file or was stopped, or
// else the error code of the read that ended it, with the service's error
// text and code left as that read set them. The walk ends on any file:
// every step either reads the next record or reports an error.
#pragma once

#include <functional>

#include "records/record_file.h"

namespace records {

int walk_records(RecordFile& file, Key key, const std::function<bool()>& each);

}  // namespace records
