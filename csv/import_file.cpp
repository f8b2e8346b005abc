#include "csv/import_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "csv/columns.h"
#include "csv/csv_reader.h"
#include "csv/record_files.h"
#include "csv/restore.h"
#include "csv/values.h"
#include "records/batch.h"
#include "records/error_state.h"
#include "records/key_value.h"
#include "records/record_file.h"

namespace csv {

namespace {

using records::File;

constexpr File FILE_ORDER[] = {File::RRCAT, File::ROSTER, File::SCALES, File::ROADNAME};
constexpr std::int64_t HIGHEST_RECORD_NUMBER = 99999;

struct Problem {
    int line;
    int column;               // 0: the whole row
    std::string column_name;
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

const records::FieldDef& field_named(File f, std::string_view name) {
    const records::FileDef& d = records::file_def(f);
    for (const records::FieldDef& fd : d.fields)
        if (fd.name == name) return fd;
    return d.fields.front();
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A value to be added to a lookup file by --add-lookups.
struct NewLookup {
    std::string value;   // code page 437, the lookup field's width
    std::string name;    // ROADNAME.DAT: the railroad's name; blank: its marks
};

class Importer {
public:
    Importer(File f, bool add_lookups, std::ostream& out, std::ostream& err)
        : file_(f), def_(records::file_def(f)), cols_(columns_of(f)), add_lookups_(add_lookups),
          size_(record_size(f)), out_(out), err_(err) {}

    int run(const std::string& path);

private:
    enum Kind { FIELD, UNNAMED, ROAD_NAME };
    struct Mapped {
        Kind kind;
        const Column* col;
    };

    bool open_files();
    bool load_lookups();
    void header(const CsvRow& row);
    void row(const CsvRow& row);
    void check_lookup(const CsvRow& row, int column, const Column& col, const std::string& road_name);
    void number_records();
    int write();
    int report(const std::string& path);
    void problem(int line, int column, std::string reason) {
        std::string name = column > 0 && static_cast<std::size_t>(column) <= header_names_.size()
                               ? header_names_[static_cast<std::size_t>(column - 1)]
                               : std::string();
        problems_.push_back({line, column, std::move(name), std::move(reason)});
    }
    std::string lookup_key(const Lookup& l, const char* value, int width);
    void fail_writes(const std::vector<File>& begun, const std::string& message);

    File file_;
    const records::FileDef& def_;
    const std::vector<Column>& cols_;
    bool add_lookups_;
    std::size_t size_;
    std::ostream& out_;
    std::ostream& err_;

    Opened opened_[records::FILE_COUNT] = {Opened::Missing, Opened::Missing, Opened::Missing, Opened::Missing};
    bool needed_[records::FILE_COUNT] = {};
    std::unordered_set<std::string> known_[records::FILE_COUNT];
    std::vector<NewLookup> new_lookups_[records::FILE_COUNT];
    std::unordered_map<std::string, std::size_t> new_index_[records::FILE_COUNT];

    bool have_header_ = false;
    bool header_bad_ = false;
    std::vector<std::string> header_names_;
    std::vector<Mapped> mapping_;
    int number_column_ = 0;  // the CSV column of the record number; 0 none

    std::string arena_;      // the checked records, size_ bytes each
    std::vector<int> lines_;
    std::vector<std::size_t> unnumbered_;
    struct Given {
        std::size_t row;
        int line;
        std::int64_t number;
    };
    std::vector<Given> given_;
    std::int64_t highest_ = 0;
    std::vector<Problem> problems_;
    bool stopped_ = false;   // a syntax error ended the reading
};

std::string Importer::lookup_key(const Lookup& l, const char* value, int width) {
    const records::FileDef& d = records::file_def(l.file);
    records::file(l.file).clear();
    const records::FieldDef& fd = field_named(l.file, l.field);
    char* into = fd.text(d.buffer);
    for (int i = 0; i < fd.width; ++i) into[i] = i < width ? value[i] : ' ';
    std::string key;
    records::encode_key(d, d.keys[0], d.buffer, key);
    return key;
}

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
        if (opened_[i] != Opened::Open || !known_[i].empty()) continue;
        records::RecordFile& lf = records::file(c.lookup->file);
        const records::FileDef& d = records::file_def(c.lookup->file);
        lf.set(records::Key{c.lookup->file, 0});
        std::string key;
        for (;;) {
            lf.next();
            if (records::error_code() == records::RECORD_NOT_AVAILABLE) break;
            if (records::error_code() != records::OK) {
                err_ << "carledger-csv: Error: " << records::error_text() << " reading " << lf.name() << "\n";
                return false;
            }
            records::encode_key(d, d.keys[0], d.buffer, key);
            known_[i].insert(key);
        }
    }
    if (file_ == File::ROSTER && opened_[static_cast<int>(File::ROSTER)] == Opened::Open) {
        records::ROSTER().set(records::ROS_AUTONUMBER);
        records::ROSTER().previous();
        if (records::error_code() == records::OK) highest_ = records::ROS.RECORDNUMBER.units;
        else if (records::error_code() != records::RECORD_NOT_AVAILABLE) {
            err_ << "carledger-csv: Error: " << records::error_text() << " reading ROSTER.DAT\n";
            return false;
        }
    }
    return true;
}

void Importer::header(const CsvRow& row) {
    have_header_ = true;
    std::vector<bool> seen(cols_.size(), false);
    std::size_t n = row.fields.size();
    header_names_.resize(n);
    for (std::size_t i = 0; i < n; ++i) header_names_[i] = std::string(trimmed(row.fields[i]));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& name = header_names_[i];
        int column = static_cast<int>(i) + 1;
        Mapped m{UNNAMED, nullptr};
        bool known = false;
        for (std::size_t c = 0; c < cols_.size(); ++c) {
            if (!same_name(name, cols_[c].name)) continue;
            known = true;
            if (seen[c]) {
                problem(row.line, column, "the column " + std::string(cols_[c].name) + " is named twice");
                header_bad_ = true;
            }
            seen[c] = true;
            m = {FIELD, &cols_[c]};
            if (cols_[c].record_number) number_column_ = column;
        }
        if (!known && file_ == File::ROSTER && same_name(name, "ROADNAMES")) {
            known = true;
            if (add_lookups_) {
                m = {ROAD_NAME, nullptr};
            } else {
                problem(row.line, column,
                        "ROADNAMES names the railroads that --add-lookups adds; the roster itself has no such "
                        "column");
                header_bad_ = true;
            }
        }
        if (!known && !name.empty()) {
            std::string all;
            for (const Column& c : cols_) all += (all.empty() ? "" : ", ") + std::string(c.name);
            problem(row.line, column,
                    "unknown column \"" + name + "\"; " + std::string(def_.name) + " has the columns " + all);
            header_bad_ = true;
        }
        mapping_.push_back(m);
    }
    for (std::size_t c = 0; c < cols_.size(); ++c) {
        if (seen[c] || !(cols_[c].required || cols_[c].lookup)) continue;
        problem(row.line, 0, "the column " + std::string(cols_[c].name) + " is missing, and every record needs it");
        header_bad_ = true;
    }
}

void Importer::check_lookup(const CsvRow& row, int column, const Column& col, const std::string& road_name) {
    const Lookup& l = *col.lookup;
    const char* value = col.field->text(def_.buffer);
    int width = col.field->width;
    int li = static_cast<int>(l.file);
    std::string key = lookup_key(l, value, width);
    if (known_[li].count(key)) return;
    std::string lookup_name(records::file_def(l.file).name);
    std::string shown;
    export_text(value, width, shown);
    bool blank = shown.empty();
    if (!add_lookups_) {
        problem(row.line, column,
                blank ? "is blank, and " + lookup_name + " has no blank " + std::string(l.what)
                      : std::string(l.what) + " \"" + shown + "\" is not in " + lookup_name +
                            " (--add-lookups adds it)");
        return;
    }
    if (blank) {
        problem(row.line, column,
                "is blank; a blank " + std::string(l.what) + " cannot be added to " + lookup_name);
        return;
    }
    if (new_index_[li].count(key)) return;
    new_index_[li].emplace(key, new_lookups_[li].size());
    new_lookups_[li].push_back({std::string(value, static_cast<std::size_t>(width)), road_name});
}

void Importer::row(const CsvRow& row) {
    bool all_blank = true;
    for (const std::string& f : row.fields)
        if (!trimmed(f).empty()) all_blank = false;
    if (all_blank) return;
    if (row.fields.size() != mapping_.size()) {
        problem(row.line, 0,
                "has " + std::to_string(row.fields.size()) + " fields; the header row has " +
                    std::to_string(mapping_.size()));
        return;
    }
    records::file(file_).clear();
    void* buf = def_.buffer;
    std::size_t before = problems_.size();
    std::string road_name;
    bool numbered = false;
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
            if (reason.empty() && !trimmed(cell).empty()) road_name = name;
        } else {
            const Column& c = *m.col;
            const records::FieldDef& fd = *c.field;
            if (c.record_number) {
                std::int64_t n = 0;
                if (trimmed(cell).empty()) continue;
                reason = import_number(cell, c, n);
                if (reason.empty() && (n < 1 || n > HIGHEST_RECORD_NUMBER))
                    reason = "record number " + std::to_string(n) + " is not from 1 to " +
                             std::to_string(HIGHEST_RECORD_NUMBER);
                if (reason.empty()) {
                    *fd.units(buf) = n;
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
    // given anywhere in the row goes with a railroad it adds.
    for (const Column& c : cols_) {
        if (!c.lookup) continue;
        int column = 0;
        bool failed = false;
        for (std::size_t i = 0; i < mapping_.size(); ++i) {
            if (mapping_[i].col != &c) continue;
            column = static_cast<int>(i) + 1;
            for (std::size_t p = before; p < problems_.size(); ++p)
                if (problems_[p].column == column) failed = true;
        }
        if (!failed) check_lookup(row, column, c, road_name);
    }
    if (!numbered && file_ == File::ROSTER) unnumbered_.push_back(lines_.size());
    lines_.push_back(row.line);
    arena_.append(static_cast<const char*>(buf), size_);
}

void Importer::number_records() {
    const records::FieldDef& number = field_named(File::ROSTER, "RECORDNUMBER");
    std::unordered_map<std::int64_t, int> first_line;
    std::int64_t top = highest_;
    for (const Given& g : given_) {
        auto [at, fresh] = first_line.emplace(g.number, g.line);
        top = std::max(top, g.number);
        if (!fresh) {
            problem(g.line, number_column_,
                    "record number " + std::to_string(g.number) + " is given twice (first on line " +
                        std::to_string(at->second) + ")");
            continue;
        }
        // Numbers above the file's highest are free without asking.
        if (g.number > highest_) continue;
        records::ROS.RECORDNUMBER.units = g.number;
        records::ROSTER().get(records::ROS_AUTONUMBER);
        if (records::error_code() == records::OK)
            problem(g.line, number_column_,
                    "record number " + std::to_string(g.number) +
                        " is in ROSTER.DAT already (leave it blank to have the next number given)");
    }
    std::int64_t next = top + 1;
    for (std::size_t r : unnumbered_) {
        if (next > HIGHEST_RECORD_NUMBER) {
            problem(lines_[r], number_column_,
                    "no record number is left after " + std::to_string(HIGHEST_RECORD_NUMBER));
            continue;
        }
        *number.units(arena_.data() + r * size_) = next++;
    }
}

void Importer::fail_writes(const std::vector<File>& begun, const std::string& message) {
    for (File f : begun) records::rollback_batch(f);
    err_ << "carledger-csv: " << message << "; nothing was imported\n";
}

int Importer::write() {
    std::vector<File> to_write;
    for (File f : FILE_ORDER) {
        int i = static_cast<int>(f);
        if ((f == file_ && !lines_.empty()) || !new_lookups_[i].empty()) to_write.push_back(f);
    }
    // The lookup files commit first: a roster never names a value its
    // lookup file lacks, whenever the run ends.
    std::stable_partition(to_write.begin(), to_write.end(), [&](File f) { return f != file_; });
    if (!to_write.empty()) back_up_before_import(err_);
    std::vector<File> begun;
    for (File f : to_write) {
        std::string message;
        if (opened_[static_cast<int>(f)] == Opened::Missing && !create_record_file(f, message)) {
            fail_writes(begun, message);
            return 1;
        }
        opened_[static_cast<int>(f)] = Opened::Open;
        records::begin_batch(f);
        if (records::error_code() != records::OK) {
            fail_writes(begun, "Error: " + records::error_text() + " writing " + records::file(f).name());
            return 1;
        }
        begun.push_back(f);
    }
    auto add_failed = [&](File f) {
        fail_writes(begun, "Error: " + records::error_text() + " adding to " + records::file(f).name());
        return 1;
    };
    for (File f : to_write) {
        int i = static_cast<int>(f);
        records::RecordFile& rf = records::file(f);
        if (f == file_) continue;
        const records::FileDef& d = records::file_def(f);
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
                for (int k = 0; k < name.width; ++k)
                    into[k] = !n.name.empty() ? n.name[static_cast<std::size_t>(k)]
                              : k < fd.width  ? n.value[static_cast<std::size_t>(k)]
                                              : ' ';
            }
            rf.add();
            if (records::error_code() != records::OK) return add_failed(f);
        }
    }
    if (!lines_.empty()) {
        records::RecordFile& rf = records::file(file_);
        for (std::size_t r = 0; r < lines_.size(); ++r) {
            std::memcpy(def_.buffer, arena_.data() + r * size_, size_);
            rf.add();
            if (records::error_code() != records::OK) return add_failed(file_);
        }
    }
    std::vector<File> committed;
    for (std::size_t k = 0; k < begun.size(); ++k) {
        File f = begun[k];
        records::commit_batch(f);
        if (records::error_code() != records::OK) {
            std::string text = records::error_text();
            for (std::size_t j = k + 1; j < begun.size(); ++j) records::rollback_batch(begun[j]);
            err_ << "carledger-csv: Error: " << text << " writing " << records::file(f).name();
            if (committed.empty()) {
                err_ << "; nothing was imported\n";
            } else {
                err_ << "; the import was not written, but these files got their new entries:";
                for (File c : committed) err_ << " " << records::file(c).name();
                err_ << "\n";
            }
            return 1;
        }
        committed.push_back(f);
    }
    for (File f : to_write) {
        std::size_t n = f == file_ ? lines_.size() : new_lookups_[static_cast<int>(f)].size();
        out_ << "Added " << n << (n == 1 ? " record to " : " records to ") << records::file(f).name() << "\n";
    }
    if (to_write.empty()) out_ << "No rows to import; nothing was added\n";
    return 0;
}

int Importer::report(const std::string& path) {
    std::stable_sort(problems_.begin(), problems_.end(), [](const Problem& a, const Problem& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    err_ << "carledger-csv: nothing was imported; " << path << " has " << problems_.size()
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

int Importer::run(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err_ << "carledger-csv: cannot read " << path << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        err_ << "carledger-csv: cannot read " << path << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    if (!open_files() || !load_lookups()) {
        records::close_all();
        return 1;
    }
    arena_.reserve(text.size() / 64 * size_);
    CsvSyntaxError syntax;
    bool well_formed = read_csv(
        text,
        [&](CsvRow& r) {
            if (!have_header_) header(r);
            else if (!header_bad_) row(r);
        },
        syntax);
    if (!well_formed)
        problem(syntax.line, 0,
                (syntax.column > 0 ? "at character " + std::to_string(syntax.column) + ", " : std::string()) +
                    syntax.reason + "; the rest of the file was not read");
    if (!have_header_ && well_formed) {
        err_ << "carledger-csv: " << path << " is empty: it needs a header row naming the columns\n";
        records::close_all();
        return 1;
    }
    if (!header_bad_ && file_ == File::ROSTER) number_records();
    int status = problems_.empty() ? write() : report(path);
    records::close_all();
    return status;
}

}  // namespace

int import_file(File f, const std::string& csv_path, bool add_lookups, std::ostream& out, std::ostream& err) {
    Importer importer(f, add_lookups, out, err);
    return importer.run(csv_path);
}

}  // namespace csv
