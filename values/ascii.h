// Letter case the ASCII way: only a-z and A-Z change; every other byte,
// the code page's own letters too, stays as it is. Keys, the upper-case
// attribute of fields, the choice letters of windows and the names the
// companion commands read all use it.
#pragma once

#include <string>

namespace values {

constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

inline void to_upper(std::string& text) {
    for (char& c : text) c = to_upper(c);
}

}  // namespace values
