/*
 * Turns each job into SQL scripts run through Connection::exec(), whose result code decides
 * whether the next step happens. Keys can be remade inside the open file, or write_new_file()
 * makes a fresh file that copy_records() then fills. Work on an open file is one transaction,
 * rolled back at the first failure. A new file counts as finished once no log lies beside it,
 * because a rename moves the database alone.
 */
#include "records/file_build.h"

#include <sys/stat.h>

#include <cerrno>

#include "records/disk_faults.h"
#include "records/error_state.h"
#include "records/file_checks.h"
#include "records/progress.h"
#include "records/sql_text.h"

namespace records {

int write_new_file(const FileDef& d, const std::string& path) {
    Connection c;
    int rc = sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             vfs_name());
    if (rc != SQLITE_OK) {
        int err = c.db ? sqlite3_system_errno(c.db) : 0;
        sqlite3_close(c.db);
        if ((rc & 0xFF) == SQLITE_CANTOPEN) {
            if (err == ENOENT) return folder_gone() ? PATH_NOT_FOUND : ACCESS_DENIED;
            return errno_code(err);
        }
        return ACCESS_DENIED;
    }
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);

    std::string sql = "PRAGMA locking_mode = EXCLUSIVE; PRAGMA application_id = " + std::to_string(APPLICATION_ID) +
                      "; PRAGMA user_version = " + std::to_string(LAYOUT_VERSION) +
                      "; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; BEGIN IMMEDIATE;" + new_file_script(d) +
                      "COMMIT;";
    int code = c.exec(sql, Area::Records, true);
    if (sqlite3_close(c.db) != SQLITE_OK && code == OK) code = ACCESS_DENIED;
    c.db = nullptr;
    struct stat st;
    // Closing the last connection moves the log into the database and removes it. A log still
    // there means that the file alone may lack committed pages.
    if (code == OK && ::stat((path + "-wal").c_str(), &st) == 0) code = ACCESS_DENIED;
    return code;
}

double rebuild_steps(const FileDef& d) { return making_keys_steps(d) + indexing_steps(d); }

int rebuild_in_place(const Connection& c, const FileDef& d) {
    std::string sql = "BEGIN IMMEDIATE;";
    // With the indexes and triggers gone, the UPDATE below works on the table alone, and each
    // index is then built in one go.
    for (const KeyDef& k : d.keys) sql += "DROP INDEX IF EXISTS " + std::string(k.name) + ";";
    sql += "DROP INDEX IF EXISTS " + std::string(PENDING_INDEX) + ";";
    sql += "DROP TRIGGER IF EXISTS records_added; DROP TRIGGER IF EXISTS records_changed;";
    int code = c.exec(sql, Area::Keys, true);
    // The passes over the records, one statement each, so that progress shows.
    const auto pass = [&](double steps_per_row, const std::string& statement) {
        if (code != OK) return;
        progress_pass(steps_per_row);
        code = c.exec(statement, Area::Keys, true);
    };
    pass(making_keys_steps(d), "UPDATE records SET " + keys_from_fields_sql(d) + " WHERE " + keys_differ_sql(d));
    for (const KeyDef& k : d.keys) pass(STEPS_INDEXING, index_sql(k));
    pass(STEPS_PENDING, pending_index_sql(d));
    if (code == OK)
        code = c.exec(added_trigger_sql(d) + ";" + changed_trigger_sql(d) + "; DROP TABLE IF EXISTS state;" +
                          STATE_TABLE_SQL + "; INSERT INTO state VALUES ('check keys', 0);",
                      Area::Keys, true);
    // Needs the new indexes, and runs before COMMIT so that a duplicate undoes the whole rebuild.
    if (code == OK) code = find_duplicates(c, d);
    if (code == OK) code = c.exec("COMMIT", Area::Records, true);
    if (code != OK) c.roll_back();
    return code;
}

int copy_records(const Connection& c, const FileDef& d, const std::string& path) {
    // The WHERE keeps SQLite from copying the old file's indexes page by page.
    progress_pass(COST_COPYING, STEPS_COPYING);
    std::string sql = "ATTACH DATABASE " + quoted(path) +
                      " AS fresh; BEGIN IMMEDIATE; "
                      "INSERT INTO fresh.records SELECT * FROM main.records WHERE position IS NOT NULL;";
    if (d.notes) sql += "INSERT INTO fresh.notes SELECT * FROM main.notes WHERE position IS NOT NULL;";
    sql += "COMMIT;";
    int code = c.exec(sql, Area::Records, true);
    if (code != OK) c.roll_back();
    // SQLite refuses to detach inside a transaction, so a failed copy is rolled back first.
    // Detaching closes the new file, which should remove its log.
    sqlite3_exec(c.db, "DETACH DATABASE fresh", nullptr, nullptr, nullptr);
    struct stat st;
    if (code == OK && ::stat((path + "-wal").c_str(), &st) == 0) code = ACCESS_DENIED;
    return code;
}

}  // namespace records
