// Code page 437 <-> UTF-8 for the text columns of the record files.
//
// Every one of the 256 codes has its own Unicode character (the PC glyphs:
// smileys and arrows for 1-31, a house for 127, box drawing above 127;
// code 0 is U+0000), so a text survives the round trip unchanged. Reading
// is lenient: other characters below U+0080 keep their code, a character
// the code page lacks becomes '?'. A whole sequence keeps its character
// even in a form UTF-8 forbids (an overlong form: 0xC0 0x80 is code 0); a
// byte that begins no sequence, or a sequence cut off, becomes '?', and
// reading goes on at the next byte (values/utf8.h).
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
