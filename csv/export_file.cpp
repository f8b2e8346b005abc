/*
 * Writes a header row and then one row for each record that a walk through the file brings into
 * the file's shared buffer, where the columns' field definitions find the values. Failures to
 * open, read or write become a message and status 1.
 */
#include "csv/export_file.h"

#include <cerrno>
#include <cstring>

#include "csv/columns.h"
#include "csv/csv_writer.h"
#include "csv/failure_cause.h"
#include "csv/progress.h"
#include "csv/record_files.h"
#include "csv/values.h"
#include "records/error_state.h"
#include "records/record_count.h"
#include "records/record_file.h"
#include "records/record_walk.h"

namespace csv {

int export_file(records::File f, std::ostream& out, std::ostream& err, std::ostream* progress) {
    records::RecordFile& file = records::file(f);
    const records::FileDef& def = records::file_def(f);
    std::string message;
    switch (open_record_file(f, message)) {
    case Opened::Open: break;
    case Opened::Missing: err << "carledger-csv: Cannot Open " << file.name() << " - Error: FILE NOT FOUND\n"; return 1;
    case Opened::Refused: err << "carledger-csv: " << message << "\n"; return 1;
    }
    const std::vector<Column>& cols = columns_of(f);
    CsvWriter csv(out);
    for (const Column& c : cols) csv.field(c.name);
    csv.end_row();

    std::string value;
    // The records are counted just for the progress line, so without a terminal that work is
    // spared.
    Progress shown_progress(progress, "exporting " + file.name(), progress ? records::record_count(f) : 0);
    std::int64_t done = 0;
    const int failed = records::walk_records(file, records::Key{f, 0}, [&] {
        for (const Column& c : cols) {
            value.clear();
            const records::FieldDef& fd = *c.field;
            if (c.notes)
                export_notes(fd.text(def.buffer), value);
            else if (fd.kind == records::FieldKind::Text)
                export_text(fd.text(def.buffer), fd.width, value);
            else
                export_number(*fd.units(def.buffer), fd.places, value);
            csv.field(value);
        }
        csv.end_row();
        shown_progress.step(++done);
        return true;
    });
    // Rows read before the failure are still written out, so the output may hold part of the file;
    // status 1 is what tells the caller.
    if (failed != records::OK) {
        shown_progress.end();
        csv.flush();
        err << "carledger-csv: " << failure_cause() << " reading " << file.name() << "\n";
        file.close();
        return 1;
    }
    shown_progress.end();
    csv.flush();
    file.close();
    out.flush();
    // failed() asks the stream itself, so a failure that first shows in out.flush() counts too;
    // error() is then still 0 and the message names no cause.
    if (csv.failed()) {
        err << "carledger-csv: the CSV could not be written"
            << (csv.error() == ENOSPC ? ": the disk is full"
                : csv.error()         ? std::string(": ") + std::strerror(csv.error())
                                      : "")
            << "\n";
        return 1;
    }
    return 0;
}

}  // namespace csv
