/*
 * Copies the record files into dated sets under BACKUP and puts a chosen set back. A backup opens
 * the databases, moves their logs into them, copies them into a hidden folder and renames it into
 * place once its manifest is written. A restore first backs up what is there, lays the set's
 * copies beside the files and then writes a note, which commits it. From then on finish_restore()
 * can complete the work after a kill, because applying the note twice does no harm.
 */
#include "records/backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <utility>

#include "records/connection.h"
#include "records/disk_faults.h"
#include "records/error_state.h"
#include "records/layout.h"
#include "records/sqlite_file.h"

namespace records {

namespace {

namespace fs = std::filesystem;

const std::string FOLDER = "BACKUP";
// While this file exists a restore is committed but not finished.
const std::string NOTE = FOLDER + "/RESTORING";
const std::string MANIFEST = "SET.TXT";
// Names with a leading dot are refused by is_set_name(), so a set being built or removed is not
// listed.
const std::string NEW_PREFIX = ".new-";
const std::string OLD_PREFIX = ".old-";
const std::string RESTORE_SUFFIX = ".restore";
constexpr File FILES[] = {File::RRCAT, File::ROSTER, File::SCALES, File::ROADNAME};

std::string name_of(File f) { return std::string(file_def(f).name); }

// Where a file's name leads (a link is followed, never replaced): a
// restored copy is written and renamed into place there.
std::string placed(File f) { return link_target(name_of(f)); }

std::int64_t nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// What stat() tells of a file at one moment. Two equal signatures are taken to mean that the file
// has not changed; two absent files are equal too, as their numbers stay 0.
struct Signature {
    bool present = false;
    std::int64_t inode = 0, size = 0, modified = 0, changed = 0;
    friend bool operator==(const Signature&, const Signature&) = default;
};

Signature signature_of(const std::string& path) {
    struct stat st;
    Signature s;
    if (::stat(path.c_str(), &st) != 0) return s;
    s = {true, static_cast<std::int64_t>(st.st_ino), st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
    return s;
}

std::string reason_of_errno(int e) {
    if (e == ENOSPC || e == EDQUOT) return "DISK FULL";
    if (e == EACCES || e == EPERM || e == EROFS) return "ACCESS DENIED";
    return "DISK ERROR";
}

std::string reason_of(sqlite3* db, int rc) {
    // clang-format off
    switch (rc & 0xFF) {
        case SQLITE_FULL: return "DISK FULL";
        case SQLITE_CORRUPT: case SQLITE_NOTADB: return "DAMAGED FILE";
        case SQLITE_READONLY: case SQLITE_PERM: case SQLITE_AUTH: return "ACCESS DENIED";
        case SQLITE_IOERR: case SQLITE_CANTOPEN: {
            // SQLite's own code says only that the operation failed; the system's error tells a
            // full disk from a refused access.
            int e = db ? sqlite3_system_errno(db) : 0;
            return e ? reason_of_errno(e) : "DISK ERROR";
        }
        default: return "DISK ERROR";
    }
    // clang-format on
}

// ---- the files being copied ----

// The database of each record file there is: the service's own connection
// when this process holds the file, else one opened here, which holds the
// file exclusively until it closes and never checkpoints on closing.
struct Sources {
    // Null where the record file does not exist. The arrays are indexed by the File value.
    sqlite3* db[FILE_COUNT] = {};
    bool own[FILE_COUNT] = {};
    bool had_log[FILE_COUNT] = {};                      // a log lay beside the file before
    bool whole[FILE_COUNT] = {true, true, true, true};  // the file holds all its log

    Sources() = default;
    Sources(const Sources&) = delete;
    Sources& operator=(const Sources&) = delete;
    ~Sources() { close(); }
    // An empty log that only the connection opened here made goes with it.
    void close() {
        for (int i = 0; i < FILE_COUNT; ++i) {
            if (own[i] && db[i]) {
                sqlite3_close(db[i]);
                const std::string wal = name_of(static_cast<File>(i)) + "-wal";
                struct stat st;
                if (!had_log[i] && ::stat(wal.c_str(), &st) == 0 && st.st_size == 0) ::unlink(wal.c_str());
            }
            // Clearing the entry makes a second close() harmless, so restore can close early and
            // the destructor can still run. A connection of the service itself is only forgotten
            // here, not closed.
            db[i] = nullptr;
            own[i] = false;
        }
    }
};

// 0, or Backup::InUse / Failed with the reason.
Backup open_sources(Sources& s, std::string& reason) {
    for (File f : FILES) {
        const int i = static_cast<int>(f);
        auto* held = dynamic_cast<SqliteFile*>(&file(f));
        if (held && held->is_open()) {
            s.db[i] = held->handle();
            continue;
        }
        const std::string path = name_of(f);
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) {
            // A record file that does not exist is no error: its entry stays null and the set is
            // made without it.
            if (errno == ENOENT) continue;
            reason = reason_of_errno(errno);
            return Backup::Failed;
        }
        // Looked up before the connection is opened, since opening may itself create the log.
        s.had_log[i] = ::access((path + "-wal").c_str(), F_OK) == 0;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, vfs_name());
        // Stored before rc is looked at: SQLite usually hands out a handle even when opening
        // fails, and close() must release it.
        s.db[i] = db;
        s.own[i] = true;
        if (rc == SQLITE_OK) {
            // A restore renames files while these connections are open. A checkpoint on closing
            // could then write old content under a name that already belongs to the restored copy.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; SELECT count(*) FROM sqlite_schema", nullptr,
                              nullptr, nullptr);
        }
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) return Backup::InUse;
        if (rc != SQLITE_OK) {
            reason = reason_of(db, rc);
            return Backup::Failed;
        }
    }
    return Backup::Made;
}

// Moves every log into its file, so that the file alone holds what its
// signature describes. A file whose connection is reading right now keeps
// its log: its signature is then not known (whole is false).
bool checkpoint(Sources& s, std::string& reason) {
    for (int i = 0; i < FILE_COUNT; ++i) {
        struct stat log;
        const std::string wal = name_of(static_cast<File>(i)) + "-wal";
        // Nothing to move: no database, no log, or an empty log.
        if (!s.db[i] || ::stat(wal.c_str(), &log) != 0 || log.st_size == 0) continue;
        int rc = sqlite3_wal_checkpoint_v2(s.db[i], "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if ((rc & 0xFF) == SQLITE_LOCKED || (rc & 0xFF) == SQLITE_BUSY) {
            s.whole[i] = false;
        } else if (rc != SQLITE_OK) {
            reason = reason_of(s.db[i], rc);
            return false;
        }
    }
    return true;
}

// True when no database holds a record, which includes having no database at all. A query that
// fails counts as not empty, so in doubt the backup goes ahead.
bool all_empty(const Sources& s) {
    for (sqlite3* db : s.db) {
        if (!db) continue;
        sqlite3_stmt* st = nullptr;
        bool empty = false;
        if (sqlite3_prepare_v2(db, "SELECT NOT EXISTS (SELECT 1 FROM records)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            empty = sqlite3_column_int(st, 0) != 0;
        sqlite3_finalize(st);
        if (!empty) return false;
    }
    return true;
}

std::int64_t bytes_of_files() {
    std::int64_t total = 0;
    for (File f : FILES) {
        // The logs count as well, because this is measured before checkpoint() moves them into the
        // files.
        for (const std::string& path : {name_of(f), name_of(f) + "-wal"}) {
            struct stat st;
            if (::stat(path.c_str(), &st) == 0) total += st.st_size;
        }
    }
    return total;
}

// Copies the database src into a new file at path, synced; "" or the reason.
std::string copy_database(sqlite3* src, const std::string& path) {
    ::unlink(path.c_str());
    // A log left over from an earlier file of this name must not be taken for the new copy's own.
    remove_logs(path);
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             vfs_name());
    // A copy cut off is thrown away whole: it needs no journal of its own.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(dest, "PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dest, "main", src, "main");
        if (!b) {
            rc = sqlite3_extended_errcode(dest);
        } else {
            // -1 copies every page in one step, so success is SQLITE_DONE and not SQLITE_OK.
            rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            // Finishing the backup leaves its result in the destination connection; reading it
            // turns SQLITE_DONE into SQLITE_OK or into the error.
            if (rc == SQLITE_DONE) rc = sqlite3_extended_errcode(dest);
        }
    }
    // The reason is worked out before the close, as reason_of() asks the connection for the
    // system's error.
    std::string reason = rc == SQLITE_OK ? "" : reason_of(dest, rc);
    sqlite3_close(dest);
    if (!reason.empty()) {
        ::unlink(path.c_str());
        remove_logs(path);
    }
    return reason;
}

// ---- sets on disk ----

struct SetEntry {
    std::string name;
    std::int64_t made = 0;  // nanoseconds since the epoch
    // The live files as they were when the set was made, not the copies in the set.
    Signature files[FILE_COUNT];
};

// Writes one line a file in the order of FILES, which read_manifest() relies on. A file with inode
// 77 and 4096 bytes becomes its name, 77, 4096 and the modification and change times in
// nanoseconds; a file that was absent becomes its name and a dash.
std::string manifest_text(std::int64_t made, const Signature (&sigs)[FILE_COUNT]) {
    std::ostringstream out;
    out << "CARLEDGER backup set\nmade " << made << "\n";
    for (File f : FILES) {
        const Signature& s = sigs[static_cast<int>(f)];
        out << name_of(f);
        if (s.present)
            out << " " << s.inode << " " << s.size << " " << s.modified << " " << s.changed;
        else
            out << " -";
        out << "\n";
    }
    return out.str();
}

bool read_manifest(const std::string& set, SetEntry& e) {
    int fd = ::open((FOLDER + "/" + set + "/" + MANIFEST).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[1024];
    ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    if (n <= 0) return false;
    // The words after the first line, in order.
    std::string_view text(buf, static_cast<std::size_t>(n));
    const std::string_view title = "CARLEDGER backup set\n";
    // A file that does not begin with the exact title is no manifest, and its folder does not
    // count as a set.
    if (text.substr(0, title.size()) != title) return false;
    text.remove_prefix(title.size());
    // Takes the next word off the front of text, skipping blanks and line ends before it; at the
    // end of the text it returns an empty word.
    auto word = [&]() {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
        std::size_t end = 0;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
        std::string_view w = text.substr(0, end);
        text.remove_prefix(end);
        return w;
    };
    auto number = [&](std::int64_t& v) {
        std::string_view w = word();
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // The whole word must be a number: "12x" stops at the x and is refused, as is a value too
        // large for 64 bits.
        return ec == std::errc() && p == w.data() + w.size() && !w.empty();
    };
    if (word() != "made" || !number(e.made)) return false;
    for (File f : FILES) {
        Signature& s = e.files[static_cast<int>(f)];
        if (word() != file_def(f).name) return false;
        if (text.substr(0, 2) == " -") {
            word();
            continue;
        }
        s.present = true;
        if (!number(s.inode) || !number(s.size) || !number(s.modified) || !number(s.changed)) return false;
    }
    e.name = set;
    return true;
}

bool is_set_name(const std::string& n) { return !n.empty() && n[0] != '.' && n.find('/') == std::string::npos; }

// The sets that count, oldest first.
std::vector<SetEntry> list_sets() {
    std::vector<SetEntry> sets;
    std::error_code ec;
    // The error-code forms do not throw: a BACKUP folder that is missing or cannot be read simply
    // gives no sets.
    for (fs::directory_iterator it(FOLDER, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        SetEntry e;
        // The manifest decides: a folder without a readable one is not listed, and so is neither
        // offered for restoring nor dropped to make room.
        if (is_set_name(n) && it->is_directory(ec) && read_manifest(n, e)) sets.push_back(std::move(e));
    }
    std::sort(sets.begin(), sets.end(), [](const SetEntry& a, const SetEntry& b) {
        // The time in the manifest gives the order, so renaming a folder does not change its age;
        // the name only settles ties.
        return a.made != b.made ? a.made < b.made : a.name < b.name;
    });
    return sets;
}

// Removes a set's folder with what a set holds; anything else in it stays.
void remove_set_folder(const std::string& folder) {
    for (File f : FILES) {
        const std::string p = folder + "/" + name_of(f);
        ::unlink(p.c_str());
        remove_logs(p);
    }
    ::unlink((folder + "/" + MANIFEST).c_str());
    ::rmdir(folder.c_str());
}

void remove_leftovers() {
    std::error_code ec;
    // The names are collected first, so that the folder is not changed while it is being walked.
    std::vector<std::string> gone;
    for (fs::directory_iterator it(FOLDER, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (n.rfind(NEW_PREFIX, 0) == 0 || n.rfind(OLD_PREFIX, 0) == 0) gone.push_back(FOLDER + "/" + n);
    }
    for (const std::string& g : gone) remove_set_folder(g);
    // With a note present the .restore copies are still needed to finish that restore; without one
    // they are remains of a restore that never committed.
    if (::access(NOTE.c_str(), F_OK) != 0) {
        ::unlink((NOTE + ".new").c_str());
        for (File f : FILES) ::unlink((placed(f) + RESTORE_SUFFIX).c_str());
    }
}

// Drops the oldest sets (never keep) until at most `most` are left.
void drop_oldest(const std::string& keep, std::size_t most) {
    std::vector<SetEntry> sets = list_sets();
    std::size_t count = sets.size();
    for (const SetEntry& e : sets) {
        if (count <= most) break;
        // The kept set still counts towards the number. With sets A, B and C, keep A and most 2, A
        // is passed over and B goes, leaving A and C.
        if (e.name == keep) continue;
        const std::string old = FOLDER + "/" + OLD_PREFIX + e.name;
        // The rename takes the set off the list in one step. A kill during the deletion then
        // leaves a hidden folder for remove_leftovers(), not a listed set with files missing.
        if (::rename((FOLDER + "/" + e.name).c_str(), old.c_str()) != 0) continue;
        remove_set_folder(old);
        --count;
    }
    sync_folder(FOLDER);
}

std::string new_set_name() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char base[32];
    std::strftime(base, sizeof base, "%Y-%m-%d_%H%M%S", &local);
    std::string name = base;
    struct stat st;
    // A second set in the same second gets "-2", the next "-3". lstat() also sees a link that
    // leads nowhere, whose name is taken all the same.
    for (int n = 2; ::lstat((FOLDER + "/" + name).c_str(), &st) == 0; ++n)
        name = std::string(base) + "-" + std::to_string(n);
    return name;
}

bool write_synced(const std::string& path, const std::string& text, int& err) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    errno = ENOSPC;  // what a short write without an error means
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // Kept before close(), which may change errno.
    err = errno;
    ::close(fd);
    return ok;
}

// Waits until the coarse clock the system stamps files with has passed t,
// so that any later change of the file gets a later change time.
void wait_past(std::int64_t t) {
    // At most 200 rounds of about a millisecond, so a file stamped in the future does not hold the
    // program up for good.
    for (int i = 0; i < 200; ++i) {
        timespec now;
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (nanoseconds(now) > t) return;
        timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

// Makes a set of the sources, which are checkpointed.
BackupResult make_set(Sources& s, const std::string& keep) {
    BackupResult r;
    if (::mkdir(FOLDER.c_str(), 0755) != 0 && errno != EEXIST) {
        r.reason = reason_of_errno(errno);
        return r;
    }
    // Runs before this set's own hidden folder exists, as it would remove that too.
    remove_leftovers();
    const std::string name = new_set_name();
    const std::string tmp = FOLDER + "/" + NEW_PREFIX + name;
    if (::mkdir(tmp.c_str(), 0755) != 0) {
        r.reason = reason_of_errno(errno);
        return r;
    }
    Signature sigs[FILE_COUNT];
    for (File f : FILES) {
        const int i = static_cast<int>(f);
        if (!s.db[i]) continue;
        // Taken before the copy: a change made after this point gives the file a different
        // signature, so the next automatic backup does not skip it.
        sigs[i] = signature_of(name_of(f));
        if (!s.whole[i]) sigs[i].inode = -1;  // matches no file
        r.reason = copy_database(s.db[i], tmp + "/" + name_of(f));
        if (!r.reason.empty()) {
            remove_set_folder(tmp);
            return r;
        }
    }
    int err = 0;
    timespec made;
    clock_gettime(CLOCK_REALTIME, &made);
    // Written after the copies, so a manifest exists only in a folder whose copies all succeeded.
    if (!write_synced(tmp + "/" + MANIFEST, manifest_text(nanoseconds(made), sigs), err)) {
        r.reason = reason_of_errno(err);
        remove_set_folder(tmp);
        return r;
    }
    sync_folder(tmp);
    // A change in the same clock tick could leave the change time as recorded, and the file would
    // then pass for unchanged.
    for (const Signature& sig : sigs)
        if (sig.present) wait_past(sig.changed);
    // Room is made before the set counts, so that a kill at any moment
    // leaves at most KEPT_SETS sets.
    drop_oldest(keep, static_cast<std::size_t>(KEPT_SETS) - 1);
    // From this rename on the set is listed; before it, a kill leaves only a hidden folder.
    if (::rename(tmp.c_str(), (FOLDER + "/" + name).c_str()) != 0) {
        r.reason = reason_of_errno(errno);
        remove_set_folder(tmp);
        return r;
    }
    sync_folder(FOLDER);
    r.outcome = Backup::Made;
    r.set = name;
    return r;
}

bool unchanged_since_newest(const Sources& s) {
    std::vector<SetEntry> sets = list_sets();
    if (sets.empty()) return false;
    const SetEntry& newest = sets.back();
    for (File f : FILES) {
        const int i = static_cast<int>(f);
        Signature now = s.db[i] ? signature_of(name_of(f)) : Signature{};
        // A file that still has content in its log counts as changed, because its signature does
        // not describe that content. One absent both then and now counts as unchanged.
        if (!s.whole[i] || !(now == newest.files[i])) return false;
    }
    return true;
}

BackupResult make(bool automatic, const std::string& keep = {}) {
    BackupResult r;
    if (automatic) {
        const char* setting = std::getenv(BACKUPS_SETTING);
        // Only the exact value "0" turns automatic backups off; a backup asked for by hand does
        // not look at the setting.
        if (setting && std::string(setting) == "0") {
            r.outcome = Backup::Off;
            return r;
        }
    }
    Sources s;
    r.outcome = open_sources(s, r.reason);
    if (r.outcome != Backup::Made) return r;
    // Made meant only that the sources are open. From here an early return has to report a
    // failure.
    r.outcome = Backup::Failed;
    if (automatic && bytes_of_files() > AUTOMATIC_LIMIT) {
        r.outcome = Backup::TooLarge;
        return r;
    }
    // Must come before the comparison: moving a log changes the file's size or times, and the
    // newest set recorded them after such a move.
    if (!checkpoint(s, r.reason)) return r;
    if (automatic && unchanged_since_newest(s)) {
        r.outcome = Backup::Unchanged;
        return r;
    }
    if (all_empty(s)) {
        r.outcome = Backup::Empty;
        return r;
    }
    return make_set(s, keep);
}

// ---- restoring ----

struct NoteLine {
    File file;
    bool put;  // false: the set has no copy, the file goes
};

std::string note_text(const std::vector<NoteLine>& lines) {
    std::string t;
    for (const NoteLine& l : lines) t += (l.put ? "put " : "remove ") + name_of(l.file) + "\n";
    return t;
}

// Accepts a note only if each verb and name is known and there are as many lines as record files,
// so a note cut short after two lines is refused and not half applied.
bool parse_note(const std::string& text, std::vector<NoteLine>& lines) {
    std::istringstream in(text);
    std::string verb, name;
    while (in >> verb >> name) {
        bool known = false;
        for (File f : FILES) {
            if (name != name_of(f)) continue;
            if (verb != "put" && verb != "remove") return false;
            lines.push_back({f, verb == "put"});
            known = true;
        }
        if (!known) return false;
    }
    return lines.size() == static_cast<std::size_t>(FILE_COUNT);
}

// Puts each file in place; doing it again after a kill finishes it.
int apply_note(const std::vector<NoteLine>& lines) {
    for (const NoteLine& l : lines) {
        const std::string path = placed(l.file), copy = path + RESTORE_SUFFIX;
        if (l.put) {
            // The rename consumes the copy, so a missing copy means that an earlier run got past
            // this file.
            if (::access(copy.c_str(), F_OK) != 0) continue;  // in place already
            // The old file's log must never be replayed into the copy.
            remove_logs(path);
            if (::rename(copy.c_str(), path.c_str()) != 0) return errno_code(errno);
        } else {
            // On a repeated run the file may be gone already, which is the result wanted.
            if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno_code(errno);
            remove_logs(path);
        }
        sync_folder(folder_of(path));
    }
    sync_folder();
    return OK;
}

// Locks the note open at fd for this process; false when another holds it.
bool lock_note(int fd) {
    // With start and length 0 the lock covers the whole file. It does not wait, and it ends when
    // this process closes any descriptor of the note, so fd has to stay open while the files are
    // being replaced.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

void remove_copies() {
    for (File f : FILES) ::unlink((placed(f) + RESTORE_SUFFIX).c_str());
}

}  // namespace

BackupResult make_automatic_backup() { return make(true); }
BackupResult make_backup_now() { return make(false); }

std::vector<BackupSet> backup_sets() {
    std::vector<BackupSet> out;
    for (const SetEntry& e : list_sets()) {
        BackupSet b;
        b.name = e.name;
        b.made = e.made / 1000000000;
        for (File f : FILES) {
            const int i = static_cast<int>(f);
            const std::string path = FOLDER + "/" + e.name + "/" + name_of(f);
            struct stat st;
            if (::stat(path.c_str(), &st) != 0) {
                // -1 says that the set has no copy of this file; -2, set below, that there is a
                // copy whose records could not be counted.
                b.records[i] = -1;
                continue;
            }
            b.bytes += st.st_size;
            b.records[i] = -2;
            sqlite3* db = nullptr;
            // immutable=1 makes SQLite read the copy without locks and without creating files
            // beside it, so looking at a set leaves it as it is.
            const std::string uri = "file:" + path + "?immutable=1";
            if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
                const char* sql = f == File::ROSTER ? "SELECT count(*), (SELECT count(*) FROM notes) FROM records"
                                                    : "SELECT count(*) FROM records";
                sqlite3_stmt* s = nullptr;
                if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
                    b.records[i] = sqlite3_column_int64(s, 0);
                    if (f == File::ROSTER) b.notes = sqlite3_column_int64(s, 1);
                }
                sqlite3_finalize(s);
            }
            // Also after a failed open, which can still leave a handle to release.
            sqlite3_close(db);
        }
        out.push_back(b);
    }
    return out;
}

RestoreResult restore_backup_set(const std::string& name) {
    RestoreResult r;
    // An interrupted restore is completed first; otherwise its note would stay behind while the
    // copies it speaks of are replaced by this set's.
    if (int c = finish_restore()) {
        r.outcome = c == ACCESS_DENIED ? Restore::InUse : Restore::Failed;
        r.reason = "an earlier restore could not be finished";
        return r;
    }
    // The files are replaced under their names: none may be open, here either.
    for (File f : FILES) {
        auto* held = dynamic_cast<SqliteFile*>(&file(f));
        if (held && held->is_open()) {
            r.outcome = Restore::InUse;
            return r;
        }
    }
    bool found = false;
    // Only a name from the list is accepted, so a path or a folder without a manifest ends as
    // NoSuchSet.
    for (const SetEntry& e : list_sets()) found = found || e.name == name;
    if (!found) {
        r.outcome = Restore::NoSuchSet;
        return r;
    }
    // Held open until the files have been replaced, which keeps other processes from opening them
    // in between.
    Sources s;
    std::string reason;
    Backup opened = open_sources(s, reason);
    if (opened == Backup::InUse) {
        r.outcome = Restore::InUse;
        return r;
    }
    if (opened != Backup::Made || !checkpoint(s, reason)) {
        r.reason = "the record files cannot be read: " + reason;
        return r;
    }
    if (!all_empty(s)) {
        // The state about to be replaced becomes a set of its own, so the restore can be undone.
        // The chosen set is passed as the one to keep, or making room could drop it when it is the
        // oldest.
        BackupResult before = make_set(s, name);
        if (before.outcome != Backup::Made) {
            r.reason = "BACKUP NOT MADE: " + before.reason;
            return r;
        }
        r.before = before.set;
    }

    // The set's copies beside the files.
    remove_copies();
    std::vector<NoteLine> lines;
    for (File f : FILES) {
        const std::string from = FOLDER + "/" + name + "/" + name_of(f);
        if (::access(from.c_str(), F_OK) != 0) {
            lines.push_back({f, false});
            continue;
        }
        lines.push_back({f, true});
        sqlite3* src = nullptr;
        const std::string uri = "file:" + from + "?immutable=1";
        int rc = sqlite3_open_v2(uri.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs_name());
        // The copy lies in the folder of the file it will replace, so that apply_note() can put it
        // in place with a plain rename.
        reason = rc == SQLITE_OK ? copy_database(src, placed(f) + RESTORE_SUFFIX) : reason_of(src, rc);
        sqlite3_close(src);
        if (!reason.empty()) {
            remove_copies();
            r.reason = reason;
            return r;
        }
    }
    sync_folder();

    // The commit point: the note, locked until the files are in place.
    const std::string tmp = NOTE + ".new";
    int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string text = note_text(lines);
    // The order matters: locked first, so nobody else can start on the note; written and synced
    // next, so it is whole; renamed last. The lock belongs to the file and not to its name, so it
    // outlives the rename. Up to here a failure costs only the copies.
    if (fd < 0 || !lock_note(fd) || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::fsync(fd) != 0 || ::rename(tmp.c_str(), NOTE.c_str()) != 0) {
        r.reason = reason_of_errno(errno);
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        remove_copies();
        return r;
    }
    sync_folder(FOLDER);
    int c = apply_note(lines);
    // The old files' connections close without touching the names now taken.
    s.close();
    // The note is left in place on purpose: it tells finish_restore() which files remain.
    if (c != OK) {
        ::close(fd);
        r.reason = "the files could not all be put back (" + error_text_of(c) + "); the next start finishes it";
        return r;
    }
    ::unlink(NOTE.c_str());
    sync_folder(FOLDER);
    ::close(fd);
    r.outcome = Restore::Done;
    return r;
}

int finish_restore() {
    int fd = ::open(NOTE.c_str(), O_RDWR | O_CLOEXEC);
    // No note, or no BACKUP folder at all, means that there is nothing to finish.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? OK : errno_code(errno);
    // Another process holds the note, so its restore is still going on and must not be joined.
    if (!lock_note(fd)) {
        ::close(fd);
        return ACCESS_DENIED;
    }
    std::string text;
    char buf[512];
    ssize_t n;
    while (text.size() < 4096 && (n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    std::vector<NoteLine> lines;
    // A note that cannot be understood changes no record file and is not removed.
    int c = parse_note(text, lines) ? apply_note(lines) : ACCESS_DENIED;
    // Removed only once every file is in place; after a failure the next call starts over and
    // passes what is done.
    if (c == OK) {
        ::unlink(NOTE.c_str());
        sync_folder(FOLDER);
    }
    ::close(fd);
    return c;
}

}  // namespace records
