// carledger-csv: the roster and its lookup files to and from CSV.
#include <iostream>
#include <string>
#include <vector>

#include "about/command_line.h"
#include "csv/command.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto status = about::standard_option("carledger-csv", csv::HELP, args, std::cout, std::cerr)) return *status;
    int status = csv::run(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
