/*
 * Runs SQL on one SQLite database and turns the results into the service's error codes, beside
 * helpers for links, folders and logs. exec, read_through and read_integer pass their failures
 * through code_of, while prepare hands back SQLite's own code for its caller to convert. A disk
 * fault is described in fault_, which stays until the next one overwrites it, so it is meaningful
 * only right after a DISK_FAULT answer.
 */
#include "records/connection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "records/error_state.h"

namespace records {

int errno_code(int err) {
    // clang-format off
    switch (err) {
        case EMFILE: case ENFILE: return TOO_MANY_OPEN_FILES;
        case ENOTDIR: case ENAMETOOLONG: case ELOOP: return PATH_NOT_FOUND;
        default: return ACCESS_DENIED;
    }
    // clang-format on
}

bool folder_gone() {
    struct stat st;
    // A removed folder can still be reached through "." while a process stands in it, so stat may
    // succeed; a link count of 0 gives it away.
    return ::stat(".", &st) != 0 || st.st_nlink == 0;
}

void sync_folder(const std::string& folder) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/CARS" has its slash at 0, where substr would give an empty name instead of the root.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string link_target(const std::string& name) {
    std::string path = name;
    // As many links as the system follows; beyond them the open fails with ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char target[4096];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        // An empty result also stops here, so next[0] below has a character to look at.
        if (n <= 0) return path;
        std::string next(target, static_cast<std::size_t>(n));
        // A relative target counts from the link's own folder: "data/A" pointing to "../B" becomes
        // "data/../B". For a bare name that folder is the current one, and the target stands as it
        // is.
        path = next[0] == '/' || path.find('/') == std::string::npos ? next : folder_of(path) + "/" + next;
    }
    return path;
}

void remove_logs(const std::string& path) {
    for (const char* suffix : {"-wal", "-journal", "-shm"}) ::unlink((path + suffix).c_str());
}

void remove_with_logs(const std::string& path) {
    ::unlink(path.c_str());
    remove_logs(path);
}

int Connection::code_of(int rc, Area area, bool writing) const {
    // The low byte is the primary code and the higher bits the detail: SQLITE_IOERR_READ is 266,
    // and 266 & 0xFF gives 10, SQLITE_IOERR.
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return OK;
    case SQLITE_IOERR:
    case SQLITE_FULL: {
        int err = db ? sqlite3_system_errno(db) : 0;
        // These compare the whole code, so they match only when the connection reports extended
        // result codes.
        bool read = rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ;
        fault_ = DiskFault{};
        // A failed read counts as a read even inside a writing statement, which also has to fetch
        // pages.
        fault_.writing = !read && (writing || rc == SQLITE_FULL || rc == SQLITE_IOERR_WRITE ||
                                   rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_TRUNCATE);
        // The system's errno goes first: a missing or write-protected device is named as such
        // whether it was read or written.
        if (err == EROFS)
            fault_.kind = DiskFaultKind::WriteProtected;
        else if (err == ENXIO || err == ENODEV || err == ENOMEDIUM)
            fault_.kind = DiskFaultKind::NotReady;
        else if (read)
            fault_.kind = DiskFaultKind::CrcError;
        else
            fault_.kind = DiskFaultKind::GeneralFailure;
        // Set beside the kind, so a plain SQLITE_FULL is a GeneralFailure with disk_full true; an
        // exhausted quota counts as full too.
        fault_.disk_full = (rc & 0xFF) == SQLITE_FULL || err == ENOSPC || err == EDQUOT;
        return DISK_FAULT;
    }
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        if (rc == SQLITE_CORRUPT_INDEX || area == Area::Keys) return INVALID_KEY_FILE;
        if (area == Area::Notes) return INVALID_MEMO_FILE;
        return INVALID_RECORD_DECLARATION;
    case SQLITE_CANTOPEN: {
        // SQLite retries a file it may not write read-only, so a file it
        // may not create reports a missing path: that is missing only
        // when the folder is gone.
        int err = db ? sqlite3_system_errno(db) : 0;
        if (err == ENOENT) return folder_gone() ? PATH_NOT_FOUND : ACCESS_DENIED;
        return errno_code(err);
    }
    case SQLITE_CONSTRAINT: return CREATES_DUPLICATE_KEY;
    case SQLITE_ERROR:
    case SQLITE_SCHEMA: return INVALID_RECORD_DECLARATION;
    default:  // busy, locked, read-only, no permission, out of memory
        return ACCESS_DENIED;
    }
}

int Connection::exec(const std::string& sql, Area area, bool writing) const {
    return code_of(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), area, writing);
}

int Connection::prepare(const std::string& sql, sqlite3_stmt** out) const {
    // The length includes the closing zero, which spares SQLite a copy of the text.
    return sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()) + 1, SQLITE_PREPARE_PERSISTENT, out,
                              nullptr);
}

int Connection::read_through(const std::string& sql, Area area) const {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()) + 1, &s, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // SQLite loads a long value's overflow pages only when the column is asked for, so
            // stepping alone could pass over damage there.
            for (int i = 0; i < sqlite3_column_count(s); ++i) sqlite3_column_blob(s, i);
        }
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? OK : code_of(rc, area, false);
}

int Connection::read_integer(const std::string& sql, Area area, std::int64_t& value) const {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()) + 1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) value = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    // No row is also OK, so a caller must preset value to recognise that case.
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? OK : code_of(rc, area, false);
}

void Connection::roll_back() const {
    // SQLite rolls back by itself after some errors, such as a full disk; autocommit is then on
    // again and a further ROLLBACK would only fail.
    if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace records
