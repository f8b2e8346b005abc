// Reading CSV text (RFC 4180) piece by piece, with the line each row
// starts on.
//
// Fields are separated by commas; a field in double quotes may hold
// commas, line breaks and doubled quotes; rows end with LF, CR LF or CR.
// Blanks belong to the field. A UTF-8 byte-order mark ahead of the text is
// dropped. Empty lines between rows are skipped. A quote inside an
// unquoted field, text after a closing quote, or a quoted field that never
// closes ends the reading with the line and column where it stands. The
// pieces may be cut anywhere, even between the CR and the LF of a line end.
#pragma once

#include <csv.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

struct CsvRow {
    int line = 0;  // the line the row starts on, from 1
    std::vector<std::string> fields;
};

struct CsvSyntaxError {
    int line = 0;
    int column = 0;  // the character on the line, from 1; 0 the row
    std::string reason;
};

class CsvReader {
public:
    // on_row is called for every row in order; the row is lent for the call.
    explicit CsvReader(std::function<void(CsvRow&)> on_row);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // The next piece of the text; false once the text is not well-formed
    // (rows before the fault have been handed over).
    bool feed(std::string_view piece);
    // The end of the text: the last row, if it has no line end; false when
    // a quoted field never closes.
    bool finish();
    const CsvSyntaxError& error() const { return error_; }

private:
    static void on_field(void* s, std::size_t len, void* data);
    static void on_row_end(int, void* data);

    csv_parser parser_;
    bool parser_ready_ = false;
    std::function<void(CsvRow&)> on_row_;
    CsvRow row_;
    std::size_t used_ = 0;  // fields of row_ filled so far
    bool row_open_ = false;
    bool started_ = false;
    bool after_cr_ = false;  // the last piece ended with a CR
    int line_ = 1;
    int column_base_ = 0;  // characters of the line in earlier pieces
    bool ok_ = true;
    CsvSyntaxError error_;
};

}  // namespace csv
