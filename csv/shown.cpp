/*
 * Copies text character by character in displayable form; the limit is tested before each further
 * character, so exactly 60 characters get no "...".
 */
#include "csv/shown.h"

#include "values/shown.h"

namespace csv {

std::string shown(std::string_view text) {
    std::string out;
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        if (characters == SHOWN_CHARACTERS) {
            out += "...";
            break;
        }
        i += values::append_shown(out, text, i);
    }
    return out;
}

std::string quoted(std::string_view text) { return "\"" + shown(text) + "\""; }

}  // namespace csv
