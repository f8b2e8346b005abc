// Text from outside (a CSV file, the command line) as it may appear in a
// message: control characters (below U+0020, U+007F and U+0080-U+009F)
// are written as U+001B and the like, bytes that are not UTF-8 as U+FFFD,
// and the text is cut after 60 characters with "..." to say so. Nothing
// the user's terminal would act on reaches it.
#pragma once

#include <string>
#include <string_view>

namespace csv {

inline constexpr int SHOWN_CHARACTERS = 60;

std::string shown(std::string_view text);

// shown() in double quotes.
std::string quoted(std::string_view text);

}  // namespace csv
