/*
 * Turns integers, texts and dates into strings of a fixed width, so that a field can be
 * overwritten in place. Numbers are rounded to the shape's decimals, split into sign and unsigned
 * magnitude, and then laid into a copy of the pattern. Working on magnitudes makes negative values
 * round like positive ones and keeps the lowest int64 value usable. What can't be shown in a
 * number shape becomes asterisks of the same width.
 */
#include "screen/format.h"

#include <array>
#include <cstdio>
#include <limits>

namespace screen {

namespace {

constexpr int MAX_POW10 = 19;  // 10^19 is the largest power of ten in 64 unsigned bits

// n must not exceed MAX_POW10, or the product wraps; the callers test this first.
std::uint64_t pow10(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Subtracting in unsigned arithmetic also works for the lowest int64, whose negation doesn't fit
// the signed type.
std::uint64_t magnitude(std::int64_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Saturates at the int64 range.
std::int64_t with_sign(std::uint64_t mag, bool negative) {
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (!negative) return mag > max ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(mag);
    // A magnitude of exactly 2^63 also comes here, and for it the minimum is the exact result, not
    // a saturated one.
    if (mag > max) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(mag);
}

bool is_slot(char c) { return c == '#' || c == '0'; }

constexpr std::array<const char*, 12> MONTHS = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};

}  // namespace

int NumberShape::decimals() const {
    auto point = pattern.find('.');
    if (point == std::string_view::npos) return 0;
    int n = 0;
    for (char c : pattern.substr(point + 1)) n += is_slot(c);
    return n;
}

// Without a point, find gives npos and substr takes the whole pattern. "##,##0.00" has 5 integer
// slots.
int NumberShape::int_slots() const {
    int n = 0;
    for (char c : pattern.substr(0, pattern.find('.'))) n += is_slot(c);
    return n;
}

std::string format_string(std::string_view value, int n) {
    // Tested before the casts, where a negative n would become a huge size.
    if (n <= 0) return {};
    std::string out(value.substr(0, static_cast<std::size_t>(n)));
    out.resize(static_cast<std::size_t>(n), ' ');
    return out;
}

std::int64_t round_half_up(std::int64_t units, int places, int to_places) {
    bool negative = units < 0;
    std::uint64_t mag = magnitude(units);
    if (to_places >= places) {
        int up = to_places - places;
        // Zero stays zero however far it is scaled, so it must leave before the saturating cases.
        if (mag == 0) return 0;
        if (up > MAX_POW10) return with_sign(std::numeric_limits<std::uint64_t>::max(), negative);
        std::uint64_t scaled;
        if (__builtin_mul_overflow(mag, pow10(up), &scaled))
            return with_sign(std::numeric_limits<std::uint64_t>::max(), negative);
        return with_sign(scaled, negative);
    }
    int down = places - to_places;
    // The divisor would be at least 10^20, more than twice any int64 magnitude, so the result
    // rounds to 0.
    if (down > MAX_POW10) return 0;
    std::uint64_t div = pow10(down);
    std::uint64_t q = mag / div;
    std::uint64_t rem = mag % div;
    // From 2 places to 1, 1255 gives q 125 and rem 5; 5 >= 10 - 5, so the result is 126.
    if (rem >= div - rem) ++q;  // rem * 2 >= div without overflow
    return with_sign(q, negative);
}

// Example: -123456 with 2 places in "##,##0.00" splits into "1234" and 56, fills to " 1,234.56",
// and the sign takes the leading blank: "-1,234.56".
std::string format_number(std::int64_t units, int places, NumberShape shape) {
    const int width = shape.width();
    const int decimals = shape.decimals();
    const std::string stars(static_cast<std::size_t>(width), '*');

    // Rounding comes before the sign test, so -0.004 shown with two decimals is a plain zero
    // without '-'.
    std::int64_t rounded = round_half_up(units, places, decimals);
    bool negative = rounded < 0;
    std::uint64_t mag = magnitude(rounded);
    if (decimals > MAX_POW10) return stars;
    std::uint64_t unit = pow10(decimals);
    std::string int_digits = std::to_string(mag / unit);
    std::uint64_t frac = mag % unit;
    if (static_cast<int>(int_digits.size()) > shape.int_slots()) return stars;

    std::string out(shape.pattern);
    auto point = shape.pattern.find('.');
    int int_end = point == std::string_view::npos ? width : static_cast<int>(point);

    // Integer slots from the units slot leftwards.
    int next = static_cast<int>(int_digits.size()) - 1;
    for (int i = int_end - 1; i >= 0; --i) {
        if (!is_slot(out[static_cast<std::size_t>(i)])) continue;
        char& c = out[static_cast<std::size_t>(i)];
        if (next >= 0) {
            c = int_digits[static_cast<std::size_t>(next--)];
        } else {
            // Slots left over once the digits run out: '0' keeps its zero, '#' goes blank.
            c = c == '0' ? '0' : ' ';
        }
    }
    // A separator shows only with a digit to its left.
    bool digit_seen = false;
    // Runs after the slots are filled, since it must see the final digits; zeros from '0' slots
    // count as digits too.
    for (int i = 0; i < int_end; ++i) {
        char& c = out[static_cast<std::size_t>(i)];
        if (c >= '0' && c <= '9')
            digit_seen = true;
        else if (c == ',')
            c = digit_seen ? ',' : ' ';
    }
    // Decimal slots left to right.
    std::uint64_t place = unit;
    for (int i = int_end + 1; i < width; ++i) {
        char& c = out[static_cast<std::size_t>(i)];
        if (!is_slot(c)) continue;
        // With two decimals and frac 5, place goes 10, then 1, giving '0' and '5'.
        place /= 10;
        c = static_cast<char>('0' + (frac / place) % 10);
    }

    // The blank may also be a separator cleared above: -123 in "#,##0" shows as " -123". -12345.67
    // fills all of "##,##0.00" and gives asterisks.
    if (negative) {
        // The sign goes directly left of the first digit, in a slot that shows blank.
        auto first = out.find_first_not_of(' ');
        if (first == std::string::npos || first == 0 || out[first - 1] != ' ') return stars;
        out[first - 1] = '-';
    }
    return out;
}

std::string format_date(const platform::Date& date, int style) {
    char buf[64];
    if (style == 1) {
        // The second remainder brings a negative year into 0-99 as well.
        int year = ((date.year % 100) + 100) % 100;
        std::snprintf(buf, sizeof buf, "%2d/%02d/%02d", date.month % 100, date.day % 100, year);
        return format_string(buf, 8);
    }
    if (style == 4) {
        // Also protects the MONTHS lookup: a date with month 0 shows as 21 blanks.
        if (date.month < 1 || date.month > 12) return format_string("", 21);
        std::snprintf(buf, sizeof buf, "%s %d, %04d", MONTHS[static_cast<std::size_t>(date.month - 1)], date.day,
                      date.year);
        return format_string(buf, 21);
    }
    return {};
}

}  // namespace screen
