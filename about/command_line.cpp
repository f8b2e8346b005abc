/*
 * Answers the options common to the executables and words the refusal of a command line. Nothing
 * here ends the process: each int returned is an exit status for main to return.
 */
#include "about/command_line.h"

#include "about/version.h"
#include "platform/ncurses_terminal.h"
#include "records/sqlite_version.h"
#include "values/shown.h"

namespace about {

namespace {

constexpr std::size_t LONGEST_PROBLEM = 200;

// The problem as a message shows it, cut between characters once it has
// taken LONGEST_PROBLEM bytes.
std::string shown(std::string_view text) {
    std::string out;
    // The limit is tested on the shown bytes before each step: of six-byte forms such as U+001B,
    // the 34th still goes in at 198 and out ends at 204.
    for (std::size_t i = 0; i < text.size() && out.size() < LONGEST_PROBLEM;) i += values::append_shown(out, text, i);
    return out;
}

}  // namespace

std::optional<int> standard_option(std::string_view program, std::string_view help,
                                   const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    for (const std::string& a : args) {
        // Other arguments are passed over unjudged, so "foo --help" still gets the help.
        if (a != "--help" && a != "-h" && a != "--version") continue;
        if (a == "--version")
            out << version_text(program);
        else
            out << help;
        // Buffered text may fail only when flushed, so the stream is tested after that.
        if (out.flush()) return 0;
        err << program << ": cannot write to standard output\n";
        return 1;
    }
    return std::nullopt;
}

std::string version_text(std::string_view program) {
    std::string first(program);
    if (program != "carledger") first += " (carledger)";
    return first + " " + VERSION + "\nSQLite " + records::sqlite_version() + "\n" + platform::curses_library_version() +
           "\n";
}

int wrong_command_line(std::string_view program, std::string_view problem, std::string_view usage, std::ostream& err) {
    err << program << ": " << shown(problem) << "\n" << usage;
    return 2;
}

}  // namespace about
