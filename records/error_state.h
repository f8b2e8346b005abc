// The service's record of the last operation's error (read through
// error_code() and error_text() of record_file.h). Error codes are named
// here for the service's own use.
#pragma once

namespace records {

inline constexpr int OK = 0;
inline constexpr int FILE_NOT_FOUND = 2;
inline constexpr int PATH_NOT_FOUND = 3;
inline constexpr int TOO_MANY_OPEN_FILES = 4;
inline constexpr int ACCESS_DENIED = 5;
inline constexpr int RECORD_NOT_AVAILABLE = 33;
inline constexpr int RECORD_NOT_FOUND = 35;
inline constexpr int INVALID_KEY_FILE = 38;
inline constexpr int CREATES_DUPLICATE_KEY = 40;
inline constexpr int INVALID_KEY_DECLARATION = 42;
inline constexpr int KEY_FILE_MUST_BE_REBUILT = 46;
inline constexpr int INVALID_RECORD_DECLARATION = 47;
inline constexpr int INVALID_MEMO_FILE = 60;
inline constexpr int MEMO_FILE_NOT_FOUND = 73;

void set_error(int code);

}  // namespace records
