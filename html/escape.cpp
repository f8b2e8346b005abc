/*
 * Three appending functions share one scanning loop, append_escaped, and differ in the two
 * callables they hand it: one picks the bytes to replace, the other writes the replacement and
 * answers how many input bytes it covered. Text and attribute values share the replacer
 * reference(), while JSON brings its own and adds the quotes around the string.
 */
#include "html/escape.h"

namespace html {

namespace {

// Appends s to out, each character for which special() holds replaced by
// replace(c, s, i, out), which answers how many bytes it took; the runs
// between go in whole.
template <typename Special, typename Replace>
void append_escaped(std::string& out, std::string_view s, Special special, Replace replace) {
    // run is the first byte not yet copied: for a&b the loop copies a, writes the reference and
    // moves run to b, which the last append copies. replace must answer at least 1, or the loop
    // would not advance.
    std::size_t run = 0;
    for (std::size_t i = 0; i < s.size();) {
        // Unsigned, because as a signed char a UTF-8 byte from 0x80 up would be negative and pass
        // the c < 0x20 test of append_json.
        const auto c = static_cast<unsigned char>(s[i]);
        if (!special(c)) {
            ++i;
            continue;
        }
        out.append(s.data() + run, i - run);
        i += replace(c, s, i, out);
        run = i;
    }
    out.append(s.data() + run, s.size() - run);
}

bool markup(unsigned char c) { return c == '&' || c == '<' || c == '>'; }

std::size_t reference(unsigned char c, std::string_view, std::size_t, std::string& out) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    // Only the apostrophe gets here, as the two callers select no other byte without a case.
    default: out += "&#39;"; break;
    }
    return 1;
}

}  // namespace

void append_text(std::string& out, std::string_view s) { append_escaped(out, s, markup, reference); }

void append_attribute(std::string& out, std::string_view s) {
    append_escaped(
        out, s, [](unsigned char c) { return markup(c) || c == '"' || c == '\''; }, reference);
}

void append_json(std::string& out, std::string_view s) {
    static const char HEX[] = "0123456789abcdef";
    out.push_back('"');
    append_escaped(
        out, s,
        [](unsigned char c) { return c < 0x20 || c == 0x7F || c == '"' || c == '\\' || markup(c) || c == 0xE2; },
        [](unsigned char c, std::string_view t, std::size_t i, std::string& o) -> std::size_t {
            switch (c) {
            case '"': o += "\\\""; return 1;
            case '\\': o += "\\\\"; return 1;
            case '\n': o += "\\n"; return 1;
            case '\r': o += "\\r"; return 1;
            case '\t': o += "\\t"; return 1;
            case 0xE2:  // U+2028 and U+2029 end a line of script
                if (i + 2 < t.size() && t[i + 1] == '\x80' && (t[i + 2] == '\xA8' || t[i + 2] == '\xA9')) {
                    o += t[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
                    return 3;
                }
                // Another character that starts with 0xE2, such as the euro sign (E2 82 AC), keeps
                // this byte, and its other bytes are copied as ordinary ones.
                o.push_back(t[i]);
                return 1;
            default:
                o += "\\u00";
                o.push_back(HEX[c >> 4]);
                o.push_back(HEX[c & 15]);
                return 1;
            }
        });
    out.push_back('"');
}

}  // namespace html
