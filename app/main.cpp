// CARLEDGER: the program keeps a model railroader's equipment roster in four
// record files of the current folder.
#include <cstdio>
#include <unistd.h>

#include "app/devices.h"
#include "app/startup.h"
#include "platform/lp_printer.h"
#include "platform/ncurses_terminal.h"
#include "platform/system_clock.h"
#include "platform/system_speaker.h"
#include "records/record_file.h"
#include "reports/print_job.h"
#include "screen/screen.h"

int main() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("carledger needs a terminal\n", stderr);
        return 1;
    }
    platform::NcursesTerminal terminal;
    if (!terminal.ok()) {
        std::fprintf(stderr, "carledger: %s\n", terminal.error().c_str());
        return 1;
    }
    // Quitting from the request to enlarge the terminal ends the program as
    // the stop window's Esc does.
    terminal.on_quit([] { throw screen::EndProgram{}; });
    platform::SystemClock clock;
    platform::SystemSpeaker speaker;
    platform::LpPrinter printer;
    screen::install(terminal, clock, speaker);
    reports::set_printer(printer);
    connect_disk_faults();

    int status = 0;
    try {
        program_body();
    } catch (const screen::EndProgram& end) {
        // The stop window's Esc or the device-error window's Abort (status 1).
        status = end.status;
    }

    records::close_all();
    reports::set_printer(nullptr);
    screen::uninstall();
    terminal.end();
    if (!end_note().empty()) std::fprintf(stderr, "%s\n", end_note().c_str());
    return status;
}
