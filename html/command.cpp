/*
 * Builds the roster page and delivers it to standard output or a file. run() reads the arguments
 * and, for a file, has make_page() write to a partial file that is renamed over the target only
 * after success. make_page() looks up the photos, opens the two record files it needs, collects
 * railroads and then records in a RosterPage, and writes the page at the end. Messages go to err,
 * so they never mix with a page on standard output.
 */
#include "html/command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "about/command_line.h"
#include "csv/record_files.h"
#include "html/photos.h"
#include "html/roster_page.h"
#include "records/error_state.h"
#include "records/layout.h"
#include "records/record_file.h"
#include "records/record_walk.h"
#include "values/shown.h"

namespace html {

const char* const HELP =
    "Usage: carledger-html [--photos DIR] [-o FILE]\n"
    "       carledger-html --help | --version\n"
    "\n"
    "Writes the whole roster as one web page that works offline: every record\n"
    "with its notes, railroad names beside the marks, a search box, filters by\n"
    "category-type, scale and railroad, sorting by any column, totals of the rows\n"
    "shown and a summary by category-type, railroad and scale. Run it in the\n"
    "folder that holds the record files, while CARLEDGER is not running there.\n"
    "\n"
    "  -o FILE       write the page to FILE (standard output when not given)\n"
    "  --photos DIR  embed the photo of a record found in DIR, named after its\n"
    "                record number: 42.jpg, 00042.jpeg, 42.png or 42.webp\n"
    "  --help        show this text\n"
    "  --version     show the version and the libraries it runs with\n"
    "\n"
    "Example:\n"
    "  carledger-html --photos photos -o roster.html\n";

namespace {

const char* const USAGE =
    "Usage: carledger-html [--photos DIR] [-o FILE]\n"
    "       carledger-html --help | --version\n";

int usage(std::ostream& err, const std::string& problem) {
    return about::wrong_command_line("carledger-html", problem, USAGE, err);
}

std::string now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    return buf;
}

// Opens f as carledger-csv opens it; false with the message on err.
bool open_file(records::File f, std::ostream& err) {
    std::string message;
    switch (csv::open_record_file(f, message)) {
    case csv::Opened::Open: return true;
    case csv::Opened::Missing:
        // Missing comes without a message, so it is worded here.
        err << "carledger-html: Cannot Open " << records::file(f).name() << " - Error: FILE NOT FOUND\n";
        return false;
    case csv::Opened::Refused: break;
    }
    err << "carledger-html: " << message << "\n";
    return false;
}

// Reads every record of f in its first key's order into the page.
bool read_file(records::File f, const std::function<void()>& each, std::ostream& err) {
    records::RecordFile& file = records::file(f);
    // The callback returns true to keep the walk going; each() has no way to end it early. It
    // takes no argument because the records are read from the file's shared buffer.
    if (records::walk_records(file, records::Key{f, 0}, [&] {
            each();
            return true;
        }) == records::OK)
        return true;
    err << "carledger-html: Error: " << records::error_text() << " reading " << file.name() << "\n";
    return false;
}

// Returns 0 only when the whole page was written. Nothing goes to out before both files are read,
// so a read error leaves it empty.
int make_page(const std::optional<std::string>& photos_dir, std::ostream& out, std::ostream& err,
              const Options& options) {
    PhotoFolder photos;
    if (photos_dir) {
        std::string reason;
        // The folder is checked before any record file is opened, so this return has nothing to
        // close.
        if (!find_photos(*photos_dir, photos, reason)) {
            err << "carledger-html: cannot read the photos folder " << shown(*photos_dir) << ": " << shown(reason)
                << "\n";
            return 1;
        }
        for (const std::string& w : photos.warnings) err << "carledger-html: " << shown(w) << "\n";
    }
    if (!open_file(records::File::ROSTER, err)) return 1;
    if (!open_file(records::File::ROADNAME, err)) {
        // ROSTER is already open at this point and must be closed again.
        records::close_all();
        return 1;
    }
    // A time given in the options replaces the clock, which makes the output repeatable.
    RosterPage page(options.made.empty() ? now() : options.made);
    bool ok = read_file(
        records::File::ROADNAME, [&] { page.add_railroad(records::ROA); }, err);
    bool progress_shown = false;
    std::string uri;
    // After a failed read of ROADNAME the roster is not read at all.
    ok = ok && read_file(
                   records::File::ROSTER,
                   [&] {
                       // uri is reused for every record; without clearing it, a record without a
                       // photo would get the one before.
                       uri.clear();
                       auto photo = photos.paths.find(records::ROS.RECORDNUMBER.units);
                       if (photo != photos.paths.end()) {
                           std::string reason;
                           if (!photo_data_uri(photo->second, uri, reason)) {
                               // Drops whatever a failed read may have left, so the record goes in
                               // without a photo.
                               uri.clear();
                               // A progress line has no line end, so the warning first moves off
                               // it.
                               err << (progress_shown ? "\n" : "") << "carledger-html: photo " << shown(photo->second)
                                   << " skipped: " << shown(reason) << "\n";
                               progress_shown = false;
                           }
                       }
                       page.add_record(records::ROS, uri);
                       // The test runs after the record is added: the first line appears at 10001
                       // records, the next at 20001.
                       if (options.progress && page.records() > 10000 && page.records() % 10000 == 1) {
                           err << "\rcarledger-html: " << page.records() << " records read" << std::flush;
                           progress_shown = true;
                       }
                   },
                   err);
    // The page holds what it needs by now, so the files are released before the writing, also
    // after a failed read.
    records::close_all();
    // Overwrites the last progress line with the final count and ends it.
    if (progress_shown) err << "\rcarledger-html: " << page.records() << " records read\n";
    if (!ok) return 1;
    if (!page.write(out)) {
        err << "carledger-html: the page could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace

std::string shown(std::string_view s) { return values::shown_whole(s); }

// Arguments are checked completely before any file is touched, except that --help answers as soon
// as it is met.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Options& options) {
    std::optional<std::string> photos, output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << HELP;
            return 0;
        }
        // Points at the variable the option fills, so both options share the checks below. The
        // following word is taken as the value even if it starts with a dash.
        std::optional<std::string>* into = a == "--photos" ? &photos : a == "-o" ? &output : nullptr;
        if (!into) {
            if (!a.empty() && a[0] == '-') return usage(err, "unknown option " + a);
            return usage(err, "unexpected argument " + a);
        }
        if (i + 1 == args.size()) return usage(err, a + " needs a value");
        if (*into) return usage(err, a + " is given twice");
        *into = args[++i];
    }
    if (!output) return make_page(photos, out, err, options);

    namespace fs = std::filesystem;
    const fs::path target = fs::absolute(*output);
    for (records::File f :
         {records::File::RRCAT, records::File::ROSTER, records::File::SCALES, records::File::ROADNAME}) {
        std::error_code ec;
        // Compares the files themselves and not their names, so a link or another spelling of the
        // path is caught too. With the error code given, a target that does not exist yet counts
        // as different and does not throw.
        if (fs::equivalent(target, fs::path(records::file_def(f).name), ec)) {
            err << "carledger-html: " << shown(*output) << " is the record file " << records::file_def(f).name
                << "; the page is not written over it\n";
            return 1;
        }
    }
    // Lies in the target's own folder, because a rename cannot cross file systems. The process
    // number keeps two runs at once from sharing it.
    const fs::path partial = target.string() + ".partial-" + std::to_string(getpid());
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file) {
        err << "carledger-html: cannot write " << shown(*output) << ": " << shown(std::strerror(errno)) << "\n";
        return 1;
    }
    const int status = make_page(photos, file, err, options);
    // Closing flushes the last bytes, so a full disk may show only here; the stream is therefore
    // tested after it.
    file.close();
    std::error_code ec;
    if (status == 0 && !file.fail()) {
        fs::rename(partial, target, ec);
        if (!ec) return 0;
        err << "carledger-html: cannot write " << shown(*output) << ": " << shown(ec.message()) << "\n";
    } else if (status == 0) {
        err << "carledger-html: the page could not be written to " << shown(*output) << "\n";
    }
    // Every failure after the partial file was opened ends here, and an earlier page at the target
    // stays as it was.
    fs::remove(partial, ec);
    return 1;
}

}  // namespace html
