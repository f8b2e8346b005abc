/*
 * Decodes UTF-8 one character at a time and turns each into one code page 437 byte, so the result
 * has one byte per cell.
 */
#include "screen/window.h"
#include "values/cp437.h"
#include "values/utf8.h"

namespace screen {

std::string Chars::from_utf8(std::u8string_view s8) {
    const std::string_view s(reinterpret_cast<const char*>(s8.data()), s8.size());
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const values::utf8::Step step = values::utf8::decode(s, i);
        if (!step.whole()) {
            out += '?';
            // Skipping a single byte lets decoding pick up again at the next good character.
            ++i;
            continue;
        }
        i += step.length;
        if (step.u == 0) {
            out += '\0';  // the see-through code
            continue;
        }
        auto code = values::cp437::from_unicode(step.u);
        out += code ? static_cast<char>(*code) : '?';
    }
    return out;
}

}  // namespace screen
