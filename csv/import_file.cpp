/*
 * Imports a CSV file into one record file and writes only when no problem was found. run() opens
 * the record files, loads what the rows are compared with, and streams the CSV through a parser
 * that hands the first row to header() and the later ones to row(). Checked rows gather in store_,
 * where a row's index also finds its entries in lines_, fates_ and positions_. Numbering, matching
 * and the copy guard follow, then write() or report(). The files' record buffers are shared
 * working space that lookups and reads overwrite.
 */
#include "csv/import_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "csv/columns.h"
#include "csv/csv_reader.h"
#include "csv/failure_cause.h"
#include "csv/field_set.h"
#include "csv/input_file.h"
#include "csv/progress.h"
#include "csv/record_files.h"
#include "csv/record_store.h"
#include "csv/restore.h"
#include "csv/roster_walk.h"
#include "csv/shown.h"
#include "csv/values.h"
#include "records/batch.h"
#include "records/error_state.h"
#include "records/key_value.h"
#include "records/record_file.h"
#include "records/record_walk.h"
#include "values/ascii.h"

namespace csv {

namespace {

using records::File;

// Files are opened and told of in this order; for writing, write() moves the file imported into
// behind its lookup files.
constexpr File FILE_ORDER[] = {File::RRCAT, File::ROSTER, File::SCALES, File::ROADNAME};
constexpr std::int64_t HIGHEST_RECORD_NUMBER = 99999;

// One reason to refuse the import. A single entry in problems_ is enough to send run() to report()
// instead of write().
struct Problem {
    int line;
    int column;               // 0: the whole row
    std::string column_name;  // as shown
    std::string reason;
};

std::size_t record_size(File f) {
    switch (f) {
    case File::RRCAT: return sizeof(records::CatRecord);
    case File::SCALES: return sizeof(records::ScaRecord);
    case File::ROADNAME: return sizeof(records::RoaRecord);
    case File::ROSTER: break;
    }
    return sizeof(records::RosRecord);
}

// A name the layout lacks raises no error: the caller gets the file's first field, so the names
// passed here must match the layout exactly.
const records::FieldDef& field_named(File f, std::string_view name) {
    const records::FileDef& d = records::file_def(f);
    for (const records::FieldDef& fd : d.fields)
        if (fd.name == name) return fd;
    return d.fields.front();
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (values::to_upper(a[i]) != values::to_upper(b[i])) return false;
    }
    return true;
}

// Only spaces are cut, so a cell holding a tab or a line break still counts as filled. The result
// points into s and must not outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A value to be added to a lookup file by --add-lookups.
struct NewLookup {
    std::string value;  // code page 437, the lookup field's width
    std::string name;   // ROADNAME.DAT: the railroad's name; blank: its marks
};

// What the import does with a row.
enum class Fate : unsigned char { Add, Change, Unchanged };

// One object serves one run(): the rows, problems and file states it gathers are not reset for
// another.
class Importer {
public:
    Importer(File f, const ImportOptions& options, std::ostream& out, std::ostream& err)
        : file_(f),
          def_(records::file_def(f)),
          cols_(columns_of(f)),
          opt_(options),
          size_(record_size(f)),
          out_(out),
          err_(err),
          store_(size_) {
        records::file(f).clear();
        // An image of the cleared record. row() starts from it each time, so fields without a CSV
        // column hold what clear() leaves in them.
        blank_.assign(static_cast<const char*>(def_.buffer), size_);
        row_ = row_room_.get();
    }

    int run(const std::string& path);

private:
    // FIELD fills a column of cols_. UNNAMED has an empty header, and its cells must be blank.
    // ROAD_NAME is the ROADNAMES column of a roster import with --add-lookups, which fills no
    // roster field. The last two have a null col.
    enum Kind { FIELD, UNNAMED, ROAD_NAME };
    struct Mapped {
        Kind kind;
        const Column* col;
    };
    struct Given {
        // The index into store_, not the line, which stands beside it for messages.
        std::size_t row;
        int line;
        std::int64_t number;
    };

    bool open_files();
    bool load_lookups();
    bool load_stored();
    bool read_rows(InputFile& in, const std::string& path);
    void header(const CsvRow& row);
    void row(const CsvRow& row);
    void check_lookup(const CsvRow& row, int column, const Column& col, const std::string& road_name);
    void number_records();
    void match_stored_roster();
    void match_stored_lookups();
    void check_added_rows();
    void check_copies();
    void settle(std::size_t r, void* stored, std::int64_t position);
    void start_walk();
    int write();
    void tell();
    int report(const std::string& path);
    // column counts the CSV's columns from 1, and 0 stands for the whole row. The header name is
    // looked up here, so header_names_ has to be filled before a problem with a column is noted.
    void problem(int line, int column, std::string reason) {
        std::string name = column > 0 && static_cast<std::size_t>(column) <= header_names_.size()
                               ? shown(header_names_[static_cast<std::size_t>(column - 1)])
                               : std::string();
        problems_.push_back({line, column, std::move(name), std::move(reason)});
    }
    std::string lookup_key(const Lookup& l, const char* value, int width);
    int fail_writes(const std::vector<File>& begun, const std::string& message);
    // c must be an element of cols_ itself and not a copy, because its index is worked out from
    // its address. The answer holds once header() has filled seen_.
    bool has_column(const Column& c) const { return seen_[static_cast<std::size_t>(&c - cols_.data())]; }

    // The order of these members matters: store_, met_values_ and the field sets below are built
    // from def_, cols_ and size_, which therefore have to be declared ahead of them.
    File file_;
    const records::FileDef& def_;
    const std::vector<Column>& cols_;
    ImportOptions opt_;
    std::size_t size_;
    std::ostream& out_;
    std::ostream& err_;

    Opened opened_[records::FILE_COUNT] = {Opened::Missing, Opened::Missing, Opened::Missing, Opened::Missing};
    bool needed_[records::FILE_COUNT] = {};
    // The encoded keys of the values each lookup file holds.
    std::unordered_set<std::string> known_[records::FILE_COUNT];
    std::vector<NewLookup> new_lookups_[records::FILE_COUNT];
    std::vector<std::unordered_set<std::string>> met_values_ =
        std::vector<std::unordered_set<std::string>>(cols_.size());  // a lookup column's values found
    std::string lookup_value_;
    // The encoded keys of the values waiting to be added, so that a new scale used by twenty rows
    // is added once.
    std::unordered_map<std::string, std::size_t> new_index_[records::FILE_COUNT];

    bool have_header_ = false;
    // Set by header(). The rows after a bad header are still parsed for syntax but no longer
    // checked.
    bool header_bad_ = false;
    std::vector<std::string> header_names_;
    // One entry for each CSV column, in the order of the header row; row() requires the same
    // number of fields.
    std::vector<Mapped> mapping_;
    std::vector<bool> seen_;  // a column of cols_ the header names
    int number_column_ = 0;   // the CSV column of the record number; 0 none

    std::string blank_;  // a cleared record
    // The record a row is checked into: not the file's buffer, which the
    // walk through the stored roster reads into meanwhile.
    std::unique_ptr<std::max_align_t[]> row_room_ =
        std::make_unique<std::max_align_t[]>(sizeof(records::RosRecord) / sizeof(std::max_align_t) + 1);
    void* row_ = nullptr;
    RecordStore store_;  // the checked records, size_ bytes each
    std::vector<int> lines_;
    std::vector<Fate> fates_;
    std::vector<std::int64_t> positions_;  // of the record a changed row changes
    // Roster rows still to be numbered, as indexes into store_ in the order of the CSV.
    std::vector<std::size_t> unnumbered_;
    std::vector<Given> given_;
    // The highest record number stored; 0 when the roster is missing or empty.
    std::int64_t highest_ = 0;
    std::int64_t rows_total_ = 0;  // for the progress line
    // The stored records an import compares rows with: the roster's by
    // their fields (the copy guard), a lookup file's by key (--update).
    std::unordered_map<std::uint64_t, std::int64_t> stored_hashes_;
    // The whole record is kept beside its position, so that settle() can fill in missing columns
    // and compare without reading the file again.
    struct StoredLookup {
        std::int64_t position;
        std::string record;
    };
    std::unordered_map<std::string, std::vector<StoredLookup>> stored_lookups_;
    std::vector<bool> refused_number_;  // a row whose record number is in use
    // Records compared whole, and but for their number (the copy guard).
    const FieldSet all_fields_{def_, [](const records::FieldDef&) { return true; }};
    const FieldSet copy_fields_{def_, [](const records::FieldDef& f) { return f.name != "RECORDNUMBER"; }};
    // An update of the roster walks through the stored roster while the
    // rows are read, hashing the fields the CSV has columns for.
    FieldSet given_fields_;
    RosterWalk walk_;
    // True when the walk is waited for and its hashes are used; false when the records the rows
    // name are read one by one.
    bool walked_ = false;
    std::vector<Problem> problems_;
    bool read_failed_ = false;  // a record file could not be read (told)
};

// Builds the key the lookup file itself would have for this value: the value goes into that file's
// cleared buffer and its main key is encoded from there. Whatever that buffer held before is lost.
std::string Importer::lookup_key(const Lookup& l, const char* value, int width) {
    const records::FileDef& d = records::file_def(l.file);
    records::file(l.file).clear();
    const records::FieldDef& fd = field_named(l.file, l.field);
    char* into = fd.text(d.buffer);
    // The two fields may differ in width, so a longer value is cut and a shorter one is filled
    // with blanks: 4 characters for a field of 6 get 2 blanks.
    for (int i = 0; i < fd.width; ++i) into[i] = i < width ? value[i] : ' ';
    std::string key;
    records::encode_key(d, d.keys[0], d.buffer, key);
    return key;
}

// Opens the file imported into and the lookup files its columns name, and stops at the first one
// refused. A missing file is no failure here; write() creates it once there is something to put in
// it.
bool Importer::open_files() {
    needed_[static_cast<int>(file_)] = true;
    for (const Column& c : cols_)
        if (c.lookup) needed_[static_cast<int>(c.lookup->file)] = true;
    for (File f : FILE_ORDER) {
        int i = static_cast<int>(f);
        if (!needed_[i]) continue;
        std::string message;
        opened_[i] = open_record_file(f, message);
        if (opened_[i] == Opened::Refused) {
            err_ << "carledger-csv: " << message << "\n";
            return false;
        }
    }
    return true;
}

bool Importer::load_lookups() {
    for (const Column& c : cols_) {
        if (!c.lookup) continue;
        int i = static_cast<int>(c.lookup->file);
        // Columns may share a lookup file, and one that is already loaded is not read again. A
        // missing file leaves its set empty, so that its values all count as new.
        if (opened_[i] != Opened::Open || !known_[i].empty()) continue;
        records::RecordFile& lf = records::file(c.lookup->file);
        const records::FileDef& d = records::file_def(c.lookup->file);
        std::string key;
        if (records::walk_records(lf, records::Key{c.lookup->file, 0}, [&] {
                records::encode_key(d, d.keys[0], d.buffer, key);
                known_[i].insert(key);
                return true;
            }) != records::OK) {
            err_ << "carledger-csv: " << failure_cause() << " reading " << lf.name() << "\n";
            return false;
        }
    }
    if (file_ == File::ROSTER && opened_[static_cast<int>(File::ROSTER)] == Opened::Open) {
        // Going backwards from the end of the record-number order gives the record with the
        // highest number. An empty roster answers RECORD_NOT_AVAILABLE, which is no failure and
        // leaves highest_ at 0.
        records::ROSTER().set(records::ROS_AUTONUMBER);
        records::ROSTER().previous();
        if (records::error_code() == records::OK)
            highest_ = records::ROS.RECORDNUMBER.units;
        else if (records::error_code() != records::RECORD_NOT_AVAILABLE) {
            err_ << "carledger-csv: " << failure_cause() << " reading ROSTER.DAT\n";
            return false;
        }
    }
    return true;
}

// What the rows are compared with, read before them: for the copy guard
// every roster record's fields; for an update of a lookup file its records
// by key. (An update of the roster reads the records its rows name once the
// rows are read.)
bool Importer::load_stored() {
    if (opened_[static_cast<int>(file_)] != Opened::Open) return true;
    // Without the hashes check_copies() has nothing to do, so this condition is what switches the
    // copy guard on and off.
    const bool copies = file_ == File::ROSTER && !opt_.update && !opt_.allow_copies && highest_ > 0;
    const bool lookups = file_ != File::ROSTER && opt_.update;
    if (!copies && !lookups) return true;
    records::RecordFile& rf = records::file(file_);
    std::string key;
    if (records::walk_records(rf, records::Key{file_, 0}, [&] {
            if (copies) {
                // Just the first half of the hash is kept, so a match is a hint that
                // check_copies() confirms on the record itself. emplace() keeps the first record
                // met with a hash, which is the one a message will name.
                stored_hashes_.emplace(copy_fields_.hash(def_.buffer).a, records::ROS.RECORDNUMBER.units);
            } else {
                records::encode_key(def_, def_.keys[0], def_.buffer, key);
                // Records with equal keys stay in the order of the walk, which
                // match_stored_lookups() relies on to pair them with rows.
                stored_lookups_[key].push_back(
                    {rf.position(), std::string(static_cast<const char*>(def_.buffer), size_)});
            }
            return true;
        }) != records::OK) {
        err_ << "carledger-csv: " << failure_cause() << " reading " << rf.name() << "\n";
        return false;
    }
    return true;
}

// Ties each CSV column to a field and notes every fault of the header instead of stopping at the
// first, so that one run lists them all.
void Importer::header(const CsvRow& row) {
    have_header_ = true;
    seen_.assign(cols_.size(), false);
    std::size_t n = row.fields.size();
    header_names_.resize(n);
    // The names are filled in for all columns before the first check, because problem() reads them
    // from here.
    for (std::size_t i = 0; i < n; ++i) header_names_[i] = std::string(trimmed(row.fields[i]));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& name = header_names_[i];
        int column = static_cast<int>(i) + 1;
        Mapped m{UNNAMED, nullptr};
        bool known = false;
        for (std::size_t c = 0; c < cols_.size(); ++c) {
            if (!same_name(name, cols_[c].name)) continue;
            known = true;
            if (seen_[c]) {
                problem(row.line, column, "the column " + std::string(cols_[c].name) + " is named twice");
                header_bad_ = true;
            }
            seen_[c] = true;
            m = {FIELD, &cols_[c]};
            // Remembered for problems found later about numbers. Without such a column it stays 0,
            // and those problems are told of the whole row.
            if (cols_[c].record_number) number_column_ = column;
        }
        if (!known && file_ == File::ROSTER && same_name(name, "ROADNAMES")) {
            known = true;
            if (opt_.add_lookups) {
                m = {ROAD_NAME, nullptr};
            } else {
                problem(row.line, column,
                        "ROADNAMES names the railroads that --add-lookups adds; the roster itself has no such "
                        "column");
                header_bad_ = true;
            }
        }
        // A column with an empty name is let through here; row() objects only if one of its cells
        // holds a value.
        if (!known && !name.empty()) {
            std::string all;
            for (const Column& c : cols_) all += (all.empty() ? "" : ", ") + std::string(c.name);
            problem(row.line, column,
                    "unknown column " + quoted(name) + "; " + std::string(def_.name) + " has the columns " + all);
            header_bad_ = true;
        }
        mapping_.push_back(m);
    }
    // An update keeps the stored value of a missing column; the rows it
    // adds are checked for them one by one.
    if (opt_.update) return;
    for (std::size_t c = 0; c < cols_.size(); ++c) {
        // check_lookup() is not run for a column the CSV lacks, so a missing lookup column has to
        // be refused here even when it is not marked required.
        if (seen_[c] || !(cols_[c].required || cols_[c].lookup)) continue;
        problem(row.line, 0, "the column " + std::string(cols_[c].name) + " is missing, and every record needs it");
        header_bad_ = true;
    }
}

// Accepts a value its lookup file holds. Any other is a problem, or with --add-lookups is noted
// once for adding. The value is read from row_, so the row's cells must have been imported
// already.
void Importer::check_lookup(const CsvRow& row, int column, const Column& col, const std::string& road_name) {
    const Lookup& l = *col.lookup;
    const char* value = col.field->text(row_);
    int width = col.field->width;
    int li = static_cast<int>(l.file);
    // Values met before are known without making their key again.
    std::string& as_typed = lookup_value_;
    as_typed.assign(value, static_cast<std::size_t>(width));
    // The values met are kept by column, because the same text can be good in one lookup file and
    // absent from another.
    std::unordered_set<std::string>& met = met_values_[static_cast<std::size_t>(&col - cols_.data())];
    if (met.count(as_typed)) return;
    std::string key = lookup_key(l, value, width);
    if (known_[li].count(key)) {
        met.insert(as_typed);
        return;
    }
    std::string lookup_name(records::file_def(l.file).name);
    std::string text;
    export_text(value, width, text);
    // A blank that gets this far is not in the lookup file; where the file does hold a blank
    // entry, the value was accepted above.
    bool blank = text.empty();
    if (!opt_.add_lookups) {
        problem(row.line, column,
                blank ? "is blank, and " + lookup_name + " has no blank " + std::string(l.what)
                      : std::string(l.what) + " " + quoted(text) + " is not in " + lookup_name +
                            " (--add-lookups adds it)");
        return;
    }
    if (blank) {
        problem(row.line, column, "is blank; a blank " + std::string(l.what) + " cannot be added to " + lookup_name);
        return;
    }
    // The first row to use a new railroad decides its name: a ROADNAMES value in a later row with
    // the same marks is not looked at.
    if (new_index_[li].count(key)) return;
    new_index_[li].emplace(key, new_lookups_[li].size());
    new_lookups_[li].push_back({std::string(value, static_cast<std::size_t>(width)), road_name});
}

// Checks a row cell by cell into row_ and stores a copy. A bad cell does not end the row, so each
// of its faults is listed.
void Importer::row(const CsvRow& row) {
    bool all_blank = true;
    for (const std::string& f : row.fields)
        if (!trimmed(f).empty()) all_blank = false;
    // A row of nothing but commas and blanks is skipped before its fields are counted, so it may
    // have any number of them.
    if (all_blank) return;
    if (row.fields.size() != mapping_.size()) {
        problem(row.line, 0,
                "has " + std::to_string(row.fields.size()) + " fields; the header row has " +
                    std::to_string(mapping_.size()));
        return;
    }
    void* buf = row_;
    // row_ is used again for each row, so the values of the row before have to be wiped first.
    std::memcpy(buf, blank_.data(), size_);
    std::size_t before = problems_.size();
    std::string road_name;
    bool numbered = false;
    // The rules of the railroad file's own name column, but not required, since a row may leave
    // the name out. It is made once, at the first row that gets here.
    static const Column ROAD_NAME_COLUMN = [] {
        Column c{};
        for (const Column& rc : columns_of(File::ROADNAME))
            if (rc.name == "ROADNAMES") c = rc;
        c.required = false;
        return c;
    }();
    for (std::size_t i = 0; i < mapping_.size(); ++i) {
        const std::string& cell = row.fields[i];
        int column = static_cast<int>(i) + 1;
        const Mapped& m = mapping_[i];
        std::string reason;
        if (m.kind == UNNAMED) {
            if (!trimmed(cell).empty()) reason = "holds a value, but its column has no name in the header row";
        } else if (m.kind == ROAD_NAME) {
            std::string name(static_cast<std::size_t>(ROAD_NAME_COLUMN.field->width), ' ');
            reason = import_text(cell, ROAD_NAME_COLUMN, name.data());
            // A blank cell leaves road_name empty, and write() then uses the marks as the name.
            if (reason.empty() && !trimmed(cell).empty()) road_name = name;
        } else {
            const Column& c = *m.col;
            const records::FieldDef& fd = *c.field;
            if (c.record_number) {
                std::int64_t n = 0;
                // A blank number leaves the row unnumbered, and number_records() gives it one.
                if (trimmed(cell).empty()) continue;
                reason = import_number(cell, c, n);
                // The upper limit is also what keeps number_records() inside its table, where the
                // number serves as an index.
                if (reason.empty() && (n < 1 || n > HIGHEST_RECORD_NUMBER))
                    reason = "record number " + std::to_string(n) + " is not from 1 to " +
                             std::to_string(HIGHEST_RECORD_NUMBER);
                if (reason.empty()) {
                    *fd.units(buf) = n;
                    // lines_.size() is the index this row gets when it is stored below, so nothing
                    // between here and there may leave the function or add to lines_.
                    given_.push_back({lines_.size(), row.line, n});
                    numbered = true;
                }
            } else if (c.notes) {
                reason = import_notes(cell, fd.text(buf));
            } else if (fd.kind == records::FieldKind::Text) {
                reason = import_text(cell, c, fd.text(buf));
            } else {
                reason = import_number(cell, c, *fd.units(buf));
            }
        }
        if (!reason.empty()) problem(row.line, column, std::move(reason));
    }
    // Lookups are checked once the row's own values stand, so that a name
    // given anywhere in the row goes with a railroad it adds. A column the
    // file does not have is left to the stored record or to
    // check_added_rows().
    for (const Column& c : cols_) {
        if (!c.lookup || !has_column(c)) continue;
        int column = 0;
        bool failed = false;
        for (std::size_t i = 0; i < mapping_.size(); ++i) {
            if (mapping_[i].col != &c) continue;
            column = static_cast<int>(i) + 1;
            // The problems from index before onwards are this row's. A value its column has
            // refused is not reported a second time as missing from the lookup file.
            for (std::size_t p = before; p < problems_.size(); ++p)
                if (problems_[p].column == column) failed = true;
        }
        if (!failed) check_lookup(row, column, c, road_name);
    }
    // A row whose number was refused comes here too; its problem already keeps the import from
    // being written.
    if (!numbered && file_ == File::ROSTER) unnumbered_.push_back(lines_.size());
    lines_.push_back(row.line);
    fates_.push_back(Fate::Add);
    // Rows with faulty cells are stored as well, so that the later checks can add what they find
    // about them to the same list.
    store_.push(buf);
}

// Answers false only when the input cannot be read. Malformed CSV is noted as a problem and
// answers true, so that the rows ahead of the fault go through the remaining checks and are
// reported with it.
bool Importer::read_rows(InputFile& in, const std::string& path) {
    std::string piece, trouble;
    // On a terminal the rows are counted first, so that the progress line
    // can say how many there are.
    if (opt_.progress) {
        // The counting pass keeps no rows and ignores syntax faults, which the second pass finds
        // and reports. It has used up the input, so a rewind has to succeed before that pass.
        CsvReader counter([&](CsvRow&) { ++rows_total_; });
        do {
            if (!in.read(piece, trouble)) break;
            if (!counter.feed(piece)) break;
        } while (!piece.empty());
        counter.finish();
        --rows_total_;  // the header row
        if (!trouble.empty() || !in.rewind(trouble)) {
            err_ << "carledger-csv: " << trouble << "\n";
            return false;
        }
    }
    Progress progress(opt_.progress, "checking " + shown(path), rows_total_);
    std::int64_t done = 0;
    CsvReader reader([&](CsvRow& r) {
        if (!have_header_) {
            header(r);
            // The walk hashes the fields the header names, so it cannot start before header() has
            // run.
            start_walk();
        } else if (!header_bad_) {
            row(r);
        }
        progress.step(++done);
    });
    bool well_formed = true;
    for (;;) {
        if (!in.read(piece, trouble)) {
            progress.end();
            err_ << "carledger-csv: " << trouble << "\n";
            return false;
        }
        // An empty piece marks the end of the input. finish() then hands over a last row that has
        // no line end, so it must come before the rows are counted as complete.
        if (piece.empty()) {
            well_formed = reader.finish();
            break;
        }
        if (!reader.feed(piece)) {
            well_formed = false;
            break;
        }
    }
    progress.end();
    if (!well_formed) {
        const CsvSyntaxError& syntax = reader.error();
        // The syntax error's column counts characters of the line and not CSV columns. It
        // therefore goes into the text, and 0 is passed as the column.
        problem(syntax.line, 0,
                (syntax.column > 0 ? "at character " + std::to_string(syntax.column) + ", " : std::string()) +
                    syntax.reason + "; the rest of the file was not read");
    }
    if (!have_header_ && well_formed) problem(1, 0, "no header row");
    return true;
}

// A row that names a stored record: it changes that record, or leaves it
// as it is. Fields the file has no column for come from the record.
void Importer::settle(std::size_t r, void* stored, std::int64_t position) {
    char* rec = store_.at(r);
    for (const Column& c : cols_) {
        // A column the CSV has keeps the row's value even where the cell is blank, so an empty
        // cell clears a field while a missing column leaves it alone.
        if (has_column(c)) continue;
        const records::FieldDef& f = *c.field;
        if (f.kind == records::FieldKind::Decimal)
            *f.units(rec) = *f.units(stored);
        else
            std::memcpy(f.text(rec), f.text(stored), static_cast<std::size_t>(f.width));
    }
    // Compared after the missing fields are filled in; before that, an update giving just a few
    // columns would look changed in all the others.
    fates_[r] = all_fields_.same(rec, stored) ? Fate::Unchanged : Fate::Change;
    positions_[r] = position;
}

void Importer::start_walk() {
    // Without a record-number column, or with no stored number above 0, no row can name a stored
    // record and the walk would be wasted.
    if (!opt_.update || file_ != File::ROSTER || header_bad_ || number_column_ == 0 || highest_ == 0 ||
        opened_[static_cast<int>(File::ROSTER)] != Opened::Open)
        return;
    // The record number is left out of the hash, since it is what pairs a row with its record.
    // Fields without a CSV column are left out because the row holds no value for them.
    given_fields_ = FieldSet(def_, [&](const records::FieldDef& f) {
        for (const Column& c : cols_)
            if (c.field == &f) return has_column(c) && !c.record_number;
        return false;
    });
    walk_.start(given_fields_);
}

// The rows that name a stored record change it or leave it unchanged. A
// row whose fields hash as its record's did is unchanged; the others are
// compared with the record itself.
void Importer::match_stored_roster() {
    // A walk is waited for when it pays: with a few rows, reading their
    // records one by one is quicker.
    if (walk_.started()) {
        // With 1000 as the highest number, 251 numbered rows make the walk worth waiting for (1004
        // is above 1000), while 250 rows are read one by one.
        walked_ = given_.size() * 4 > static_cast<std::size_t>(highest_);
        std::string failure;
        if (!walked_) {
            walk_.stop();
        } else if (!walk_.finish(failure)) {
            err_ << "carledger-csv: " << failure << "\n";
            read_failed_ = true;
            return;
        }
    }
    if (opened_[static_cast<int>(File::ROSTER)] != Opened::Open) return;
    records::RecordFile& roster = records::ROSTER();
    for (const Given& g : given_) {
        if (g.number > highest_) continue;
        if (walked_) {
            const RosterWalk::Stored& s = walk_.stored(g.number);
            // Position 0 means that no record has this number. The row keeps the fate Add it was
            // stored with, as does one whose number is above the highest.
            if (s.position == 0) continue;
            if (s.hash == given_fields_.hash(store_.at(g.row))) {
                // settle() is skipped, so fields without a CSV column stay blank in store_. That
                // does no harm, because write() passes over unchanged rows.
                fates_[g.row] = Fate::Unchanged;
                positions_[g.row] = s.position;
                continue;
            }
        }
        // The key is set in the file's own buffer and the record is read over it. The row is not
        // touched by this, as it stands in store_.
        records::ROS.RECORDNUMBER.units = g.number;
        roster.get(records::ROS_AUTONUMBER);
        if (records::error_code() == records::OK) {
            settle(g.row, def_.buffer, roster.position());
        } else if (records::error_code() != records::RECORD_NOT_FOUND) {
            err_ << "carledger-csv: " << failure_cause() << " reading ROSTER.DAT\n";
            read_failed_ = true;
            return;
        }
    }
}

// Pairs rows with stored records of the same key in order, as a lookup file may hold a key more
// than once. Rows left without a partner are added.
void Importer::match_stored_lookups() {
    std::unordered_map<std::string, std::size_t> met;
    std::string key;
    for (std::size_t r = 0; r < store_.count(); ++r) {
        records::encode_key(def_, def_.keys[0], store_.at(r), key);
        auto it = stored_lookups_.find(key);
        if (it == stored_lookups_.end()) continue;
        // With two stored records and three rows under one key, the rows get nth 0, 1 and 2: the
        // first two are settled against the two records and the third stays an addition.
        std::size_t nth = met[key]++;
        if (nth < it->second.size()) settle(r, it->second[nth].record.data(), it->second[nth].position);
    }
}

// Works in a fixed order: numbers given twice are found, given numbers are held against the stored
// records, and the rows without a number are numbered last, when the highest number in use is
// known.
void Importer::number_records() {
    const records::FieldDef& number = field_named(File::ROSTER, "RECORDNUMBER");
    // Indexed by record number and holding the line that first gave it. Lines count from 1, so 0
    // means not given yet.
    std::vector<int> first_line(static_cast<std::size_t>(HIGHEST_RECORD_NUMBER) + 1, 0);
    std::int64_t top = highest_;
    bool twice = false;
    for (const Given& g : given_) {
        int& first = first_line[static_cast<std::size_t>(g.number)];
        top = std::max(top, g.number);
        if (first == 0) {
            first = g.line;
            continue;
        }
        problem(g.line, number_column_,
                "record number " + std::to_string(g.number) + " is given twice (first on line " +
                    std::to_string(first) + ")");
        twice = true;
    }
    // With a number given twice, two rows would claim the same record, and the import is refused
    // anyway, so matching is skipped.
    if (opt_.update && !twice) match_stored_roster();
    walk_.stop();
    if (!opt_.update) {
        // Numbers above the file's highest are free without asking.
        for (const Given& g : given_) {
            // Of several rows with one number only the first is looked up; the others have been
            // reported as given twice.
            if (g.number > highest_ || first_line[static_cast<std::size_t>(g.number)] != g.line) continue;
            records::ROS.RECORDNUMBER.units = g.number;
            records::ROSTER().get(records::ROS_AUTONUMBER);
            if (records::error_code() != records::OK) continue;
            // Keeps check_copies() from reporting the same row again as a copy.
            refused_number_[g.row] = true;
            problem(g.line, number_column_,
                    "record number " + std::to_string(g.number) +
                        " is in ROSTER.DAT already (--update changes that record)");
        }
    }
    // Numbering starts above both the stored and the given numbers and fills no gaps: with 120 the
    // highest stored and 150 given in the CSV, the first unnumbered row gets 151.
    std::int64_t next = top + 1;
    for (std::size_t r : unnumbered_) {
        if (next > HIGHEST_RECORD_NUMBER) {
            problem(lines_[r], number_column_,
                    "no record number is left after " + std::to_string(HIGHEST_RECORD_NUMBER));
            continue;
        }
        *number.units(store_.at(r)) = next++;
    }
}

// Under --update a column may be missing: a row that adds a record still
// needs every column a record needs.
void Importer::check_added_rows() {
    if (!opt_.update) return;
    std::string missing;
    for (const Column& c : cols_)
        if (!has_column(c) && (c.required || c.lookup)) missing += (missing.empty() ? "" : ", ") + std::string(c.name);
    if (missing.empty()) return;
    // Has to run after the matching, because rows start as Add and only settle() or an equal hash
    // gives them another fate.
    for (std::size_t r = 0; r < store_.count(); ++r)
        if (fates_[r] == Fate::Add)
            problem(lines_[r], 0, "names no stored record, and a new record needs the columns " + missing);
}

// A roster row equal to a stored record but for its number is, most
// likely, that record exported and imported again.
void Importer::check_copies() {
    if (stored_hashes_.empty()) return;
    records::RosRecord stored;
    for (std::size_t r = 0; r < store_.count(); ++r) {
        if (refused_number_[r]) continue;
        auto it = stored_hashes_.find(copy_fields_.hash(store_.at(r)).a);
        if (it == stored_hashes_.end()) continue;
        // Only the number was kept with the hash, so the record is read again here. This also
        // overwrites the roster's buffer.
        records::ROS.RECORDNUMBER.units = it->second;
        records::ROSTER().get(records::ROS_AUTONUMBER);
        if (records::error_code() != records::OK) continue;
        stored = records::ROS;
        // The stored hash is half of the full one, so the fields themselves decide. Here low
        // values and blanks count as equal.
        if (!copy_fields_.same(store_.at(r), &stored)) continue;
        problem(lines_[r], 0,
                "is a copy of record " + std::to_string(it->second) +
                    " in ROSTER.DAT (every field but the record number is the same; --allow-copies adds it anyway)");
    }
}

// Takes back the batches begun so far. Callers word the cause in the message before this runs, so
// the rollbacks cannot replace the error it tells of.
int Importer::fail_writes(const std::vector<File>& begun, const std::string& message) {
    for (File f : begun) records::rollback_batch(f);
    err_ << "carledger-csv: " << message << "; nothing was imported\n";
    return 1;
}

// Writes in stages: a backup, a batch begun on each file, the new lookup values, the rows, then
// the commits. Until the first commit, a failure takes every begun batch back.
int Importer::write() {
    std::size_t writes = 0;
    for (Fate fate : fates_)
        if (fate != Fate::Unchanged) ++writes;
    std::vector<File> to_write;
    for (File f : FILE_ORDER) {
        int i = static_cast<int>(f);
        // The file imported into is left out when all its rows are unchanged, and a lookup file
        // when it gets no new value.
        if ((f == file_ && writes > 0) || !new_lookups_[i].empty()) to_write.push_back(f);
    }
    // The lookup files commit first: a roster never names a value its
    // lookup file lacks, whenever the run ends.
    std::stable_partition(to_write.begin(), to_write.end(), [&](File f) { return f != file_; });

    // A dry run ends here, after all the checks but before the backup and before a missing file
    // would be created.
    if (opt_.dry_run || to_write.empty()) {
        tell();
        return 0;
    }
    // Every row is checked, the files to write are known and nothing has
    // been written yet: a backup set of the files as they are.
    back_up_before_import(err_);

    std::vector<File> begun;
    for (File f : to_write) {
        std::string message;
        if (opened_[static_cast<int>(f)] == Opened::Missing && !create_record_file(f, message))
            return fail_writes(begun, message);
        opened_[static_cast<int>(f)] = Opened::Open;
        records::begin_batch(f);
        if (records::error_code() != records::OK)
            return fail_writes(begun, records::file(f).name() + " was not written: " + failure_cause());
        // Listed only once its batch has begun, so that fail_writes() never rolls back a batch
        // that was not started.
        begun.push_back(f);
    }
    auto write_failed = [&](File f) {
        return fail_writes(begun, records::file(f).name() + " was not written: " + failure_cause());
    };
    for (File f : to_write) {
        int i = static_cast<int>(f);
        records::RecordFile& rf = records::file(f);
        if (f == file_) continue;
        const records::FileDef& d = records::file_def(f);
        // Leads to the name of the field that takes the value. A lookup file is in to_write only
        // if a column looked something up in it, so the loop finds one.
        const Column* lookup_col = nullptr;
        for (const Column& c : cols_)
            if (c.lookup && c.lookup->file == f) lookup_col = &c;
        for (const NewLookup& n : new_lookups_[i]) {
            rf.clear();
            const records::FieldDef& fd = field_named(f, lookup_col->lookup->field);
            std::memcpy(fd.text(d.buffer), n.value.data(), static_cast<std::size_t>(fd.width));
            if (f == File::ROADNAME) {
                const records::FieldDef& name = field_named(f, "ROADNAMES");
                char* into = name.text(d.buffer);
                // A name is either empty or already filled with blanks to this field's width by
                // row(), so k stays inside it. Without a name, the marks ATSF become the name ATSF
                // followed by blanks.
                for (int k = 0; k < name.width; ++k)
                    into[k] = !n.name.empty() ? n.name[static_cast<std::size_t>(k)]
                              : k < fd.width  ? n.value[static_cast<std::size_t>(k)]
                                              : ' ';
            }
            rf.add();
            if (records::error_code() != records::OK) return write_failed(f);
        }
    }
    if (writes > 0) {
        records::RecordFile& rf = records::file(file_);
        Progress progress(opt_.progress, "writing " + rf.name(), static_cast<std::int64_t>(writes));
        std::int64_t done = 0;
        for (std::size_t r = 0; r < store_.count(); ++r) {
            if (fates_[r] == Fate::Unchanged) continue;
            if (fates_[r] == Fate::Change) {
                // The stored record is read first so that put() replaces that one. The read fills
                // the same buffer, so the row can only be copied in afterwards.
                rf.get(positions_[r]);
                if (records::error_code() != records::OK) return write_failed(file_);
                std::memcpy(def_.buffer, store_.at(r), size_);
                rf.put();
            } else {
                std::memcpy(def_.buffer, store_.at(r), size_);
                rf.add();
            }
            if (records::error_code() != records::OK) return write_failed(file_);
            progress.step(++done);
        }
    }
    std::vector<File> committed;
    // Commits follow the order the batches were begun in, lookup files ahead of the file imported
    // into. Each file commits by itself, so those already done stay done when a later one fails.
    for (std::size_t k = 0; k < begun.size(); ++k) {
        File f = begun[k];
        records::commit_batch(f);
        if (records::error_code() != records::OK) {
            // Taken before the rollbacks, which could replace the error it is worded from.
            std::string cause = failure_cause();
            for (std::size_t j = k + 1; j < begun.size(); ++j) records::rollback_batch(begun[j]);
            err_ << "carledger-csv: " << records::file(f).name() << " was not written: " << cause;
            if (committed.empty()) {
                err_ << "; nothing was imported\n";
            } else {
                // Lookup files committed before the failure keep their new values, so the message
                // names them instead of saying that nothing was imported.
                err_ << "; the import was not written, but these files got their new entries:";
                for (File c : committed) err_ << " " << records::file(c).name();
                err_ << "\n";
            }
            return 1;
        }
        committed.push_back(f);
    }
    tell();
    return 0;
}

// The closing lines: what was added to each file, and with --update what
// became of the rows.
void Importer::tell() {
    // In a dry run the same counts are told as plans, with this added to each line.
    const char* dry = opt_.dry_run ? " (--dry-run: nothing was written)" : "";
    std::size_t changed = 0, added = 0, unchanged = 0;
    for (Fate fate : fates_) {
        if (fate == Fate::Change)
            ++changed;
        else if (fate == Fate::Add)
            ++added;
        else
            ++unchanged;
    }
    bool told = false;
    for (File f : FILE_ORDER) {
        if (f == file_) continue;
        // These are distinct new values, not rows: ten cars of one new railroad count as one
        // record.
        std::size_t n = new_lookups_[static_cast<int>(f)].size();
        if (n == 0) continue;
        out_ << "Added " << n << (n == 1 ? " record to " : " records to ") << records::file(f).name() << dry << "\n";
        told = true;
    }
    std::string name = records::file(file_).name();
    if (opt_.update) {
        out_ << name << ": " << changed << " changed, " << added << " added, " << unchanged << " unchanged" << dry
             << "\n";
    } else if (added > 0) {
        out_ << "Added " << added << (added == 1 ? " record to " : " records to ") << name << dry << "\n";
    } else if (!told) {
        out_ << "No rows to import; nothing was added" << dry << "\n";
    }
}

int Importer::report(const std::string& path) {
    // The checks run one after another over all rows, so their problems come out of line order.
    // Column 0 puts those about a whole row ahead of the ones about its cells, and the stable sort
    // keeps the order of finding for equal places.
    std::stable_sort(problems_.begin(), problems_.end(), [](const Problem& a, const Problem& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    err_ << "carledger-csv: nothing was imported; " << shown(path) << " has " << problems_.size()
         << (problems_.size() == 1 ? " problem:\n" : " problems:\n");
    for (const Problem& p : problems_) {
        err_ << "  line " << p.line;
        if (p.column > 0) {
            err_ << ", column " << p.column;
            if (!p.column_name.empty()) err_ << " (" << p.column_name << ")";
        }
        err_ << ": " << p.reason << "\n";
    }
    return 1;
}

// Takes the import through its stages. The CSV is opened before any record file, so a wrong path
// leaves those untouched.
int Importer::run(const std::string& path) {
    InputFile in;
    std::string trouble;
    if (!in.open(path, trouble)) {
        err_ << "carledger-csv: " << trouble << "\n";
        return 1;
    }
    // The order is needed: load_lookups() finds highest_, which load_stored() and start_walk()
    // test, and the rows are checked against what both have loaded.
    if (!open_files() || !load_lookups() || !load_stored() || !read_rows(in, path)) {
        // The walk through the roster may still be under way when the reading fails, so it is
        // stopped before the files are closed.
        walk_.stop();
        records::close_all();
        return 1;
    }
    if (have_header_ && !header_bad_) {
        // Sized here because the number of rows is now final; the matching and the copy guard
        // index both by row.
        positions_.assign(store_.count(), 0);
        refused_number_.assign(store_.count(), false);
        if (file_ == File::ROSTER)
            number_records();
        else if (opt_.update)
            match_stored_lookups();
        if (read_failed_) {
            records::close_all();
            return 1;
        }
        check_added_rows();
        // Runs after number_records(), whose refused rows it passes over.
        check_copies();
    }
    walk_.stop();
    int status = problems_.empty() ? write() : report(path);
    records::close_all();
    return status;
}

}  // namespace

int import_file(File f, const std::string& csv_path, const ImportOptions& options, std::ostream& out,
                std::ostream& err) {
    Importer importer(f, options, out, err);
    return importer.run(csv_path);
}

}  // namespace csv
