// Print structures: fixed images of printer bytes with fields filled at print time.
//
// A structure is built once from its lines, each a list of pieces at 1-based
// columns: constant text, a string field (a record field or variable, cut or
// blank-padded to its width), a number field (a display shape), the report
// date (style 4, 21 columns) or the page number of the report it is printed
// in. A text line is written as its columns up to its last piece followed by
// carriage return and line feed; raw() segments are written exactly as given.
// Pieces of a line must not overlap and must lie in column order.
//
// Sources are read at the moment the structure is printed, so a structure
// refers to record buffers and variables that outlive it (the global record
// buffers, a procedure's counters). A text byte below 32 (code 0 of a
// buffer cleared to low values, or a control code stored by another tool)
// prints as a blank; every other byte goes out as stored.
//
// lines() is the number of line feeds in the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/fields.h"
#include "screen/format.h"

namespace reports {

class Report;

// One piece of a printed line.
struct Piece {
    enum class Kind { Literal, Text, Number, ReportDate, PageNumber };
    Kind kind = Kind::Literal;
    std::string literal;                  // Literal
    const char* data = nullptr;           // Text: the source bytes
    std::size_t size = 0;                 //       and how many there are
    const std::int64_t* units = nullptr;  // Number: the source value
    int places = 0;                       //         its decimals
    screen::NumberShape shape{};          // Number, PageNumber
    int width = 0;                        // columns the piece covers
};

Piece literal(std::string_view text);
Piece repeat(char ch, int count);
Piece text(const char* data, std::size_t size, int width);
template <std::size_t N>
Piece text(const records::Text<N>& field, int width = static_cast<int>(N)) {
    return text(field.data(), N, width);
}
Piece number(const std::int64_t& units, int places, screen::NumberShape shape);
template <int I, int P>
Piece number(const records::Decimal<I, P>& field, screen::NumberShape shape) {
    return number(field.units, P, shape);
}
Piece report_date();
Piece page_number(screen::NumberShape shape = screen::SHAPE_3);

// A piece at its 1-based column; a plain text is a constant piece.
struct At {
    At(int col, Piece p) : column(col), piece(std::move(p)) {}
    At(int col, const char* constant) : column(col), piece(literal(constant)) {}
    int column;
    Piece piece;
};

// A segment of a structure's image: a text line, or raw bytes.
struct Segment {
    std::vector<At> pieces;
    std::string raw;
    bool is_raw = false;
};

Segment line(std::initializer_list<At> pieces);
Segment blank_line();  // carriage return, line feed
Segment raw(std::string_view bytes);

class PrintStructure {
public:
    PrintStructure(std::initializer_list<Segment> segments);

    int lines() const { return lines_; }
    const std::string& image() const { return image_; }  // with every field blank

    // Appends the image with its fields filled to out.
    void fill_into(std::string& out, const Report& report) const;

private:
    struct Slot {
        std::size_t offset;
        Piece piece;
    };
    std::string image_;
    std::vector<Slot> slots_;
    int lines_ = 0;
};

}  // namespace reports
