#include "records/cp437.h"

#include <string_view>

#include "values/cp437.h"
#include "values/utf8.h"

namespace records {

namespace {

// The code of a character read from a file: the display's code for it; a
// control character as itself; '?' for a character the code page lacks.
char from_char(char32_t u) {
    if (u < 0x80 && (u < 0x20 || u == 0x7F)) return static_cast<char>(u);
    if (auto code = values::cp437::from_unicode(u)) return static_cast<char>(*code);
    return '?';
}

}  // namespace

// Code 0 is stored as itself (the low values of a cleared buffer); the
// display shows it as a blank.
char32_t cp437_char(unsigned char code) { return code == 0 ? 0 : values::cp437::to_unicode(code); }

void cp437_to_utf8(const char* cp, std::size_t n, std::string& out) {
    for (std::size_t i = 0; i < n; ++i) {
        auto code = static_cast<unsigned char>(cp[i]);
        if (code >= 32 && code < 127)
            out.push_back(static_cast<char>(code));
        else if (code == 0)
            out.push_back('\0');
        else
            out += values::cp437::to_utf8(code);
    }
}

void utf8_to_cp437(const unsigned char* s, std::size_t len, char* out, std::size_t width) {
    const std::string_view text(reinterpret_cast<const char*>(s), len);
    std::size_t n = 0, i = 0;
    while (i < len && n < width) {
        unsigned char b = s[i];
        if (b >= 32 && b < 127) {
            out[n++] = static_cast<char>(b);
            ++i;
            continue;
        }
        const values::utf8::Step step = values::utf8::decode(text, i);
        if (step.whole()) {
            out[n++] = from_char(step.u);
            i += step.length;
        } else {
            out[n++] = '?';
            ++i;
        }
    }
    for (; n < width; ++n) out[n] = ' ';
}

}  // namespace records
