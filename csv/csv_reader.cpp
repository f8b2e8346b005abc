#include "csv/csv_reader.h"

#include <csv.h>

namespace csv {

namespace {

struct State {
    const std::function<void(CsvRow&)>* on_row;
    CsvRow row;
    bool row_open = false;
};

void on_field(void* s, std::size_t len, void* data) {
    auto* st = static_cast<State*>(data);
    st->row.fields.emplace_back(static_cast<const char*>(s), len);
}

void on_row_end(int, void* data) {
    auto* st = static_cast<State*>(data);
    (*st->on_row)(st->row);
    st->row.fields.clear();
    st->row_open = false;
}

int no_space(unsigned char) { return 0; }

// Characters of a line up to a byte offset, counting UTF-8 sequences once.
int column_at(std::string_view line, std::size_t offset) {
    int col = 1;
    for (std::size_t i = 0; i < offset && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
    return col;
}

}  // namespace

bool read_csv(std::string_view text, const std::function<void(CsvRow&)>& on_row, CsvSyntaxError& error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    csv_parser p;
    if (csv_init(&p, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        error = {1, 1, "out of memory"};
        return false;
    }
    csv_set_space_func(&p, no_space);
    State st{&on_row, {}, false};
    int line = 1;
    bool ok = true;
    // Line by line, so that each row knows the line it starts on.
    for (std::size_t at = 0; at < text.size() && ok; ++line) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') end += 2;
        else end += 1;
        std::string_view chunk = text.substr(at, end - at);
        bool empty_line = chunk.find_first_not_of("\r\n") == std::string_view::npos;
        if (!st.row_open && !empty_line) {
            st.row_open = true;
            st.row.line = line;
        }
        std::size_t done = csv_parse(&p, chunk.data(), chunk.size(), on_field, on_row_end, &st);
        if (done != chunk.size()) {
            ok = false;
            if (csv_error(&p) == CSV_EPARSE) {
                // The parser stops at the character it could not take.
                error = {line, column_at(chunk, done),
                         "a quote stands where a field cannot have one (a field with quotes, commas or line "
                         "breaks is put in quotes, and a quote inside it is doubled)"};
            } else {
                error = {line, 1, csv_strerror(csv_error(&p))};
            }
        }
        at = end;
    }
    if (ok) csv_fini(&p, on_field, on_row_end, &st);
    if (ok && csv_error(&p) != CSV_SUCCESS) {
        ok = false;
        error = {st.row.line, 0, "a quoted field that starts in this row is never closed"};
    }
    csv_free(&p);
    return ok;
}

}  // namespace csv
