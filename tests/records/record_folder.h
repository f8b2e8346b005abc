// The record service's tests, each in a fresh temporary current folder
// (harness/temp_folder_test.h) with no disk-fault hook and no disk fault
// armed on both sides of it, and helpers that make record files and
// reach into closed ones with plain SQLite, as a user's tool would.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/fault_injection.h"
#include "records/record_file.h"
#include "tests/harness/temp_folder_test.h"

namespace records::test {

class RecordFolder : public harness::TempFolderTest {
protected:
    void SetUp() override {
        no_disk_faults();
        harness::TempFolderTest::SetUp();
    }
    void TearDown() override {
        harness::TempFolderTest::TearDown();
        no_disk_faults();
    }

    // Creates (and so opens) a file, failing the test on an error.
    static void create(RecordFile& f) {
        f.create();
        ASSERT_EQ(error_code(), 0) << f.name() << ": " << error_text();
    }

    // Runs SQL on a closed record file with plain SQLite, as a user's tool would.
    static void sql(const std::string& path, const std::string& statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }
    // Runs SQL on a closed file the way no tool does by accident: with
    // triggers off, so that the file's own rules do not mend what it does.
    static void sql_without_triggers(const std::string& path, const std::string& statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        char* err = nullptr;
        int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }
    // Overwrites the first page of a table or index of a closed file with
    // bytes no page has.
    static void overwrite_root_page(const std::string& path, const std::string& object) {
        int page = std::stoi(query(path, "PRAGMA page_size")[0]);
        int root = std::stoi(query(path, "SELECT rootpage FROM sqlite_schema WHERE name = '" + object + "'")[0]);
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(root - 1) * page);
        std::string junk(static_cast<std::size_t>(page), '\xA5');
        f.write(junk.data(), page);
    }
    // The log another tool leaves while it changes a copy of a closed file:
    // the copy opened with plain SQLite, the statements run, its log taken
    // while the copy is still open.
    static std::string log_of_a_copy(const std::string& file, const std::string& statements) {
        std::filesystem::copy_file(file, "copy.db");
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open("copy.db", &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, ("PRAGMA journal_mode = wal; PRAGMA wal_autocheckpoint = 0; " + statements).c_str(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        std::string log = bytes_of("copy.db-wal");
        sqlite3_close(db);
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(std::string("copy.db") + suffix);
        EXPECT_GT(log.size(), 32u);
        return log;
    }
    // The first column of every row of a query on a closed file, as text.
    static std::vector<std::string> query(const std::string& path, const std::string& select) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, select.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(s, 0);
                out.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
        } else {
            out.emplace_back(std::string("error: ") + sqlite3_errmsg(db));
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }

private:
    static void no_disk_faults() {
        set_disk_fault_hook(nullptr);
        testing::disarm_disk_fault();
    }
};

}  // namespace records::test
