/*
 * Turns the last record error code into a yes or no, where every nonzero code counts as failed.
 */
#include "kit/read_check.h"

#include "screen/screen.h"

namespace kit {

bool read_failed(const records::RecordFile& file) {
    const int code = records::error_code();
    if (code == records::INVALID_KEY_FILE) screen::stop(file.name() + " - Error: " + records::error_text());
    return code != 0;
}

}  // namespace kit
