// The prepared statements of one open record file, made on first use and
// kept until finalize_all() (before the connection closes or a rebuild
// changes the schema). A statement that cannot be prepared answers null;
// the connection's error code then says why.
#pragma once

#include <sqlite3.h>

#include <array>
#include <vector>

#include "records/connection.h"
#include "records/sql_text.h"

namespace records {

class Statements {
public:
    Statements(const FileDef& def, const Connection& conn);
    ~Statements();
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;

    sqlite3_stmt* key_read(int key, KeyRead read);
    sqlite3_stmt* file(FileStatement which);
    void finalize_all();

private:
    static constexpr int KEY_READS = 8;
    const FileDef& def_;
    const Connection& conn_;
    std::vector<std::array<sqlite3_stmt*, KEY_READS>> key_reads_;
    std::array<sqlite3_stmt*, FILE_STATEMENTS> file_{};
};

}  // namespace records
