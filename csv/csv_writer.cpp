/*
 * Collects CSV rows in memory and passes them to the stream in pieces of 64 KB or more, with a
 * smaller last one.
 */
#include "csv/csv_writer.h"

#include <csv.h>

#include <cerrno>

namespace csv {

void CsvWriter::field(std::string_view value) {
    if (row_started_) buf_.push_back(',');
    row_started_ = true;
    bool quote = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                 (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!quote) {
        buf_.append(value);
        return;
    }
    std::size_t at = buf_.size();
    // The first call has no room to write into and just measures: a"b takes 6 bytes, counting the
    // outer quotes and the doubled one.
    std::size_t need = csv_write(nullptr, 0, value.data(), value.size());
    buf_.resize(at + need);
    csv_write(buf_.data() + at, need, value.data(), value.size());
}

void CsvWriter::end_row() {
    buf_ += "\r\n";
    row_started_ = false;
    if (buf_.size() >= 1 << 16) flush();
}

void CsvWriter::flush() {
    if (buf_.empty()) return;
    errno = 0;
    out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    out_.flush();
    // Later failures leave the first cause standing.
    if (out_.fail() && error_ == 0) error_ = errno;
    buf_.clear();
}

}  // namespace csv
