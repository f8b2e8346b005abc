// Writing CSV text (RFC 4180): fields separated by commas, rows ended by
// CR LF, a field put in double quotes (its quotes doubled) when it holds a
// comma, a quote, a line break or leading or trailing blanks. Output is
// kept in a buffer and written out, and flushed, in large pieces.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace csv {

class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}
    ~CsvWriter() { flush(); }
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    void field(std::string_view value);
    void end_row();
    void flush();
    bool failed() const { return out_.fail(); }
    int error() const { return error_; }  // the errno of the first write that failed; 0 none known

private:
    std::ostream& out_;
    std::string buf_;
    bool row_started_ = false;
    int error_ = 0;
};

}  // namespace csv
