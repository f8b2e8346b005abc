/*
 * Walks a text one step at a time with utf8::decode() and copies well-formed characters through,
 * while control characters and malformed bytes become visible ASCII notation.
 */
#include "values/shown.h"

#include <cstdio>

#include "values/utf8.h"

namespace values {

std::string code_point(char32_t u) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(u));
    return buf;
}

std::size_t append_shown(std::string& out, std::string_view s, std::size_t i) {
    const utf8::Step step = utf8::decode(s, i);
    if (step.found != utf8::Found::Character) {
        out += "U+FFFD";
        // Not step.length: the bytes after a bad one are decoded afresh.
        return 1;
    }
    if (is_control(step.u))
        out += code_point(step.u);
    else
        out.append(s.substr(i, step.length));
    return step.length;
}

std::string shown_whole(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) i += append_shown(out, s, i);
    return out;
}

}  // namespace values
