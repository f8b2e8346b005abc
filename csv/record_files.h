// Opening the record files for the command, as CARLEDGER opens them at
// start-up: keys that are missing are rebuilt; a missing notes store, a
// foreign or damaged file and every other open error refuse the file
// untouched, with the program's own message ("Cannot Open ROSTER.DAT -
// Error: INVALID RECORD DECLARATION"). A file that another process holds
// (CARLEDGER running in this folder) is refused with "the record files are
// in use". A missing file is created only when the caller asks for it.
#pragma once

#include <string>

#include "records/files.h"

namespace csv {

enum class Opened { Open, Missing, Refused };

// Opens f; Missing leaves nothing behind. message is set when Refused.
Opened open_record_file(records::File f, std::string& message);

// Creates the missing file f empty (and open); false with the message.
bool create_record_file(records::File f, std::string& message);

// The message when a file is held elsewhere.
inline constexpr const char* IN_USE = "the record files are in use";

}  // namespace csv
