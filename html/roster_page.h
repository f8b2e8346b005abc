// The roster page: one self-contained HTML5 file of the whole roster.
//
// The page holds every roster record with every field and its notes, the
// railroad names beside the marks, a summary of pieces, cost and value by
// category-type, by railroad and by scale (exact cents), and the date it
// was made. It makes no request outside itself: its style and script are
// inline and allowed by their hashes in its Content-Security-Policy,
// images only as data: URIs. Without JavaScript it shows the roster as a
// plain table in the order the records were added (the caller adds them
// by record number); with it, a list drawn a screenful at a time with a
// search box, filters, sorting by any column, totals of the rows shown and
// the photos. Every stored text is escaped for the place it stands in.
//
// Use: add the railroads, then the roster records in order, then write.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "records/files.h"

namespace html {

class RosterPage {
public:
    explicit RosterPage(std::string made) : made_(std::move(made)) {}

    // A railroad of ROADNAME.DAT: its name shows beside its marks.
    void add_railroad(const records::RoaRecord& roa);
    // A roster record with its notes; photo is its data URI or empty.
    void add_record(const records::RosRecord& ros, const std::string& photo);
    std::int64_t records() const { return count_; }

    // Writes the whole page; false when out failed.
    bool write(std::ostream& out) const;

private:
    struct Sums {
        std::string shown;  // the first spelling met
        std::int64_t pieces = 0, cost = 0, value = 0;
    };
    using Groups = std::map<std::string, Sums>;  // by the key's form of the value
    void write_summary(std::string& page) const;
    void write_group(std::string& page, const char* heading, const char* what, const Groups& groups) const;

    std::string made_;
    std::map<std::string, std::string> railroad_names_;  // key form of the marks -> name
    std::map<std::string, std::string> names_used_;      // marks as stored -> name, for the script
    std::string table_rows_, json_rows_;
    Groups by_category_, by_railroad_, by_scale_;
    Sums all_;
    std::int64_t count_ = 0;
};

// Whole cents as the forms show money: 1,234.50, -0.05.
std::string money(std::int64_t cents);

}  // namespace html
