#include "records/cp437.h"

#include "platform/cp437.h"

namespace records {

namespace {

// The code of a character read from a file: the display's code for it; a
// control character as itself; '?' for a character the code page lacks.
char from_char(char32_t u) {
    if (u < 0x80 && (u < 0x20 || u == 0x7F)) return static_cast<char>(u);
    if (auto code = platform::cp437::from_unicode(u)) return static_cast<char>(*code);
    return '?';
}

}  // namespace

// Code 0 is stored as itself (the low values of a cleared buffer); the
// display shows it as a blank.
char32_t cp437_char(unsigned char code) { return code == 0 ? 0 : platform::cp437::to_unicode(code); }

void cp437_to_utf8(const char* cp, std::size_t n, std::string& out) {
    for (std::size_t i = 0; i < n; ++i) {
        auto code = static_cast<unsigned char>(cp[i]);
        if (code >= 32 && code < 127) out.push_back(static_cast<char>(code));
        else if (code == 0) out.push_back('\0');
        else out += platform::cp437::to_utf8(code);
    }
}

void utf8_to_cp437(const unsigned char* s, std::size_t len, char* out, std::size_t width) {
    std::size_t n = 0, i = 0;
    while (i < len && n < width) {
        unsigned char b = s[i];
        if (b >= 32 && b < 127) {
            out[n++] = static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t u;
        std::size_t extra;
        if (b < 0x80) { u = b; extra = 0; }
        else if ((b & 0xE0) == 0xC0) { u = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { u = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { u = b & 0x07; extra = 3; }
        else { out[n++] = '?'; ++i; continue; }
        bool ok = i + extra < len;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            else u = (u << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) { out[n++] = '?'; ++i; continue; }
        out[n++] = from_char(u);
        i += extra + 1;
    }
    for (; n < width; ++n) out[n] = ' ';
}

}  // namespace records
