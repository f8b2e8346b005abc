// The service's record of the last operation's error (read through
// error_code() and error_text() of record_file.h, which names the codes).
#pragma once

#include "records/record_file.h"

namespace records {

void set_error(int code);

}  // namespace records
