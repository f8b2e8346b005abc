// carledger-csv: the roster and its lookup files to and from CSV.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "about/command_line.h"
#include "csv/command.h"
#include "csv/restore.h"
#include "csv/shown.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // The command reports its failures as values; this is the last word for
    // anything else, so that no exception ends the process unreported.
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        const std::string help = std::string(csv::HELP) + csv::BACKUP_HELP;
        if (auto status = about::standard_option("carledger-csv", help, args, std::cout, std::cerr)) return *status;
        int status = csv::run(args, std::cout, std::cerr);
        std::cout.flush();
        return status;
    } catch (const std::exception& e) {
        std::cerr << "carledger-csv: stopped by an unexpected error: " << csv::shown(e.what()) << "\n";
    } catch (...) {
        std::cerr << "carledger-csv: stopped by an unexpected error\n";
    }
    return 1;
}
