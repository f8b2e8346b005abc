#include "about/command_line.h"

#include <cstdio>

#include "about/version.h"
#include "platform/ncurses_terminal.h"
#include "records/sqlite_version.h"

namespace about {

namespace {

constexpr std::size_t LONGEST_PROBLEM = 200;

// Control characters (below 32, 127 and the C1 codes U+0080-U+009F, which
// come as C2 80-C2 9F in UTF-8) written as U+001B.
std::string shown(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (out.size() >= LONGEST_PROBLEM && (c & 0xC0) != 0x80) break;  // cut between characters
        unsigned code = c;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            code = static_cast<unsigned char>(text[++i]);
        else if (c >= 32 && c != 127) {
            out += text[i];
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "U+%04X", code);
        out += buf;
    }
    return out;
}

}  // namespace

std::optional<int> standard_option(std::string_view program, std::string_view help,
                                   const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err) {
    for (const std::string& a : args) {
        if (a != "--help" && a != "-h" && a != "--version") continue;
        if (a == "--version") out << version_text(program);
        else out << help;
        if (out.flush()) return 0;
        err << program << ": cannot write to standard output\n";
        return 1;
    }
    return std::nullopt;
}

std::string version_text(std::string_view program) {
    std::string first(program);
    if (program != "carledger") first += " (carledger)";
    return first + " " + VERSION + "\nSQLite " + records::sqlite_version() + "\n" +
           platform::curses_library_version() + "\n";
}

int wrong_command_line(std::string_view program, std::string_view problem, std::string_view usage,
                       std::ostream& err) {
    err << program << ": " << shown(problem) << "\n" << usage;
    return 2;
}

}  // namespace about
