#include "values/shown.h"

#include <cstdio>

namespace values {

std::size_t decode_utf8(std::string_view s, std::size_t i, char32_t& u) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t len;
    char32_t min;
    if (b < 0x80) { u = b; return 1; }
    if (b >= 0xC2 && b <= 0xDF) { u = b & 0x1F; len = 2; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { u = b & 0x0F; len = 3; min = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { u = b & 0x07; len = 4; min = 0x10000; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        u = (u << 6) | (c & 0x3F);
    }
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    return len;
}

std::string code_point(char32_t u) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(u));
    return buf;
}

std::size_t append_shown(std::string& out, std::string_view s, std::size_t i) {
    char32_t u;
    const std::size_t len = decode_utf8(s, i, u);
    if (len == 0) {
        out += "U+FFFD";
        return 1;
    }
    if (is_control(u)) out += code_point(u);
    else out.append(s.substr(i, len));
    return len;
}

std::string shown_whole(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) i += append_shown(out, s, i);
    return out;
}

}  // namespace values
