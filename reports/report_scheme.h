// The report procedure scheme: every printed roster and record print-out of
// ROSTER.DAT runs it.
//
// run_report() prints one report as one print job:
//  1. notes the current record position of ROSTER.DAT and clears the record
//     buffer to low values (start_value, when given, then puts the start
//     value back);
//  2. sends one carriage return through the tiny report;
//  3. positions at the start of the key (at the buffer's key value when a
//     start value is given) and reads the first record of the run;
//  4. takes today's date into the report date and opens the report;
//  5. prints the group heading and remembers the group value;
//  6. for each record of the run: notes its position, prints the detail,
//     calls after_detail, reads the next record, takes today's date again
//     and, when the group value changed, ends the group and prints the next
//     group heading;
//  7. ends the group and prints the final structure;
//  8. (ending a group) reads the last printed record again by its position,
//     prints the group separator, steps back one record and reads the next,
//     so that the buffer again holds the record that follows in key order;
//  9. closes the report (the last page gets its footer), reads the noted
//     record again and submits the job.
//
// A run ends at the end of the file, or at the first record for which
// in_run (when given) says false; at_run_end is then called with that record
// in the buffer. Without a group value there are no group headings,
// separators or re-reads. Group values compare byte for byte over the whole
// field.
//
// After every structure printed in steps 5 to 8 every key waiting is read
// and dropped; when one of them is Ctrl+Esc the report is closed at once
// (the page still finished), the noted record is read again, the job is
// submitted and run_report returns; nothing more is printed.
//
// A selected run (selection given) is the records whose selection field has,
// in key order, the value the buffer's field holds when the report starts:
// that value is taken before the buffer is cleared and put back into it,
// the file is positioned on the key at that value (before the first record
// of the selection) and the run ends at the first record whose field
// differs in the key's order (letters a-z without regard to case); the
// value is then put back into the buffer. A selected run is one group: its
// group heading (when given) prints once at the start and its separator
// once at the end.
//
// A tally (when given) is set to 0 at the start of every run; after each
// detail, once the keyboard has been checked, pieces goes up by 1 and value
// by the units of tally_value (when given). Structures print the tally
// through number pieces bound to its members.
//
// Printer faults are handled when the job is submitted (print_job.h);
// run_report does not look at them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "records/files.h"
#include "reports/print_structure.h"

namespace reports {

// The bytes of a record buffer field whose change starts a new group.
struct GroupValue {
    const char* data = nullptr;
    std::size_t size = 0;
};
template <std::size_t N>
GroupValue group_by(const records::Text<N>& field) {
    return {field.data(), N};
}
template <int I, int P>
GroupValue group_by(const records::Decimal<I, P>& field) {
    return {reinterpret_cast<const char*>(&field.units), sizeof field.units};
}

// The field of a selected run.
struct Selection {
    char* data = nullptr;
    std::size_t size = 0;
};
template <std::size_t N>
Selection select_by(records::Text<N>& field) {
    return {field.data(), N};
}

// The counts of a report with totals, exact in 64 bits: pieces printed and
// the sum of a value field in its smallest units.
struct Tally {
    std::int64_t pieces = 0;
    std::int64_t value = 0;
};

struct ReportScheme {
    records::Key key;
    int page_length = 0;
    const PrintStructure* page_heading = nullptr;
    const PrintStructure* page_footer = nullptr;
    GroupValue group{};
    const PrintStructure* group_heading = nullptr;
    const PrintStructure* detail = nullptr;
    const PrintStructure* group_separator = nullptr;
    const PrintStructure* final_structure = nullptr;
    std::function<void()> start_value{};
    std::function<bool()> in_run{};
    std::function<void()> at_run_end{};
    std::function<void()> after_detail{};
    Selection selection{};
    Tally* tally = nullptr;
    const std::int64_t* tally_value = nullptr;
};

void run_report(const ReportScheme& scheme);

}  // namespace reports
