// Code page 437 <-> UTF-8 for the text columns of the record files.
//
// Every one of the 256 codes has its own Unicode character (the PC glyphs:
// smileys and arrows for 1-31, a house for 127, box drawing above 127;
// code 0 is U+0000), so a text survives the round trip unchanged. Reading
// is lenient: other characters below U+0080 keep their code, anything else
// (and malformed UTF-8) becomes '?'.
#pragma once

#include <cstddef>
#include <string>

namespace records {

// Appends the UTF-8 form of n code-page-437 bytes to out.
void cp437_to_utf8(const char* cp, std::size_t n, std::string& out);

// Decodes UTF-8 into at most width code-page-437 bytes at out, padding with
// blanks; characters beyond width are dropped.
void utf8_to_cp437(const unsigned char* s, std::size_t len, char* out, std::size_t width);

// The Unicode character of a code-page-437 code.
char32_t cp437_char(unsigned char code);

}  // namespace records
