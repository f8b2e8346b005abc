// The system printer: each job goes to the print command `lp`.
//
// submit_spool() hands the job to the print system's text filter so that it
// comes out as laid out on a modern printer, leaving the print images as
// they are (CupsText below), and starts, found on PATH and without a shell,
//
//   lp -s -o document-format=text/plain -o cpi=C -o lpi=6.4
//      -o page-left=18 -o page-right=18 -o page-top=18 -o page-bottom=18
//
// (the default destination; -s keeps it from printing the request id over
// the screen; C is CupsText's cpi()) with the converted job, an unnamed
// temporary file, as its standard input, which it reads whole. Its standard
// output is discarded and its error output kept, so neither reaches the
// screen. While lp runs, keep_waiting() is called every hundredth or so.
//
// A printer fault, submit_spool() false with fault() saying which: lp
// missing ("lp not found ...") or not started; lp ending with a status other than 0 (fault() is
// its error text, or its status when it said nothing); lp ending with part
// of the job unread; lp not finished within the time limit (30 s unless
// given), or keep_waiting() false: lp and whatever it started are then
// ended. The device is named "PRN".
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer.h"

namespace platform {

// The job as the print system's text filter reads it: code page 437
// converted to UTF-8 with the display's table (carriage return, line feed
// and form feed kept, code 0 a blank, the other control codes their PC
// glyphs, so that no control code reaches the filter), and a form feed put
// in where a page of 66 lines ends without one. convert() takes the job in
// pieces, in order, and appends the converted bytes to out.
//
// widest_line() is the most columns any line of the job reaches; cpi() the
// characters per inch that fit it on Letter and A4: "10.5" up to 80
// columns, "17" beyond. At 6.4 lines per inch and 18-point margins a sheet
// holds more than 66 lines on both papers, so the form feed, never the
// paper, ends each page.
class CupsText {
public:
    static constexpr int PAGE_LINES = 66;
    static constexpr int NARROW_COLUMNS = 80;

    void convert(std::string_view cp437, std::string& out);
    int widest_line() const { return widest_; }
    std::string cpi() const { return widest_ <= NARROW_COLUMNS ? "10.5" : "17"; }

private:
    int lines_ = 0;
    int column_ = 0;
    int widest_ = 0;
    bool page_done_ = false;
};

// lp's arguments (after its name) for a job printed at `cpi`.
std::vector<std::string> lp_arguments(std::string_view cpi);

class LpPrinter : public PrinterDevice {
public:
    explicit LpPrinter(std::chrono::milliseconds time_limit = std::chrono::seconds(30)) : time_limit_(time_limit) {}

    std::string name() const override { return "PRN"; }
    bool submit(std::string_view bytes) override;
    bool submit_spool(const PrintSpool& job, const KeepWaiting& keep_waiting) override;
    std::string fault() const override { return fault_; }

private:
    bool fail(std::string text);

    std::chrono::milliseconds time_limit_;
    std::string fault_;
};

}  // namespace platform
