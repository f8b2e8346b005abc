// UTF-8 as the command reads it from a CSV file.
#pragma once

#include <string>
#include <string_view>

namespace csv {

// The length of the UTF-8 sequence at s[i] and its character in u; 0 when
// the bytes there are not well-formed UTF-8 (overlong forms, surrogates
// and values above U+10FFFF included).
std::size_t decode_utf8(std::string_view s, std::size_t i, char32_t& u);

// Below U+0020, U+007F, and the C1 controls U+0080-U+009F.
inline bool is_control(char32_t u) { return u < 0x20 || (u >= 0x7F && u <= 0x9F); }

// "U+001B".
std::string code_point(char32_t u);

}  // namespace csv
