/*
 * Decodes by taking the length and first bits from the lead byte, gathering six bits from each
 * continuation byte, and only then judging the value; append() splits a value the opposite way.
 */
#include "values/utf8.h"

namespace values::utf8 {

Step decode(std::string_view s, std::size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    if (b < 0x80) return {Found::Character, 1, b};
    std::size_t n;
    char32_t u;
    if ((b & 0xE0) == 0xC0) {
        n = 2;
        u = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        u = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        u = b & 0x07;
    } else
        return {Found::NotLead, 1, 0};
    for (std::size_t k = 1; k < n; ++k) {
        // The end of the text is tested before the byte is read; k is then the number of bytes
        // already accepted.
        if (at + k >= s.size()) return {Found::Cut, k, 0};
        const auto c = static_cast<unsigned char>(s[at + k]);
        if (!is_continuation(c)) return {Found::Broken, k, 0};
        u = (u << 6) | (c & 0x3F);
    }
    // Smallest value that needs n bytes, indexed by n; entries 0 and 1 are not used. C1 81 makes
    // 0x41, below 0x80, so it is Overlong.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (u < least[n]) return {Found::Overlong, n, u};
    if (u >= 0xD800 && u <= 0xDFFF) return {Found::Surrogate, n, u};
    if (u > 0x10FFFF) return {Found::TooLarge, n, u};
    return {Found::Character, n, u};
}

void append(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace values::utf8
