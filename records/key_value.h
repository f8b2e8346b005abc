// Key values as byte strings whose memcmp order is the key order.
//
// A text component contributes its width in code-page-437 bytes, a-z turned
// into capitals when the key has the upper-case attribute (no other byte
// changes), so blank padding sorts a shorter text first. A decimal
// component contributes the smallest count of big-endian bytes that holds
// its range, offset so that negative values come first. Components follow
// each other in key order; every value of a key has the same length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "records/layout.h"

namespace records {

// The key value of a record buffer (laid out as file f's records).
void encode_key(const FileDef& f, const KeyDef& k, const void* record, std::string& out);

// Key bytes of single components, for building key values from stored
// columns.
void encode_text_component(const char* text, int width, bool upper, std::string& out);
void encode_decimal_component(std::int64_t units, const FieldDef& field, std::string& out);

// True when the width bytes at a and b make the same text component of an
// upper-case key: equal but for the case of a-z.
bool same_key_text(const char* a, const char* b, std::size_t width);

}  // namespace records
