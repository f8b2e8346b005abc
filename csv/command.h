// The command line of carledger-csv: export, import and --help.
//
//   carledger-csv export [ROSTER|RRCAT|SCALES|ROADNAME]
//   carledger-csv import ROSTER|RRCAT|SCALES|ROADNAME FILE.csv [--update] [--dry-run]
//                        [--add-lookups] [--allow-copies]
//   carledger-csv --help
//   carledger-csv --version     (answered by main, as every executable does)
//
// run() takes the arguments after the program's name and answers the exit
// status: 0 done, 1 refused (a file, a bad row), 2 a wrong command line.
// Text from the command line that a message repeats is shown as shown.h
// shows outside text. When err is standard error and a terminal, long
// imports and exports show their progress there.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace csv {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The --help text.
extern const char* const HELP;

}  // namespace csv
