/*
 * Runs the backup and restore commands and the automatic backup before an import. backup_command()
 * checks the word count and passes restore on to list() or restore(), while a plain backup is made
 * on the spot. The sets themselves are handled by the records layer; the code here turns its
 * outcomes into messages and exit statuses. Results go to out, refusals and notices to err.
 */
#include "csv/restore.h"

#include <iomanip>
#include <sstream>

#include "csv/record_files.h"
#include "records/backup.h"
#include "records/record_file.h"
#include "values/shown.h"

namespace csv {

const char* const BACKUP_HELP =
    "\n"
    "Backup sets: CARLEDGER keeps up to 10 sets of copies of the four record files\n"
    "in BACKUP/, one a folder named by the date and time it was made, made at\n"
    "start-up when the files changed and before an import writes.\n"
    "  carledger-csv restore       lists the sets with their record counts\n"
    "  carledger-csv restore SET   puts set SET back, after making a set of the\n"
    "                              files as they are (not while CARLEDGER runs)\n"
    "  carledger-csv backup        makes a set now\n"
    "CARLEDGER_BACKUPS=0 in the environment turns the automatic sets off.\n";

namespace {

using records::File;
// The order must match the column headings in list(), which prints the counts by walking this
// array.
constexpr File FILES[] = {File::RRCAT, File::ROSTER, File::SCALES, File::ROADNAME};

// Control characters of a name the user typed, shown as U+001B.
std::string count_of(std::int64_t n) { return n == -1 ? "-" : n == -2 ? "?" : std::to_string(n); }

// Kilobytes are rounded up, so 1 byte shows as 1 KB and only 0 bytes as 0 KB. From 1048576 bytes
// on the size is in megabytes with one decimal: 1572864 bytes give 1.5 MB.
std::string room(std::int64_t bytes) {
    if (bytes < 1024 * 1024) return std::to_string((bytes + 1023) / 1024) + " KB";
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << static_cast<double>(bytes) / (1024.0 * 1024.0) << " MB";
    return s.str();
}

int list(std::ostream& out, std::ostream& err) {
    const std::vector<records::BackupSet> sets = records::backup_sets();
    if (sets.empty()) {
        // Having no sets is a notice and not a failure, hence status 0 although it goes to err.
        err << "carledger-csv: no backup sets in BACKUP/\n";
        return 0;
    }
    out << std::left << std::setw(20) << "SET" << std::right << std::setw(8) << "RRCAT" << std::setw(8) << "ROSTER"
        << std::setw(8) << "NOTES" << std::setw(8) << "SCALES" << std::setw(10) << "ROADNAME" << std::setw(11) << "ROOM"
        << "\n";
    for (const records::BackupSet& s : sets) {
        out << std::left << std::setw(20) << s.name << std::right;
        for (File f : FILES) {
            // The widths repeat those of the headings: 10 for ROADNAME, 8 for the others. Change
            // both together.
            out << std::setw(f == File::ROADNAME ? 10 : 8) << count_of(s.records[static_cast<int>(f)]);
            if (f == File::ROSTER) {
                // The notes column follows ROSTER. A negative roster count is a marker and no
                // number (-1 prints as "-", -2 as "?"), and the notes then show "-".
                const bool copied = s.records[static_cast<int>(f)] >= 0;
                out << std::setw(8) << (copied ? std::to_string(s.notes) : std::string("-"));
            }
        }
        out << std::setw(11) << room(s.bytes) << "\n";
    }
    return 0;
}

// Puts the set back first and opens the files afterwards to check them. A refusal in the second
// step therefore gives status 1 although the set has already been restored and reported.
int restore(const std::string& name, std::ostream& out, std::ostream& err) {
    const records::RestoreResult r = records::restore_backup_set(name);
    switch (r.outcome) {
    case records::Restore::NoSuchSet:
        err << "carledger-csv: no backup set is called " << values::shown_whole(name)
            << " (carledger-csv restore lists them)\n";
        return 1;
    case records::Restore::InUse: err << "carledger-csv: " << IN_USE << "; nothing was restored\n"; return 1;
    case records::Restore::Failed: err << "carledger-csv: " << r.reason << "; nothing was restored\n"; return 1;
    case records::Restore::Done: break;
    }
    out << "Restored backup set " << name;
    // before names the set made of the files as they were; it is empty when there is none to
    // report.
    if (!r.before.empty()) out << "; the files of before are backup set " << r.before;
    out << "\n";
    // The restored files open as at start-up: checked, and keys mended.
    int status = 0;
    for (File f : FILES) {
        std::string message;
        // Missing passes silently here and only Refused is an error. The loop goes on after a
        // refusal, so that every file is tried and each problem gets its own line.
        if (open_record_file(f, message) == Opened::Refused) {
            err << "carledger-csv: " << message << "\n";
            status = 1;
        }
    }
    records::close_all();
    return status;
}

}  // namespace

// words must not be empty, since the first is read unchecked. Any first word other than "restore"
// is handled as backup, so the caller has to pick out these two commands beforehand.
int backup_command(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (words[0] == "restore") {
        if (words.size() > 2) {
            err << "carledger-csv: restore takes one backup set at most\n"
                << "Usage: carledger-csv restore [SET]\n";
            return 2;
        }
        return words.size() == 1 ? list(out, err) : restore(words[1], out, err);
    }
    if (words.size() != 1) {
        err << "carledger-csv: backup takes nothing more\nUsage: carledger-csv backup\n";
        return 2;
    }
    const records::BackupResult r = records::make_backup_now();
    switch (r.outcome) {
    case records::Backup::Made: out << "Made backup set " << r.set << "\n"; return 0;
    // With no records there is nothing to copy; like an empty list, this is said on err with
    // status 0.
    case records::Backup::Empty:
        err << "carledger-csv: the record files hold no records; no backup set was made\n";
        return 0;
    case records::Backup::InUse: err << "carledger-csv: " << IN_USE << "\n"; return 1;
    default: err << "carledger-csv: BACKUP NOT MADE: " << r.reason << "\n"; return 1;
    }
}

void back_up_before_import(std::ostream& err) {
    // Only Failed and InUse are reported. Other outcomes pass silently, and nothing is returned,
    // so the caller cannot stop on a failed backup.
    const records::BackupResult r = records::make_automatic_backup();
    if (r.outcome == records::Backup::Failed) err << "carledger-csv: BACKUP NOT MADE: " << r.reason << "\n";
    if (r.outcome == records::Backup::InUse) err << "carledger-csv: BACKUP NOT MADE: " << IN_USE << "\n";
}

}  // namespace csv
