// Small text operations shared by the text entry and text box editors.
// Positions are 0-based indexes into the edited text; a word is a run of
// characters other than blank.
#pragma once

#include <optional>
#include <string>

#include "screen/keys.h"
#include "values/ascii.h"

namespace screen::edit_text {

// The character a key types into a text: 1-255 as they are, keypad + and -
// as '+' and '-', Shift+Space as a blank; other keys type nothing.
inline std::optional<char> typed_char(int code) {
    if (code >= 1 && code <= 255) return static_cast<char>(code);
    if (code == keys::KP_PLUS) return '+';
    if (code == keys::KP_MINUS) return '-';
    if (code == keys::SHIFT_SPACE) return ' ';
    return std::nullopt;
}

// Only a-z become capitals.
using values::is_lower;
using values::is_upper;
using values::to_upper;

inline char toggle_case(char c) { return is_lower(c) ? values::to_upper(c) : values::to_lower(c); }

inline bool all_blank(const std::string& text, int from = 0) {
    return from >= static_cast<int>(text.size()) ||
           text.find_first_not_of(' ', static_cast<std::size_t>(from)) == std::string::npos;
}

// The start of the word before pos (the one pos is inside counts when pos is
// not at its start), or nothing.
inline std::optional<int> previous_word(const std::string& text, int pos) {
    int p = pos;
    while (p > 0 && text[static_cast<std::size_t>(p - 1)] == ' ') --p;
    if (p == 0) return std::nullopt;
    while (p > 0 && text[static_cast<std::size_t>(p - 1)] != ' ') --p;
    return p;
}

// The start of the word after the one at pos, or nothing.
inline std::optional<int> next_word(const std::string& text, int pos) {
    const int n = static_cast<int>(text.size());
    int p = pos;
    while (p < n && text[static_cast<std::size_t>(p)] != ' ') ++p;
    while (p < n && text[static_cast<std::size_t>(p)] == ' ') ++p;
    if (p >= n) return std::nullopt;
    return p;
}

}  // namespace screen::edit_text
