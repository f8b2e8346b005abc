#include "records/error_state.h"

#include "records/record_file.h"

namespace records {

namespace {
// Each thread has its own: a companion may read one file in a thread of its
// own while its main thread works on the others.
thread_local int last_code = 0;
thread_local std::string last_text;
}  // namespace

std::string error_text_of(int code) {
    switch (code) {
    case 0: return "";
    case FILE_NOT_FOUND: return "FILE NOT FOUND";
    case PATH_NOT_FOUND: return "PATH NOT FOUND";
    case TOO_MANY_OPEN_FILES: return "TOO MANY OPEN FILES";
    case ACCESS_DENIED: return "ACCESS DENIED";
    case RECORD_NOT_AVAILABLE: return "RECORD NOT AVAILABLE";
    case RECORD_NOT_FOUND: return "RECORD NOT FOUND";
    case INVALID_KEY_FILE: return "INVALID KEY FILE";
    case CREATES_DUPLICATE_KEY: return "CREATES DUPLICATE KEY";
    case INVALID_KEY_DECLARATION: return "INVALID KEY DECLARATION";
    case KEY_FILE_MUST_BE_REBUILT: return "KEY FILE MUST BE REBUILT";
    case INVALID_RECORD_DECLARATION: return "INVALID RECORD DECLARATION";
    case INVALID_MEMO_FILE: return "INVALID MEMO FILE";
    case MEMO_FILE_NOT_FOUND: return "MEMO FILE NOT FOUND";
    default: return "UNKNOWN ERROR";  // also codes the service never gives
    }
}

void set_error(int code) {
    last_code = code;
    last_text = error_text_of(code);
}

int error_code() { return last_code; }
const std::string& error_text() { return last_text; }

}  // namespace records
