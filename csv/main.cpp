// carledger-csv: the roster and its lookup files to and from CSV.
#include <iostream>
#include <string>
#include <vector>

#include "csv/command.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = csv::run(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
