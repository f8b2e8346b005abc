#include "csv/command.h"

#include "csv/columns.h"
#include "csv/export_file.h"
#include "csv/import_file.h"
#include "csv/restore.h"

namespace csv {

const char* const HELP =
    "Usage: carledger-csv export [ROSTER|RRCAT|SCALES|ROADNAME]\n"
    "       carledger-csv import ROSTER|RRCAT|SCALES|ROADNAME FILE.csv [--add-lookups]\n"
    "       carledger-csv --help\n"
    "       carledger-csv --version\n"
    "\n"
    "Moves CARLEDGER's records to and from spreadsheets. Run it in the folder\n"
    "that holds the record files, while CARLEDGER is not running there.\n"
    "\n"
    "export  writes one record file (the roster when none is named) to standard\n"
    "        output as CSV: UTF-8, a header row of the field names, cost and value\n"
    "        as 123.45, the notes as one field with a line a row, the roster in\n"
    "        record-number order.\n"
    "import  adds the rows of FILE.csv to the record file. The header row names the\n"
    "        columns, in any order; missing columns stay blank. Every value is\n"
    "        checked as the record forms check it, and category-types, scales and\n"
    "        railroad marks must be in their lookup files. A roster row without a\n"
    "        RECORDNUMBER gets the next number after the highest. Nothing is written\n"
    "        unless every row is good; otherwise every problem is listed by line,\n"
    "        column and reason.\n"
    "        --add-lookups  adds missing category-types, scales and railroads to\n"
    "        their lookup files (a railroad takes its marks as its name unless a\n"
    "        ROADNAMES column gives one).\n"
    "\n"
    "Example:\n"
    "  carledger-csv export > roster.csv\n"
    "  carledger-csv export RRCAT > categories.csv\n"
    "  carledger-csv import ROSTER new-cars.csv --add-lookups\n"
    "\n"
    "new-cars.csv might hold:\n"
    "  CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER,COST,NOTES\n"
    "  BOX CAR,HO,ATHEARN,40' BOX,ATSF,12345,14.95,\"Weathered,\n"
    "  new couplers\"\n";

namespace {

int usage(std::ostream& err, const std::string& problem) {
    err << "carledger-csv: " << problem << "\n"
        << "Usage: carledger-csv export [ROSTER|RRCAT|SCALES|ROADNAME]\n"
        << "       carledger-csv import ROSTER|RRCAT|SCALES|ROADNAME FILE.csv [--add-lookups]\n"
        << "       carledger-csv --help\n"
        << "       carledger-csv --version\n";
    return 2;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool add_lookups = false;
    std::vector<std::string> words;
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            out << HELP << BACKUP_HELP;
            return 0;
        }
        if (a == "--add-lookups") add_lookups = true;
        else if (a.size() > 1 && a[0] == '-' && a.substr(0, 2) == "--") return usage(err, "unknown option " + a);
        else words.push_back(a);
    }
    if (words.empty()) return usage(err, "say export or import");
    const std::string& what = words[0];
    if (what == "export") {
        if (add_lookups) return usage(err, "--add-lookups belongs to import");
        if (words.size() > 2) return usage(err, "export takes one file name at most");
        records::File f = records::File::ROSTER;
        if (words.size() == 2) {
            auto named = file_named(words[1]);
            if (!named) return usage(err, "no record file is called " + words[1]);
            f = *named;
        }
        return export_file(f, out, err);
    }
    if (what == "import") {
        if (words.size() != 3) return usage(err, "import takes a record file and a CSV file");
        auto named = file_named(words[1]);
        if (!named) return usage(err, "no record file is called " + words[1]);
        if (add_lookups && *named != records::File::ROSTER)
            return usage(err, "--add-lookups belongs to an import of the roster");
        return import_file(*named, words[2], add_lookups, out, err);
    }
    if (what == "restore" || what == "backup") return backup_command(words, out, err);
    return usage(err, "unknown command " + what);
}

}  // namespace csv
