// The columns of a record file's CSV form and the entry rules each value
// is held to on import.
//
// A file's columns are its fields, named as the record files name them
// (README, "Record files"): a lookup file's in record order, the roster's
// in the order of the DELUXE record form, NOTES last. Widths, kinds and decimals come from the file's layout; the rules
// add what the entry forms ask of each field: letters a-z turned to
// capitals, required (not blank, not zero), the digits the form takes
// before the point, and the lookup file the value must stand in.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "records/layout.h"

namespace csv {

struct Lookup {
    records::File file;      // the lookup file
    std::string_view field;  // its field that the value must match by key
    std::string_view what;   // "category-type", "scale", "railroad"
};

struct Column {
    std::string_view name;           // the header name
    const records::FieldDef* field;  // the field (or the notes) it fills
    bool notes = false;              // the notes memo: lines of a text box
    bool record_number = false;      // given after the highest when blank
    bool upper = false;
    bool required = false;
    int whole_digits = 0;  // numbers: digits before the point the form takes
    bool money = false;    // dollars and cents: a "$" is allowed
    std::optional<Lookup> lookup = std::nullopt;
};

// The columns of file f, in export order.
const std::vector<Column>& columns_of(records::File f);

// The file whose CSV name ("ROSTER", "RRCAT", "SCALES", "ROADNAME") is
// given, letters in any case; nothing for another name.
std::optional<records::File> file_named(std::string_view name);

// The width of a notes row and the rows of the notes box.
inline constexpr int NOTES_ROW = 60;
inline constexpr int NOTES_ROWS = 3;

}  // namespace csv
