// UTF-8, one character at a time.
//
// decode() tells what the bytes at a place are, well-formed or not; what a
// malformed sequence turns into is each reader's own rule (the record
// files' text columns and the window texts make it '?', the key decoder an
// unmapped key, a message U+FFFD). The shape of a sequence is read from its
// lead byte's bits alone: 0xC0-0xDF begin two bytes, 0xE0-0xEF three,
// 0xF0-0xF7 four, so 0xC0 0x80 is a whole (overlong) sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace values::utf8 {

enum class Found {
    Character,  // a well-formed character
    NotLead,    // s[at] begins no sequence: 0x80-0xBF (a stray continuation byte) or 0xF8-0xFF
    Cut,        // the text ends inside the sequence
    Broken,     // s[at + length] does not continue the sequence
    Overlong,   // a whole sequence longer than its character needs
    Surrogate,  // a whole sequence of U+D800-U+DFFF
    TooLarge,   // a whole sequence above U+10FFFF
};

struct Step {
    Found found;
    // Character and the whole-sequence defects: the sequence's bytes.
    // Cut: the bytes there are. Broken: the lead and the continuation bytes
    // before the one that fails. NotLead: 1.
    std::size_t length;
    char32_t u;  // what the bits make, when whole()

    // Every byte of the sequence is there: u holds what they make, which
    // is a character of its own only when found is Character.
    bool whole() const {
        return found == Found::Character || found == Found::Overlong || found == Found::Surrogate ||
               found == Found::TooLarge;
    }
};

// The sequence at s[at]; at must be inside s.
Step decode(std::string_view s, std::size_t at);

constexpr bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// b can begin a well-formed character: below 0x80, or 0xC2-0xF4.
constexpr bool can_begin(unsigned char b) { return b < 0x80 || (b >= 0xC2 && b <= 0xF4); }

// Appends u, at most U+10FFFF, as UTF-8.
void append(std::string& out, char32_t u);

}  // namespace values::utf8
