// carledger-html: the whole roster as one offline web page.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "about/command_line.h"
#include "html/command.h"

int main(int argc, char** argv) {
    try {
        std::ios::sync_with_stdio(false);
        std::vector<std::string> args(argv + 1, argv + argc);
        // A status here means the option was dealt with, so the program ends before run() sees the
        // arguments.
        if (auto status = about::standard_option("carledger-html", html::HELP, args, std::cout, std::cerr))
            return *status;
        html::Options options;
        options.progress = isatty(STDERR_FILENO) == 1;
        const int status = html::run(args, std::cout, std::cerr, options);
        std::cout.flush();
        return status;
    } catch (const std::exception& e) {
        // shown() keeps the message on one line even when what() holds control characters; status
        // 1 is the same as run()'s for a refusal.
        std::cerr << "carledger-html: " << html::shown(e.what()) << "\n";
        return 1;
    }
}
