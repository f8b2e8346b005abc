#include "platform/cp437.h"
#include "screen/window.h"

namespace screen {

std::string Chars::from_utf8(std::u8string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        char32_t u = 0;
        if (b < 0x80) len = 1, u = b;
        else if ((b & 0xE0) == 0xC0) len = 2, u = b & 0x1F;
        else if ((b & 0xF0) == 0xE0) len = 3, u = b & 0x0F;
        else if ((b & 0xF8) == 0xF0) len = 4, u = b & 0x07;
        bool ok = len > 0 && i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            ok = (cb & 0xC0) == 0x80;
            u = (u << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        i += len;
        if (u == 0) {
            out += '\0';  // the see-through code
            continue;
        }
        auto code = platform::cp437::from_unicode(u);
        out += code ? static_cast<char>(*code) : '?';
    }
    return out;
}

}  // namespace screen
