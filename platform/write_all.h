// Writing a whole buffer to a file descriptor.
#pragma once

#include <string_view>

namespace platform {

// Writes all of bytes to fd, going on after interrupted writes; false on
// any other failure. Safe in a signal handler: it calls write() alone.
bool write_all(int fd, std::string_view bytes);

}  // namespace platform
