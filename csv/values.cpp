/*
 * Converts single cells between CSV text and the fixed-width fields of a record. The export
 * functions append to out, so a caller can build a row in one string. The import functions return
 * an empty string for success or a reason that reads on after the column's name. Both text imports
 * go through to_cp437(), after which one byte is one character and widths can be compared with
 * byte counts.
 */
#include "csv/values.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "csv/shown.h"
#include "records/cp437.h"
#include "values/ascii.h"
#include "values/shown.h"
#include "values/utf8.h"

namespace csv {

namespace {

bool is_blank_char(char c) { return c == ' '; }

// Bytes from 0x80 up fail whether char is signed (below 0x20) or unsigned (above 0x7E).
bool printable_ascii(std::string_view s) {
    for (char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank_char(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank_char(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Takes plain ASCII byte by byte and decodes the rest. On a refusal out holds the part converted
// so far and is not to be used.
std::string to_cp437(std::string_view cell, bool line_breaks, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < cell.size();) {
        auto b = static_cast<unsigned char>(cell[i]);
        if (b >= 0x20 && b < 0x7F) {  // the same code in code page 437
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const values::utf8::Step step = values::utf8::decode(cell, i);
        if (step.found != values::utf8::Found::Character) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "is not UTF-8 text (byte 0x%02X; save the sheet as CSV in UTF-8)",
                          static_cast<unsigned>(static_cast<unsigned char>(cell[i])));
            return buf;
        }
        const char32_t u = step.u;
        const std::size_t len = step.length;
        // This has to come before the control character test, which would refuse both line breaks.
        // CR LF is taken as two bytes but gives one '\n'.
        if (line_breaks && (u == '\n' || u == '\r')) {
            out.push_back('\n');
            i += u == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (values::is_control(u)) return "holds a control character (" + values::code_point(u) + ")";
        char code;
        records::utf8_to_cp437(reinterpret_cast<const unsigned char*>(cell.data() + i), len, &code, 1);
        // The code is turned back into a character and compared with u, so a character without an
        // exact code is refused instead of being replaced by a lookalike.
        if (records::cp437_char(static_cast<unsigned char>(code)) != u)
            return "holds " + quoted(cell.substr(i, len)) + " (" + values::code_point(u) +
                   "), which code page 437 does not have";
        out.push_back(code);
        i += len;
    }
    return "";
}

// Drops trailing blanks and NULs, so a field never filled exports as nothing. A NUL further inside
// becomes a blank and keeps the later characters in place.
void export_text(const char* cp437, int width, std::string& out) {
    int n = width;
    while (n > 0 && (cp437[n - 1] == ' ' || cp437[n - 1] == '\0')) --n;
    for (int i = 0; i < n; ++i) {
        char c = cp437[i] == '\0' ? ' ' : cp437[i];  // low values show as blanks
        records::cp437_to_utf8(&c, 1, out);
    }
}

void export_number(std::int64_t units, int places, std::string& out) {
    // The magnitude is taken in unsigned arithmetic because negating the lowest 64-bit value would
    // overflow.
    std::uint64_t mag = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::uint64_t scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    // The sign is written apart from the digits, since -5 with two places has a whole part of 0
    // and would lose it: the result is -0.05.
    if (units < 0) out.push_back('-');
    out += std::to_string(mag / scale);
    if (places > 0) {
        std::string frac = std::to_string(mag % scale);
        out.push_back('.');
        // Restores the zeros that to_string() leaves out: 12305 with two places has the remainder
        // 5 and gives 123.05.
        out.append(static_cast<std::size_t>(places) - frac.size(), '0');
        out += frac;
    }
}

// Blank rows at the end are dropped, but those between filled rows stay as empty lines, so each
// row keeps its place.
void export_notes(const char* cp437, std::string& out) {
    int last = NOTES_ROWS;
    auto row_blank = [&](int r) {
        for (int i = 0; i < NOTES_ROW; ++i) {
            char c = cp437[r * NOTES_ROW + i];
            if (c != ' ' && c != '\0') return false;
        }
        return true;
    };
    while (last > 0 && row_blank(last - 1)) --last;
    for (int r = 0; r < last; ++r) {
        if (r) out.push_back('\n');
        export_text(cp437 + r * NOTES_ROW, NOTES_ROW, out);
    }
}

// Writes exactly the field's width to out, padded with blanks, and leaves out untouched when the
// cell is refused.
std::string import_text(std::string_view cell, const Column& col, char* out) {
    std::string cp;
    std::string_view text = cell;
    if (!printable_ascii(cell)) {  // printable ASCII is its own code page 437
        if (std::string reason = to_cp437(cell, false, cp); !reason.empty()) return reason;
        text = cp;
    }
    // v points into cell or cp, so both must live until the copy below is done.
    std::string_view v = trim(text);
    if (col.required && v.empty()) return "is required";
    auto width = static_cast<std::size_t>(col.field->width);
    if (v.size() > width) return quoted(trim(cell)) + " is longer than " + std::to_string(width) + " characters";
    for (std::size_t i = 0; i < width; ++i) {
        char c = i < v.size() ? v[i] : ' ';
        out[i] = col.upper ? values::to_upper(c) : c;
    }
    return "";
}

// Works on digits alone, without floating point, so cents are exact. "-$1,234.5" with two places
// runs through sign, dollar, whole "1,234" and fraction "5" to -123450.
std::string import_number(std::string_view cell, const Column& col, std::int64_t& units) {
    std::string_view v = trim(cell);
    units = 0;
    if (v.empty()) return col.required ? "is required (not zero)" : "";
    const int places = col.field->places;
    std::string_view s = v;
    bool negative = false;
    if (s.front() == '-' || s.front() == '+') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (col.money && !s.empty() && s.front() == '$') s.remove_prefix(1);
    std::string_view whole = s.substr(0, s.find('.'));
    std::string_view frac = whole.size() < s.size() ? s.substr(whole.size() + 1) : std::string_view();
    bool has_point = whole.size() < s.size();
    auto not_number = [&] { return quoted(v) + " is not a number"; };
    // Refuses a lone sign, "$" or "."; one side of the point may be missing, so ".5" and "5." pass
    // for a field with decimals.
    if (whole.empty() && frac.empty()) return not_number();
    // Digits, with commas only as thousands separators: 1,234,567.
    std::string digits;
    std::size_t group = 0, groups = 0;
    for (char c : whole) {
        if (c == ',') {
            // The first group has one to three digits and each later one exactly three. In "12,34"
            // the comma is accepted, but the last group of two fails the test after the loop.
            if ((groups == 0 && (group == 0 || group > 3)) || (groups > 0 && group != 3)) return not_number();
            ++groups;
            group = 0;
            continue;
        }
        if (c < '0' || c > '9') return not_number();
        digits.push_back(c);
        ++group;
    }
    if (groups > 0 && group != 3) return not_number();
    for (char c : frac)
        if (c < '0' || c > '9') return not_number();
    if (has_point && places == 0) return quoted(v) + " is not a whole number";
    if (frac.size() > static_cast<std::size_t>(places))
        return quoted(v) + " has more than " + std::to_string(places) + " digits after the point";
    // Leading zeros do not count towards the limit: "007" has one significant digit. The limit
    // also bounds how far n can grow below.
    std::size_t lead = digits.find_first_not_of('0');
    std::size_t significant = lead == std::string::npos ? 0 : digits.size() - lead;
    if (significant > static_cast<std::size_t>(col.whole_digits))
        return quoted(v) + " has more than " + std::to_string(col.whole_digits) + " digits" +
               (places ? " before the point" : "");
    std::int64_t n = 0;
    for (std::size_t i = lead == std::string::npos ? digits.size() : lead; i < digits.size(); ++i)
        n = n * 10 + (digits[i] - '0');
    // Missing decimals count as zeros: "12.5" with two places goes 12, 125, 1250.
    for (int p = 0; p < places; ++p)
        n = n * 10 + (static_cast<std::size_t>(p) < frac.size() ? frac[static_cast<std::size_t>(p)] - '0' : 0);
    units = negative ? -n : n;
    // Tested on the value, so "0.00" is refused like an empty cell in a required column.
    if (col.required && units == 0) return "is required (not zero)";
    return "";
}

// Splits the text into rows first and writes out only once they are known to fit. The rows are
// views into cp.
std::string import_notes(std::string_view cell, char* out) {
    if (trim(cell).empty()) {
        std::memset(out, ' ', NOTES_ROWS * NOTES_ROW);
        return "";
    }
    std::string cp;
    if (std::string reason = to_cp437(cell, true, cp); !reason.empty()) return reason;
    std::vector<std::string_view> rows;
    std::string_view rest = cp;
    for (;;) {
        std::size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        // A line longer than a row wraps at its last blank that fits.
        while (line.size() > static_cast<std::size_t>(NOTES_ROW)) {
            // The search includes the position just past a full row, so a blank there lets the row
            // be filled completely.
            std::size_t cut = line.rfind(' ', NOTES_ROW);
            std::size_t end = cut, next = cut;
            // A cut at 0 would give an empty row, so it is treated like a line without a blank.
            // Otherwise the blanks around the cut go, and the next row starts with a word.
            if (cut == std::string_view::npos || cut == 0) {
                end = next = NOTES_ROW;  // a word as long as a row is cut
            } else {
                while (end > 0 && line[end - 1] == ' ') --end;
                while (next < line.size() && line[next] == ' ') ++next;
            }
            rows.push_back(line.substr(0, end));
            line.remove_prefix(next);
        }
        rows.push_back(line);
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    if (rows.size() > static_cast<std::size_t>(NOTES_ROWS))
        return "are longer than " + std::to_string(NOTES_ROWS) + " lines of " + std::to_string(NOTES_ROW) +
               " characters";
    for (int r = 0; r < NOTES_ROWS; ++r) {
        // Rows that the text does not reach are filled with blanks, overwriting any earlier notes.
        std::string_view row =
            static_cast<std::size_t>(r) < rows.size() ? rows[static_cast<std::size_t>(r)] : std::string_view();
        for (int i = 0; i < NOTES_ROW; ++i)
            out[r * NOTES_ROW + i] = static_cast<std::size_t>(i) < row.size() ? row[static_cast<std::size_t>(i)] : ' ';
    }
    return "";
}

}  // namespace csv
