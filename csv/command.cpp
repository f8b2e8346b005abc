/*
 * Turns the argument list into one call of export_file(), import_file() or backup_command() and
 * hands its exit status back. A single pass sorts the arguments into option flags and plain words,
 * so options may stand anywhere on the line; the words then choose the command and its files.
 * Wrong export and import lines are refused through usage() before a record file is opened. The
 * disk fault hook is set ahead of the commands, because the messages of export and import are
 * built from what it remembers.
 */
#include "csv/command.h"

#include <unistd.h>

#include <iostream>

#include "csv/columns.h"
#include "csv/export_file.h"
#include "csv/failure_cause.h"
#include "csv/import_file.h"
#include "csv/restore.h"
#include "csv/shown.h"

namespace csv {

// The usage lines stand a second time in usage(), so a new option has to be entered in both texts.
// run() prints BACKUP_HELP straight after this one, which is why the text ends with a line end.
const char* const HELP =
    "Usage: carledger-csv export [ROSTER|RRCAT|SCALES|ROADNAME]\n"
    "       carledger-csv import ROSTER|RRCAT|SCALES|ROADNAME FILE.csv [--update] [--dry-run]\n"
    "                     [--add-lookups] [--allow-copies]\n"
    "       carledger-csv --help\n"
    "       carledger-csv --version\n"
    "\n"
    "Moves CARLEDGER's records to and from spreadsheets. Run it in the folder\n"
    "that holds the record files, while CARLEDGER is not running there.\n"
    "\n"
    "export  writes one record file (the roster when none is named) to standard\n"
    "        output as CSV: UTF-8, a header row of the field names, cost and value\n"
    "        as 123.45, the notes as one field with a line a row, the roster in\n"
    "        record-number order with its columns in the order of the record form.\n"
    "import  adds the rows of FILE.csv to the record file. The header row names the\n"
    "        columns, in any order; missing columns stay blank. Every value is\n"
    "        checked as the record forms check it, and category-types, scales and\n"
    "        railroad marks must be in their lookup files. A roster row without a\n"
    "        RECORDNUMBER gets the next number after the highest. Nothing is written\n"
    "        unless every row is good; otherwise every problem is listed by line,\n"
    "        column and reason. Cost and value may be written as \"$1,200.00\".\n"
    "        A roster row that equals a stored record but for its number is\n"
    "        refused as a copy.\n"
    "        --update       a row whose key names a stored record (the roster's\n"
    "                       record number, the category-type, the scale, the\n"
    "                       railroad's marks) changes that record; a missing column\n"
    "                       keeps the stored value; other rows are added. Tells\n"
    "                       \"N changed, M added, K unchanged\".\n"
    "        --dry-run      checks everything and tells what would be done;\n"
    "                       writes nothing.\n"
    "        --add-lookups  adds missing category-types, scales and railroads to\n"
    "                       their lookup files (a railroad takes its marks as its\n"
    "                       name unless a ROADNAMES column gives one).\n"
    "        --allow-copies adds roster rows that are copies of stored records.\n"
    "\n"
    "Example:\n"
    "  carledger-csv export > roster.csv\n"
    "  carledger-csv export RRCAT > categories.csv\n"
    "  carledger-csv import ROSTER new-cars.csv --add-lookups\n"
    "  carledger-csv import ROSTER roster.csv --update --dry-run\n"
    "\n"
    "new-cars.csv might hold:\n"
    "  CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER,COST,NOTES\n"
    "  BOX CAR,HO,ATHEARN,40' BOX,ATSF,12345,14.95,\"Weathered,\n"
    "  new couplers\"\n";

namespace {

// Answers 2 so that run() can refuse and return in one statement. The problem is printed as it
// comes: a caller that repeats text from the command line passes it through shown() first.
int usage(std::ostream& err, const std::string& problem) {
    err << "carledger-csv: " << problem << "\n"
        << "Usage: carledger-csv export [ROSTER|RRCAT|SCALES|ROADNAME]\n"
        << "       carledger-csv import ROSTER|RRCAT|SCALES|ROADNAME FILE.csv [--update] [--dry-run]\n"
        << "                     [--add-lookups] [--allow-copies]\n"
        << "       carledger-csv --help\n"
        << "       carledger-csv --version\n";
    return 2;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ImportOptions options;
    std::vector<std::string> import_only;
    std::vector<std::string> words;
    for (const std::string& a : args) {
        // Help is answered as soon as the pass reaches it: "import --help" gives the text and 0,
        // while in "--bogus --help" the unknown option is met first and gives 2.
        if (a == "--help" || a == "-h") {
            out << HELP << BACKUP_HELP;
            return 0;
        }
        // Points at the option the argument switches on; null means that it is no known flag and
        // is looked at further below.
        bool* flag = a == "--add-lookups"    ? &options.add_lookups
                     : a == "--update"       ? &options.update
                     : a == "--dry-run"      ? &options.dry_run
                     : a == "--allow-copies" ? &options.allow_copies
                                             : nullptr;
        if (flag) {
            *flag = true;
            // Kept as typed, so that an export given one of these flags can name the first of them
            // in its refusal.
            import_only.push_back(a);
        } else if (a.size() > 1 && a[0] == '-' && a.substr(0, 2) == "--") {
            // Two dashes make an option. An argument such as "-x" is kept as a word instead, so it
            // can be a file name, and as the first word it ends as an unknown command.
            return usage(err, "unknown option " + shown(a));
        } else {
            words.push_back(a);
        }
    }
    // Progress shows on standard error only, and only on a terminal.
    std::ostream* progress = &err == &std::cerr && ::isatty(STDERR_FILENO) ? &err : nullptr;
    watch_disk_faults();
    if (words.empty()) return usage(err, "say export or import");
    const std::string& what = words[0];
    if (what == "export") {
        if (!import_only.empty()) return usage(err, import_only.front() + " belongs to import");
        if (words.size() > 2) return usage(err, "export takes one file name at most");
        records::File f = records::File::ROSTER;
        // words[0] is the command itself, so a second word is the record file; without one the
        // roster set above stays.
        if (words.size() == 2) {
            auto named = file_named(words[1]);
            if (!named) return usage(err, "no record file is called " + shown(words[1]));
            f = *named;
        }
        return export_file(f, out, err, progress);
    }
    if (what == "import") {
        if (words.size() != 3) return usage(err, "import takes a record file and a CSV file");
        auto named = file_named(words[1]);
        if (!named) return usage(err, "no record file is called " + shown(words[1]));
        // The roster's rows are the ones held to the copy guard, and --add-lookups fills the files
        // its columns look values up in, so both flags are refused for the other files.
        if (*named != records::File::ROSTER) {
            if (options.add_lookups) return usage(err, "--add-lookups belongs to an import of the roster");
            if (options.allow_copies) return usage(err, "--allow-copies belongs to an import of the roster");
        }
        // An update does not run the copy guard, so there would be nothing for --allow-copies to
        // allow.
        if (options.allow_copies && options.update)
            return usage(err, "--allow-copies belongs to an import that adds; --update changes records");
        options.progress = progress;
        return import_file(*named, words[2], options, out, err);
    }
    if (what == "restore" || what == "backup") return backup_command(words, out, err);
    return usage(err, "unknown command " + shown(what));
}

}  // namespace csv
