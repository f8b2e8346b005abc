/*
 * Trims, centres and cuts texts, returning a new string each time.
 */
#include "screen/strings.h"

#include <algorithm>

namespace screen {

std::string centre(std::string_view text, int width) {
    if (width <= 0) return {};
    std::size_t first = text.find_first_not_of(' ');
    std::string_view core;
    if (first != std::string_view::npos) core = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Cutting first keeps the unsigned subtraction below from wrapping. Width 7 and "abcd" leave 3
    // spare columns: 1 goes left, 2 go right.
    core = core.substr(0, static_cast<std::size_t>(width));
    std::size_t left = (static_cast<std::size_t>(width) - core.size()) / 2;
    std::string out(static_cast<std::size_t>(width), ' ');
    std::copy(core.begin(), core.end(), out.begin() + static_cast<std::ptrdiff_t>(left));
    return out;
}

std::string clip(std::string_view text) {
    std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string substring(std::string_view text, int start, int length) {
    if (start < 1) {
        // Positions before the text use up length: start -1 with length 5 becomes start 1 with
        // length 3.
        length += start - 1;
        start = 1;
    }
    // A start past the end must stop here, as substr would throw; a length running past the end is
    // simply cut.
    if (length <= 0 || static_cast<std::size_t>(start) > text.size()) return {};
    return std::string(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

}  // namespace screen
