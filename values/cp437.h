// Code page 437, the character set of every text the program keeps, shows
// and prints, and Unicode.
//
// Every one of the 256 codes has a printable Unicode form of one column: the
// PC glyphs stand for the control codes 1-31 and 127 (a smiling face, card
// suits, arrows, the house), so no stored byte can reach a terminal as a
// control code; code 0 shows as a blank (the record files store it as
// U+0000: records/cp437.h). from_unicode() is the inverse for the
// characters a keyboard types; it also takes a few look-alikes (Greek beta
// and mu for the German sharp s and the micro sign).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace values::cp437 {

// The Unicode character that shows code c.
char32_t to_unicode(std::uint8_t c);

// The code of Unicode character u, or nothing when code page 437 has no form
// of it. Space and the printable ASCII characters are themselves.
std::optional<std::uint8_t> from_unicode(char32_t u);

// to_unicode(c) as UTF-8 (one to three bytes).
std::string to_utf8(std::uint8_t c);

}  // namespace values::cp437
