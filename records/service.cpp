/*
 * Holds the record files in one static array, built on first use and indexed by the File value, so
 * its entries must stand in the enum's order.
 */
#include "records/record_file.h"
#include "records/sqlite_file.h"

namespace records {

namespace {

SqliteFile* files() {
    static SqliteFile all[FILE_COUNT] = {
        SqliteFile(file_def(File::RRCAT)),
        SqliteFile(file_def(File::ROSTER)),
        SqliteFile(file_def(File::SCALES)),
        SqliteFile(file_def(File::ROADNAME)),
    };
    return all;
}

}  // namespace

RecordFile& file(File f) { return files()[static_cast<int>(f)]; }

void close_all() {
    for (int i = 0; i < FILE_COUNT; ++i) files()[i].close();
}

}  // namespace records
