/*
 * Prints one report as a single job by walking ROSTER.DAT in key order. go() prepares the shared
 * record buffer and positions the file, body() alternates between printing and reading ahead, and
 * read() decides where the run ends. Callbacks and structures work with that same buffer, so the
 * order of reads and prints decides which record they see. body() may return early after a print;
 * go() still closes, restores and submits.
 */
#include "reports/report_scheme.h"

#include <cstring>
#include <string>

#include "kit/read_check.h"
#include "records/key_value.h"
#include "records/record_file.h"
#include "reports/print_job.h"
#include "reports/report.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace reports {

namespace {

// Reads and drops every key waiting; true when one of them was Ctrl+Esc.
bool stop_requested() {
    bool stop = false;
    while (screen::key_waiting() != 0) {
        if (screen::read_key() == screen::keys::CTRL_ESC) stop = true;
    }
    return stop;
}

class Run {
public:
    explicit Run(const ReportScheme& scheme)
        : s_(scheme), file_(records::ROSTER()), report_(scheme.page_length, scheme.page_heading, scheme.page_footer) {}

    void go() {
        const std::int64_t noted = file_.position();
        if (selected()) selection_.assign(s_.selection.data, s_.selection.size);
        file_.clear(records::ClearTo::Low);
        if (s_.start_value) s_.start_value();
        if (selected()) put_selection_back();
        if (s_.tally) *s_.tally = {};
        send_carriage_return();
        if (s_.start_value || selected())
            file_.set_by_value(s_.key);
        else
            file_.set(s_.key);
        body();
        report_.close();
        // Comes after close(), because the last footer may print fields of the buffer that this
        // read replaces.
        file_.get(noted);
        submit_job();
    }

private:
    bool selected() const { return s_.selection.data != nullptr; }
    bool in_selection() const {
        return records::same_key_text(s_.selection.data, selection_.data(), s_.selection.size);
    }
    void put_selection_back() { std::memcpy(s_.selection.data, selection_.data(), s_.selection.size); }
    void count() {
        if (!s_.tally) return;
        ++s_.tally->pieces;
        if (s_.tally_value) s_.tally->value += *s_.tally_value;
    }

    bool grouped() const { return s_.group.data != nullptr; }
    std::string group_value() const { return std::string(s_.group.data, s_.group.size); }
    bool same_group() const { return std::memcmp(s_.group.data, remembered_.data(), s_.group.size) == 0; }

    // Prints a structure (when there is one) and checks the keyboard; false
    // when the user stopped the report.
    bool print(const PrintStructure* structure) {
        if (!structure) return true;
        report_.print(*structure);
        return !stop_requested();
    }

    // Reads the next record of the run; false when the run is done.
    bool read() {
        if (file_.eof()) return false;
        file_.next();
        if (kit::read_failed(file_)) return false;
        if (selected() && !in_selection()) {
            put_selection_back();
            return false;
        }
        // A record outside the selection does not get this far, and at_run_end is not called when
        // the run stops at the end of the file or on a failed read.
        if (s_.in_run && !s_.in_run()) {
            if (s_.at_run_end) s_.at_run_end();
            return false;
        }
        return true;
    }

    bool group_heading() {
        if (!grouped()) return true;
        if (!print(s_.group_heading)) return false;
        remembered_ = group_value();
        return true;
    }

    bool end_group() {
        if (!grouped()) return true;
        // With A1, A2, B1 in key order, the change of group shows only once B1 is read, so A2 is
        // fetched back for the separator and B1 is restored after it.
        file_.get(last_printed_);
        if (!print(s_.group_separator)) return false;
        file_.skip(-1);
        file_.next();
        return true;
    }

    void body() {
        bool more = read();
        // Set before open(), whose page heading may print the date.
        report_.date = screen::today();
        report_.open();
        if (!group_heading()) return;
        while (more) {
            last_printed_ = file_.position();
            if (!print(s_.detail)) return;
            // Counted before the next read, while a tally_value that points into the buffer still
            // belongs to the printed record.
            count();
            if (s_.after_detail) s_.after_detail();
            more = read();
            report_.date = screen::today();
            // A selection ignores letter case but same_group() compares bytes, so without the
            // selected() test a run holding both "Ho" and "HO" would be split into two groups.
            if (more && grouped() && !selected() && !same_group()) {
                if (!end_group()) return;
                if (!group_heading()) return;
            }
        }
        if (!end_group()) return;
        print(s_.final_structure);
    }

    // A reference, not a copy, because a callback may change the scheme during the run:
    // print_record() sets detail from in_run, and body() looks at detail only after read().
    const ReportScheme& s_;
    records::RecordFile& file_;
    Report report_;
    std::string remembered_;
    std::string selection_;
    std::int64_t last_printed_ = 0;
};

}  // namespace

void run_report(const ReportScheme& scheme) { Run(scheme).go(); }

}  // namespace reports
