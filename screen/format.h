// Display formats: how a value shows in a field of the screen or a print image.
//
// A number shape is read left to right: '#' a digit slot blank until the
// number starts, '0' a digit slot that always shows a digit, ',' a thousands
// separator (shown only with a digit to its left), '.' the decimal point.
// Values come as integer units with a count of decimal places; they are
// rounded half up to the shape's decimals. A number with more integer digits
// than the shape has slots shows as the whole width of asterisks. A negative
// number shows a '-' directly left of its first digit, where the shape shows a
// blank; when no blank is left there it shows asterisks too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace screen {

struct NumberShape {
    std::string_view pattern;  // e.g. "##,##0.00"
    int width() const { return static_cast<int>(pattern.size()); }
    int decimals() const;   // digit slots after the point
    int int_slots() const;  // digit slots before the point
};

// The shapes CARLEDGER uses.
inline constexpr NumberShape SHAPE_3{"##0"};
inline constexpr NumberShape SHAPE_5{"#,##0"};
inline constexpr NumberShape SHAPE_6{"##,##0"};
inline constexpr NumberShape SHAPE_9{"##,##0.00"};
inline constexpr NumberShape SHAPE_10{"###,##0.00"};
inline constexpr NumberShape SHAPE_12{"#,###,##0.00"};
inline constexpr NumberShape SHAPE_ROAD{"###########0"};

// The value's first n characters, blank-padded.
std::string format_string(std::string_view value, int n);
// units / 10^places in the shape.
std::string format_number(std::int64_t units, int places, NumberShape shape);
// Style 1 (width 8): " 3/05/92"; style 4 (width 21): "March 5, 1992" padded.
// Other styles give an empty text.
std::string format_date(const platform::Date& date, int style);

// Round units with `places` decimals half up (away from zero) to `to_places`.
std::int64_t round_half_up(std::int64_t units, int places, int to_places);

}  // namespace screen
