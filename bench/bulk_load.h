// Record files of many records for the benchmarks, made fast: the rows go
// in with plain SQLite in one transaction, keys left empty, and the record
// service then builds the keys, so the file is exactly what the program
// would have written. fill(i) sets the file's record buffer for record i
// (1..n); the record's position is i. Files are made once and kept in a
// cache folder; make_cached() copies the cached file into the current folder.
#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "records/cp437.h"
#include "records/layout.h"
#include "records/record_file.h"

namespace bench {

// Makes the file `def.name` of n records in the current folder.
inline bool bulk_load(records::File file, int n, const std::function<void(int)>& fill) {
    const records::FileDef& def = records::file_def(file);
    records::file(file).create();
    records::close_all();
    sqlite3* db = nullptr;
    if (sqlite3_open(std::string(def.name).c_str(), &db) != SQLITE_OK) return false;
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr);
    std::string cols = "position", params = "?1";
    int p = 2;
    for (const records::FieldDef& f : def.fields) {
        cols += ", " + std::string(f.name);
        params += ", ?" + std::to_string(p++);
    }
    for (const records::KeyDef& k : def.keys) {
        cols += ", key_" + std::string(k.name);
        params += ", x''";
    }
    sqlite3_stmt* ins = nullptr;
    sqlite3_stmt* notes = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO records (" + cols + ", position_copy) VALUES (" + params + ", ?1)").c_str(),
                       -1, &ins, nullptr);
    if (def.notes) sqlite3_prepare_v2(db, "INSERT INTO notes VALUES (?1, ?2)", -1, &notes, nullptr);
    auto text_of = [](const records::FieldDef& f, void* buffer) {
        std::string t;
        records::cp437_to_utf8(f.text(buffer), static_cast<std::size_t>(f.width), t);
        t.erase(t.find_last_not_of(' ') + 1);
        return t;
    };
    for (int i = 1; i <= n; ++i) {
        records::file(file).clear();
        fill(i);
        sqlite3_bind_int(ins, 1, i);
        p = 2;
        for (const records::FieldDef& f : def.fields) {
            if (f.kind == records::FieldKind::Decimal) {
                sqlite3_bind_int64(ins, p++, *f.units(def.buffer));
            } else {
                sqlite3_bind_text(ins, p++, text_of(f, def.buffer).c_str(), -1, SQLITE_TRANSIENT);
            }
        }
        sqlite3_step(ins);
        sqlite3_reset(ins);
        if (notes) {
            std::string t = text_of(*def.notes, def.buffer);
            if (!t.empty()) {
                sqlite3_bind_int(notes, 1, i);
                sqlite3_bind_text(notes, 2, t.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(notes);
                sqlite3_reset(notes);
            }
        }
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(notes);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    records::file(file).build_keys();
    const bool ok = records::error_code() == 0;
    if (!ok) std::fprintf(stderr, "build keys: %s\n", records::error_text().c_str());
    records::close_all();
    return ok;
}

// Copies the cached file `cache_dir/cache_name` into the current folder under
// the file's own name, making it first when it is not cached yet.
inline bool make_cached(records::File file, int n, const std::function<void(int)>& fill,
                        const std::filesystem::path& cache_dir, const std::string& cache_name) {
    namespace fs = std::filesystem;
    const std::string name(records::file_def(file).name);
    const fs::path cached = cache_dir / cache_name;
    if (!fs::exists(cached)) {
        std::fprintf(stderr, "making %d records of %s (kept in %s)\n", n, name.c_str(), cached.c_str());
        const fs::path here = fs::current_path();
        const fs::path making = cache_dir / ("making-" + cache_name);
        fs::remove_all(making);
        fs::create_directories(making);
        fs::current_path(making);
        const bool ok = bulk_load(file, n, fill);
        if (ok) fs::rename(name, cached);
        fs::current_path(here);
        fs::remove_all(making);
        if (!ok) return false;
    }
    fs::copy_file(cached, name, fs::copy_options::overwrite_existing);
    return true;
}

// A working copy of the cached file `cache_dir/cache_name` (made first, in a
// child process so that the memory loading takes is not counted against
// what is measured after) in a folder of this process's own under
// cache_dir, since other runs may share the cache; the folder becomes the
// current one and the file is opened.
inline void open_working_copy(records::File file, int n, const std::function<void(int)>& fill,
                              const std::filesystem::path& cache_dir, const std::string& cache_name) {
    namespace fs = std::filesystem;
    fs::create_directories(cache_dir);
    if (!fs::exists(cache_dir / cache_name)) {
        const pid_t child = fork();
        if (child == 0) {
            const fs::path scratch = cache_dir / ("scratch-" + std::to_string(getpid()));
            fs::create_directories(scratch);
            fs::current_path(scratch);
            const bool ok = make_cached(file, n, fill, cache_dir, cache_name);
            fs::current_path(cache_dir);
            fs::remove_all(scratch);
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    const fs::path work = cache_dir / ("work-" + std::to_string(n) + "-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::current_path(work);
    if (!make_cached(file, n, fill, cache_dir, cache_name))
        std::fprintf(stderr, "could not make %s\n", (cache_dir / cache_name).c_str());
    records::file(file).open();
    if (records::error_code() != 0) std::fprintf(stderr, "open: %s\n", records::error_text().c_str());
}

// Closes the files and removes the working folder open_working_copy made.
inline void close_working_copy(const std::filesystem::path& cache_dir) {
    namespace fs = std::filesystem;
    records::close_all();
    const fs::path work = fs::current_path();
    fs::current_path(cache_dir);
    if (work.parent_path() == cache_dir) fs::remove_all(work);
}

}  // namespace bench
