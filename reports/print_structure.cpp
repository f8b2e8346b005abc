/*
 * Builds printable blocks once and fills in their changing fields at print time. Small factory
 * functions describe pieces, line() and raw() gather them into segments, and the PrintStructure
 * constructor flattens these into one byte image plus a list of slots for the fields. fill_into()
 * then copies the image to the output and writes the current values over the slots, so columns are
 * not worked out again. Text and number pieces hold addresses of their sources, which must stay
 * alive as long as the structure is printed.
 */
#include "reports/print_structure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "reports/report.h"

namespace reports {

Piece literal(std::string_view text) {
    Piece p;
    p.kind = Piece::Kind::Literal;
    p.literal = std::string(text);
    p.width = static_cast<int>(text.size());
    return p;
}

Piece repeat(char ch, int count) { return literal(std::string(static_cast<std::size_t>(count), ch)); }

Piece text(const char* data, std::size_t size, int width) {
    Piece p;
    p.kind = Piece::Kind::Text;
    p.data = data;
    p.size = size;
    p.width = width;
    return p;
}

// Takes a reference but keeps its address, so a temporary or a short-lived local must not be
// passed.
Piece number(const std::int64_t& units, int places, screen::NumberShape shape) {
    Piece p;
    p.kind = Piece::Kind::Number;
    p.units = &units;
    p.places = places;
    p.shape = shape;
    p.width = shape.width();
    return p;
}

Piece report_date() {
    Piece p;
    p.kind = Piece::Kind::ReportDate;
    p.width = 21;
    return p;
}

Piece page_number(screen::NumberShape shape) {
    Piece p;
    p.kind = Piece::Kind::PageNumber;
    p.shape = shape;
    p.width = shape.width();
    return p;
}

Segment line(std::initializer_list<At> pieces) {
    Segment s;
    s.pieces = pieces;
    return s;
}

Segment blank_line() { return raw("\r\n"); }

Segment raw(std::string_view bytes) {
    Segment s;
    s.raw = std::string(bytes);
    s.is_raw = true;
    return s;
}

PrintStructure::PrintStructure(std::initializer_list<Segment> segments) {
    for (const Segment& seg : segments) {
        if (seg.is_raw) {
            // Raw bytes get no line end and no column check, and a form feed among them adds
            // nothing to lines_.
            image_ += seg.raw;
            continue;
        }
        const std::size_t start = image_.size();
        int end_column = 0;
        for (const At& at : seg.pieces) {
            // A piece at column 3 with width 5 ends at 7, so the next may start at 8 or later. The
            // test also turns away column 0, since end_column starts at 0, and it ensures that the
            // resize below pads the line and does not cut it.
            if (at.column <= end_column) {
                std::fprintf(stderr, "print structure: piece at column %d overlaps\n", at.column);
                std::abort();
            }
            const std::size_t offset = start + static_cast<std::size_t>(at.column - 1);
            image_.resize(offset, ' ');
            if (at.piece.kind == Piece::Kind::Literal) {
                image_ += at.piece.literal;
            } else {
                image_.append(static_cast<std::size_t>(at.piece.width), ' ');
                slots_.push_back({offset, at.piece});
                slots_.back().piece.literal.clear();
            }
            end_column = at.column + at.piece.width - 1;
        }
        image_ += "\r\n";
    }
    lines_ = static_cast<int>(std::count(image_.begin(), image_.end(), '\n'));
}

namespace {

// Cuts or pads the value to exactly width bytes, so a long one cannot run into the next piece.
void put(char* dest, int width, std::string_view value) {
    const std::size_t n = std::min(value.size(), static_cast<std::size_t>(width));
    std::memcpy(dest, value.data(), n);
    std::memset(dest + n, ' ', static_cast<std::size_t>(width) - n);
}

}  // namespace

void PrintStructure::fill_into(std::string& out, const Report& report) const {
    const std::size_t base = out.size();
    out += image_;
    // Taken after the append, which may move the buffer; nothing below makes out grow, so the
    // pointer holds for the whole loop.
    char* img = out.data() + base;
    for (const Slot& slot : slots_) {
        const Piece& p = slot.piece;
        char* dest = img + slot.offset;
        switch (p.kind) {
        case Piece::Kind::Text: {
            const std::size_t n = std::min(p.size, static_cast<std::size_t>(p.width));
            for (std::size_t i = 0; i < n; ++i) {
                // Without the unsigned cast, bytes from 128 up would count as negative where char
                // is signed and would print as blanks.
                const auto c = static_cast<unsigned char>(p.data[i]);
                dest[i] = c < 0x20 ? ' ' : p.data[i];
            }
            break;  // the rest of the width is blank in the image
        }
        case Piece::Kind::Number: put(dest, p.width, screen::format_number(*p.units, p.places, p.shape)); break;
        case Piece::Kind::ReportDate: put(dest, p.width, screen::format_date(report.date, 4)); break;
        case Piece::Kind::PageNumber:
            put(dest, p.width, screen::format_number(report.page_number(), 0, p.shape));
            break;
        case Piece::Kind::Literal: break;
        }
    }
}

}  // namespace reports
