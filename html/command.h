// The command line of carledger-html.
//
//   carledger-html [--photos DIR] [-o FILE]
//   carledger-html --help
//
// Run in the folder of the record files, it writes the roster page
// (roster_page.h) to standard output, or to FILE: written under a
// temporary name beside it and renamed when whole, so that FILE is either
// the old page or the new one; a FILE that is one of the record files is
// refused. The files are opened and refused as
// carledger-csv opens them (held by CARLEDGER, missing, foreign or
// damaged); a photo that cannot be read is skipped with a warning naming
// it. Messages go to err, one line each, control characters shown as
// U+001B. Above 10,000 records a progress line is kept on err when
// progress is true (standard error is a terminal).
//
// run() takes the arguments after the program's name and answers the exit
// status: 0 done, 1 refused, 2 a wrong command line.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace html {

struct Options {
    bool progress = false;
    std::string made;  // the page's date and time of making; now when empty
};

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Options& options = {});

// The --help text.
extern const char* const HELP;

// s as a message shows it (values/shown.h), whole.
std::string shown(std::string_view s);

}  // namespace html
