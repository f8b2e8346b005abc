#include "csv/shown.h"

#include "csv/utf8.h"

namespace csv {

std::string shown(std::string_view text) {
    std::string out;
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        if (characters == SHOWN_CHARACTERS) {
            out += "...";
            break;
        }
        char32_t u;
        std::size_t len = decode_utf8(text, i, u);
        if (len == 0) {
            out += "U+FFFD";
            ++i;
            continue;
        }
        if (is_control(u)) out += code_point(u);
        else out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

std::string quoted(std::string_view text) { return "\"" + shown(text) + "\""; }

}  // namespace csv
