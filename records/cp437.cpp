#include "records/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace records {

namespace {

constexpr char32_t low_glyphs[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t high_glyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

struct Tables {
    std::array<std::string, 256> utf8;                        // code -> UTF-8
    std::array<std::pair<char32_t, unsigned char>, 256> back; // sorted by character

    Tables() {
        for (int code = 0; code < 256; ++code) {
            char32_t u = cp437_char(static_cast<unsigned char>(code));
            std::string& s = utf8[code];
            if (u < 0x80) {
                s.push_back(static_cast<char>(u));
            } else if (u < 0x800) {
                s.push_back(static_cast<char>(0xC0 | (u >> 6)));
                s.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            } else {
                s.push_back(static_cast<char>(0xE0 | (u >> 12)));
                s.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
                s.push_back(static_cast<char>(0x80 | (u & 0x3F)));
            }
            back[code] = {u, static_cast<unsigned char>(code)};
        }
        std::sort(back.begin(), back.end());
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

char from_char(char32_t u) {
    if (u < 0x80 && u != 0x7F && (u >= 0x20 || u == 0)) return static_cast<char>(u);
    const auto& back = tables().back;
    auto it = std::lower_bound(back.begin(), back.end(), std::pair<char32_t, unsigned char>{u, 0});
    if (it != back.end() && it->first == u) return static_cast<char>(it->second);
    if (u < 0x80) return static_cast<char>(u);
    return '?';
}

}  // namespace

char32_t cp437_char(unsigned char code) {
    if (code < 32) return low_glyphs[code];
    if (code == 127) return 0x2302;
    if (code < 128) return code;
    return high_glyphs[code - 128];
}

void cp437_to_utf8(const char* cp, std::size_t n, std::string& out) {
    const auto& utf8 = tables().utf8;
    for (std::size_t i = 0; i < n; ++i) {
        auto code = static_cast<unsigned char>(cp[i]);
        if (code >= 32 && code < 127) out.push_back(static_cast<char>(code));
        else out += utf8[code];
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
