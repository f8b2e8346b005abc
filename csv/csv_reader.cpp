#include "csv/csv_reader.h"

#include <algorithm>
#include <cstdlib>

#include "values/utf8.h"

namespace csv {

namespace {

int no_space(unsigned char) { return 0; }

// libcsv grows the buffer of a field by a fixed step, so that a field of
// megabytes would be copied over and over; its buffer doubles instead. The
// room a buffer has is kept in front of it.
void* grow(void* buffer, std::size_t size) {
    std::size_t* head = buffer ? static_cast<std::size_t*>(buffer) - 1 : nullptr;
    if (head && *head >= size) return buffer;
    std::size_t room = std::max(size, head ? *head * 2 : size);
    auto* grown = static_cast<std::size_t*>(std::realloc(head, sizeof(std::size_t) + room));
    if (!grown) return nullptr;
    *grown = room;
    return grown + 1;
}

void release(void* buffer) {
    if (buffer) std::free(static_cast<std::size_t*>(buffer) - 1);
}

// Characters of a piece up to a byte offset, counting UTF-8 sequences once.
int characters(std::string_view s, std::size_t offset) {
    int n = 0;
    for (std::size_t i = 0; i < offset && i < s.size(); ++i)
        if (!values::utf8::is_continuation(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

}  // namespace

CsvReader::CsvReader(std::function<void(CsvRow&)> on_row) : on_row_(std::move(on_row)) {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        ok_ = false;
        error_ = {1, 1, "out of memory"};
        return;
    }
    parser_ready_ = true;
    csv_set_space_func(&parser_, no_space);
    csv_set_realloc_func(&parser_, grow);
    csv_set_free_func(&parser_, release);
}

CsvReader::~CsvReader() {
    if (parser_ready_) csv_free(&parser_);
}

void CsvReader::on_field(void* s, std::size_t len, void* data) {
    auto* r = static_cast<CsvReader*>(data);
    // The row's strings are kept from row to row, so that their room is too.
    if (r->used_ < r->row_.fields.size())
        r->row_.fields[r->used_].assign(static_cast<const char*>(s), len);
    else
        r->row_.fields.emplace_back(static_cast<const char*>(s), len);
    ++r->used_;
}

void CsvReader::on_row_end(int, void* data) {
    auto* r = static_cast<CsvReader*>(data);
    r->row_.fields.resize(r->used_);
    r->on_row_(r->row_);
    r->used_ = 0;
    r->row_open_ = false;
}

bool CsvReader::feed(std::string_view text) {
    if (!ok_) return false;
    if (!started_ && !text.empty()) {
        started_ = true;
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    }
    // Line by line, so that each row knows the line it starts on.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        const bool line_end = end < text.size();
        if (line_end) ++end;
        std::string_view part = text.substr(at, end - at);
        if (!row_open_ && part.find_first_not_of("\r\n") != std::string_view::npos) {
            row_open_ = true;
            row_.line = line_;
        }
        std::size_t done = csv_parse(&parser_, part.data(), part.size(), on_field, on_row_end, this);
        if (done != part.size()) {
            ok_ = false;
            if (csv_error(&parser_) == CSV_EPARSE) {
                // The parser stops at the character it could not take.
                error_ = {line_, column_base_ + characters(part, done) + 1,
                          "a quote stands where a field cannot have one (a field with quotes, commas or line "
                          "breaks is put in quotes, and a quote inside it is doubled)"};
            } else {
                error_ = {line_, 1, csv_strerror(csv_error(&parser_))};
            }
            return false;
        }
        if (line_end) {
            // The LF of a CR LF ends no further line.
            const bool lf_of_crlf = part == "\n" && after_cr_;
            if (!lf_of_crlf) ++line_;
            after_cr_ = part.back() == '\r';
            column_base_ = 0;
        } else {
            after_cr_ = false;
            column_base_ += characters(part, part.size());
        }
        at = end;
    }
    return true;
}

bool CsvReader::finish() {
    if (!ok_) return false;
    csv_fini(&parser_, on_field, on_row_end, this);
    if (csv_error(&parser_) != CSV_SUCCESS) {
        ok_ = false;
        error_ = {row_.line, 0, "a quoted field that starts in this row is never closed"};
    }
    return ok_;
}

}  // namespace csv
