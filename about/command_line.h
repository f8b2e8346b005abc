// The options every CARLEDGER executable answers alike, before it reads the
// rest of its command line:
//
//   --help, -h   the executable's help to standard output
//   --version    its name and version, then the SQLite and ncurses libraries
//                the process runs with, to standard output
//
// Neither needs a terminal or touches a file. An executable wires them first
// thing in main:
//
//   std::vector<std::string> args(argv + 1, argv + argc);
//   if (auto status = about::standard_option("carledger-html", HELP, args, std::cout, std::cerr))
//       return *status;
//
// and refuses what else it cannot read with wrong_command_line(), so that
// every executable ends 0 done, 1 refused, 2 wrong command line.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace about {

// When args hold --help, -h or --version (the first of them counts), writes
// the help or version_text(program) to out and answers 0, or 1 with one line
// on err when out could not take it (a full disk, a closed pipe). No value
// when args hold none of them.
std::optional<int> standard_option(std::string_view program, std::string_view help,
                                   const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The --version text: "carledger 1.1" for the program itself, "NAME
// (carledger) 1.1" for a companion, then "SQLite 3.40.1" and
// "ncurses 6.4.20221231" as the libraries loaded report themselves, a line
// each.
std::string version_text(std::string_view program);

// Writes "program: problem" and then usage to err and answers 2. Control
// characters in problem are shown as U+001B and the like, and a problem
// longer than 200 characters is cut.
int wrong_command_line(std::string_view program, std::string_view problem, std::string_view usage, std::ostream& err);

}  // namespace about
