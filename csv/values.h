// Field values in their CSV form, both ways.
//
// Export: texts as UTF-8 without their padding; numbers as a spreadsheet
// reads them (cents as 123.45, whole numbers as digits, a minus sign for
// negatives); the notes as their rows of the text box, one line each,
// without trailing blank rows.
//
// Import: a cell is checked as the entry form checks what is typed, and
// either fills the field or answers the reason it is refused. Texts must
// be UTF-8 of characters that code page 437 has, without control
// characters; leading and trailing blanks go (the fields are
// left-justified and padded), upper-case fields get capitals for a-z, and
// the rest must fit the width. Numbers take an optional sign, digits (with
// thousands commas where they belong) and, for decimals, up to the
// field's places after a point; money (cost and value) may also have a
// dollar sign after the sign, as spreadsheets write it ("$1,200.00",
// "-$5.00"). Values from the cell that a reason shows are shown as
// shown.h shows outside text. Notes take line breaks (LF, CR LF or CR):
// each line starts a row of the box, and a line longer than a row wraps at
// its last blank that fits, as the box wraps typing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "csv/columns.h"

namespace csv {

void export_text(const char* cp437, int width, std::string& out);
void export_number(std::int64_t units, int places, std::string& out);
void export_notes(const char* cp437, std::string& out);

// Each returns "" when the value was taken, else the reason.
std::string import_text(std::string_view cell, const Column& col, char* out);
std::string import_number(std::string_view cell, const Column& col, std::int64_t& units);
std::string import_notes(std::string_view cell, char* out);

// The cell as code-page-437 text, or the reason it is not one
// (line breaks kept as '\n' when allowed).
std::string to_cp437(std::string_view cell, bool line_breaks, std::string& out);

}  // namespace csv
