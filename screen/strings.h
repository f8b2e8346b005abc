// Text helpers for building screen texts.
#pragma once

#include <string>
#include <string_view>

namespace screen {

// The text's non-blank part in the middle of width blanks; when the spare
// columns are odd, the extra blank goes to the right. A non-blank part
// longer than width keeps its first width characters.
std::string centre(std::string_view text, int width);
// The text without its trailing blanks.
std::string clip(std::string_view text);
// length characters from start (1-based); what lies beyond the text is left out.
std::string substring(std::string_view text, int start, int length);

}  // namespace screen
