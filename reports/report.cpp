/*
 * Turns a sequence of print structures into pages of the print job being collected. print() drives
 * it: it opens the report on demand, decides page breaks from body_lines_ and sends text through
 * write(), so the count must be up to date before a footer works out its padding from it.
 */
#include "reports/report.h"

#include "reports/print_job.h"
#include "reports/shared_structures.h"

namespace reports {

void Report::open() {
    if (open_) return;
    body_lines_ = 0;
    page_number_ = 0;
    open_ = true;
    page_heading();
}

void Report::print(const PrintStructure& structure) {
    if (!open_) open();
    if (&structure == heading_) {
        page_heading();
        return;
    }
    if (&structure == footer_) {
        page_footer();
        return;
    }
    const int n = structure.lines();
    if (page_length_ > 0 && body_lines_ + n > page_length_) {
        // A 60-line structure on a 50-line page goes out whole and leaves the count at 60, so the
        // next break writes a heading but no footer.
        if (body_lines_ <= page_length_) page_footer();
        page_heading();
    }
    write(structure);
    body_lines_ += n;
}

void Report::close() {
    if (!open_) return;
    page_footer();
    open_ = false;
}

void Report::page_heading() {
    ++page_number_;
    if (heading_) write(*heading_);
    body_lines_ = 0;
}

void Report::page_footer() {
    if (!footer_) return;
    const int pad = page_length_ > 0 && body_lines_ <= page_length_ ? page_length_ - body_lines_ : 0;
    std::string& out = job();
    out += '\r';
    out.append(static_cast<std::size_t>(pad), '\n');
    write(*footer_);
    body_lines_ += pad + footer_->lines();
}

void Report::write(const PrintStructure& structure) { structure.fill_into(job(), *this); }

void send_carriage_return() {
    Report tiny(0, nullptr, nullptr);
    tiny.print(CARRIAGE_RETURN);
    tiny.close();
}

}  // namespace reports
