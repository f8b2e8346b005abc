// Reading CSV text (RFC 4180) with the line each row starts on.
//
// Fields are separated by commas; a field in double quotes may hold
// commas, line breaks and doubled quotes; rows end with LF, CR LF or CR.
// Blanks belong to the field. A UTF-8 byte-order mark ahead of the text is
// dropped. Empty lines between rows are skipped. A quote inside an
// unquoted field, text after a closing quote, or a quoted field that never
// closes ends the reading with the line and column where it stands.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

struct CsvRow {
    int line = 0;                     // the line the row starts on, from 1
    std::vector<std::string> fields;
};

struct CsvSyntaxError {
    int line = 0;
    int column = 0;                   // the character on the line, from 1; 0 the row
    std::string reason;
};

// Calls on_row for every row in order; false with the error when the
// text is not well-formed CSV (rows before it have been handed over).
bool read_csv(std::string_view text, const std::function<void(CsvRow&)>& on_row, CsvSyntaxError& error);

}  // namespace csv
