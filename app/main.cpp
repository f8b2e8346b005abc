// CARLEDGER: the program keeps a model railroader's equipment roster in four
// record files of the current folder.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "about/command_line.h"
#include "app/devices.h"
#include "app/startup.h"
#include "platform/lp_printer.h"
#include "platform/ncurses_terminal.h"
#include "platform/system_clock.h"
#include "platform/system_speaker.h"
#include "records/record_file.h"
#include "reports/print_job.h"
#include "screen/screen.h"

namespace {

constexpr char USAGE[] =
    "Usage: carledger\n"
    "       carledger --help\n"
    "       carledger --version\n";

// clang-format off
const std::string HELP = std::string(USAGE) +
    "\n"
    "Keeps a model railroader's roster of equipment in four record files of the\n"
    "current folder (RRCAT.DAT, ROSTER.DAT, SCALES.DAT, ROADNAME.DAT), made empty\n"
    "at the first start. Needs a terminal of at least 80 x 25 and is worked from\n"
    "the keyboard: F1 help, Enter choose, Esc back, F10 save, Ins add, Del delete,\n"
    "F12 leave a screen at once. Rosters print through lp to the default\n"
    "destination of the print system.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and the SQLite and ncurses libraries and end\n"
    "\n"
    "carledger-csv moves the records to and from CSV. man carledger tells more.\n";
// clang-format on

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto status = about::standard_option("carledger", HELP, args, std::cout, std::cerr)) return *status;
    if (!args.empty()) {
        const std::string& a = args.front();
        return about::wrong_command_line(
            "carledger", a.size() > 1 && a[0] == '-' ? "unknown option " + a : "unexpected argument " + a, USAGE,
            std::cerr);
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("carledger needs a terminal\n", stderr);
        return 1;
    }
    platform::NcursesTerminal terminal;
    if (!terminal.ok()) {
        std::fprintf(stderr, "carledger: %s\n", terminal.error().c_str());
        return 1;
    }
    platform::SystemClock clock;
    platform::SystemSpeaker speaker;
    platform::LpPrinter printer;
    screen::install(terminal, clock, speaker);
    reports::set_printer(printer);
    connect_disk_faults();

    int status = 0;
    bool hang_up = false;
    try {
        program_body();
    } catch (const screen::EndProgram& end) {
        // The stop window's Esc, the device-error window's Abort (status 1),
        // a quit from the request to enlarge the terminal, a lost terminal.
        status = end.status;
        hang_up = end.terminal_lost;
    }

    records::close_all();
    reports::set_printer(nullptr);
    screen::uninstall();
    terminal.end();
    if (hang_up) {
        // Ends as a hang-up does, now that the terminal is put back; where
        // hang-ups are ignored (nohup), with the status a shell gives one.
        std::raise(SIGHUP);
        return 128 + SIGHUP;
    }
    if (!end_note().empty()) std::fprintf(stderr, "%s\n", end_note().c_str());
    return status;
}
