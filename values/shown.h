// Text from outside (a CSV file, a command line, a file name) as a message
// shows it: every companion command and the program's own command line use
// these, so that nothing the user's terminal would act on reaches it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace values {

// Below U+0020, U+007F, and the C1 controls U+0080-U+009F.
inline bool is_control(char32_t u) { return u < 0x20 || (u >= 0x7F && u <= 0x9F); }

// "U+001B".
std::string code_point(char32_t u);

// Appends the character at s[i] as a message shows it: a control character
// as its code point (U+001B), a byte that is not UTF-8 as U+FFFD, any
// other character as it is. Answers how many bytes of s it took (at least 1).
std::size_t append_shown(std::string& out, std::string_view s, std::size_t i);

// The whole text, each character as append_shown() shows it.
std::string shown_whole(std::string_view s);

}  // namespace values
