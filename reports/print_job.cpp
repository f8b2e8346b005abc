/*
 * Collects the bytes of a print job in memory, moves them in chunks to a spool and hands the
 * finished spool to the installed printer device. Callers add bytes through job() or print_bytes()
 * and then call submit_job(), which loops over printing, fault window and retry and leaves its
 * outcome for error_code() and error_text(). Pending bytes, spool, device pointer and last result
 * are shared by all callers, so there is one job at a time.
 */
#include "reports/print_job.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/print_spool.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace reports {

namespace {

constexpr std::size_t SPOOL_AT = 64 * 1024;
constexpr std::int32_t DAY = 24 * 60 * 60 * 100;  // hundredths
constexpr std::int32_t SHOW_WAITING_AFTER = 100;  // hundredths
constexpr std::string_view WAITING_TEXT = "WAITING FOR THE PRINTER - F12 TO STOP";

platform::PrinterDevice* device = nullptr;
platform::PrintSpool spool;
std::string pending;
int last_code = 0;
std::string last_text;

void record(int code) {
    last_code = code;
    switch (code) {
    case 0: last_text.clear(); break;
    case PRINTER_OUT_OF_PAPER: last_text = "PRINTER OUT OF PAPER"; break;
    default: last_text = "DEVICE NOT READY"; break;
    }
}

void spool_pending() {
    spool.append(pending);
    pending.clear();
}

// Drops the keys typed while the printer works; false on Ctrl+Esc.
bool keep_waiting() {
    bool stop = false;
    // The queue is emptied to the end even after Ctrl+Esc turns up, so leftover keys do not answer
    // the next window.
    while (screen::key_waiting() != 0) {
        if (screen::read_key() == screen::keys::CTRL_ESC) stop = true;
    }
    return !stop;
}

void drop_job() {
    pending.clear();
    spool.clear();
}

}  // namespace

void set_printer(platform::PrinterDevice& d) { device = &d; }
void set_printer(platform::PrinterDevice* d) { device = d; }
platform::PrinterDevice* printer() { return device; }

std::string& job() {
    // The size is tested before the caller adds to it: with 65,000 bytes pending, a 2,000-byte
    // append gives 67,000, which stay in memory until the next call. That call clears the string,
    // so offsets into it do not hold across calls.
    if (pending.size() >= SPOOL_AT) spool_pending();
    return pending;
}

void print_bytes(std::string_view bytes) { job() += bytes; }

void submit_job() {
    spool_pending();
    if (spool.empty()) {
        record(0);
        return;
    }
    if (!device) {
        drop_job();
        record(PRINTER_NOT_READY);
        return;
    }
    for (;;) {
        bool took = false;
        {
            // A printer that takes the job within a second changes nothing
            // on the screen; a longer wait shows that the program waits.
            const std::int32_t started = screen::time_of_day();
            // Lives in the inner block so that the waiting line is gone before the fault window
            // opens.
            std::optional<screen::WaitingLine> waiting;
            took = device->submit_spool(spool, [&] {
                // Adding DAY keeps the difference right across midnight: from 8,639,950 to 100
                // gives 150 hundredths, not a negative number.
                const std::int32_t passed = (screen::time_of_day() - started + DAY) % DAY;
                if (!waiting && passed > SHOW_WAITING_AFTER) waiting.emplace(WAITING_TEXT);
                return keep_waiting();
            });
        }
        if (took) {
            drop_job();
            record(0);
            return;
        }
        const bool paper_out = device->out_of_paper();
        screen::DeviceAnswer answer = screen::DeviceAnswer::Fail;
        try {
            answer = screen::device_error(
                device->name(), paper_out ? screen::FAULT_PAPER_OUT : screen::FAULT_PRINTER_OFFLINE, device->fault());
        } catch (...) {
            drop_job();  // Abort: the program ends
            throw;
        }
        switch (answer) {
        // Goes round the for loop without dropping the job, so the same spool is submitted again.
        case screen::DeviceAnswer::Retry: continue;
        case screen::DeviceAnswer::Ignore:
            drop_job();
            record(0);
            return;
        case screen::DeviceAnswer::Fail:
            drop_job();
            record(paper_out ? PRINTER_OUT_OF_PAPER : PRINTER_NOT_READY);
            return;
        }
    }
}

int error_code() { return last_code; }
const std::string& error_text() { return last_text; }

}  // namespace reports
