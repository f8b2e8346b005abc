// A report: page length, page heading and footer, page number and body lines.
//
// Page headings do not count against the page length: a page holds its
// heading, then at most page-length body lines, then its footer. Page length
// 0 means the report never breaks pages.
//
// open() on a closed report sets the body line count and page number to 0,
// marks it open and prints the page heading; an open report is left alone.
// print() opens a closed report first. The report's own heading or footer
// given to print() is printed as a page heading or page footer. Any other
// structure of n lines is preceded, when the report has a page length and
// body lines + n exceeds it, by the page footer (only while the body line
// count has not passed the page length) and the page heading; then it is
// filled and written and n is added to the body line count.
// close() on an open report prints the page footer and marks it closed.
//
// A page heading adds 1 to the page number, prints the heading if there is
// one and sets the body line count to 0. A page footer, when the report has
// one, writes a carriage return and as many line feeds as the page still has
// body lines (none when the report has no page length or the count has passed
// it), then the footer, and counts all of them as body lines.
//
// Everything is written to the print job being collected (print_job.h).
// `date` is the report date that date fields print; the report procedure
// sets it.
#pragma once

#include "platform/clock.h"
#include "reports/print_structure.h"

namespace reports {

class Report {
public:
    Report(int page_length, const PrintStructure* heading, const PrintStructure* footer)
        : page_length_(page_length), heading_(heading), footer_(footer) {}

    void open();
    void print(const PrintStructure& structure);
    void close();

    bool is_open() const { return open_; }
    int page_number() const { return page_number_; }
    int body_lines() const { return body_lines_; }
    int page_length() const { return page_length_; }

    platform::Date date;

private:
    void page_heading();
    void page_footer();
    void write(const PrintStructure& structure);

    int page_length_;
    const PrintStructure* heading_;
    const PrintStructure* footer_;
    int page_number_ = 0;
    int body_lines_ = 0;
    bool open_ = false;
};

// The tiny report every report procedure sends first: one carriage return.
void send_carriage_return();

}  // namespace reports
