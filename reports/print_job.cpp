#include "reports/print_job.h"

#include "screen/screen.h"

namespace reports {

namespace {

platform::PrinterDevice* device = nullptr;
std::string collected;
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

}  // namespace

void set_printer(platform::PrinterDevice& d) { device = &d; }
void set_printer(platform::PrinterDevice* d) { device = d; }
platform::PrinterDevice* printer() { return device ? device : screen::printer(); }

void print_bytes(std::string_view bytes) { collected += bytes; }
std::string& job() { return collected; }

void submit_job() {
    std::string bytes;
    bytes.swap(collected);
    if (bytes.empty()) {
        record(0);
        return;
    }
    platform::PrinterDevice* const dev = printer();
    if (!dev) {
        record(PRINTER_NOT_READY);
        return;
    }
    for (;;) {
        if (dev->submit(bytes)) {
            record(0);
            return;
        }
        const bool paper_out = dev->out_of_paper();
        switch (screen::device_error(dev->name(), paper_out ? screen::FAULT_PAPER_OUT
                                                            : screen::FAULT_PRINTER_OFFLINE)) {
            case screen::DeviceAnswer::Retry: continue;
            case screen::DeviceAnswer::Ignore: record(0); return;
            case screen::DeviceAnswer::Fail:
                record(paper_out ? PRINTER_OUT_OF_PAPER : PRINTER_NOT_READY);
                return;
        }
    }
}

int error_code() { return last_code; }
const std::string& error_text() { return last_text; }

}  // namespace reports
