// Stored texts written into the roster page, escaped for where they stand.
//
// Each appends the UTF-8 text s to out in a form that the HTML parser reads
// back as exactly s and never as markup:
//   append_text       element text: & < > as character references;
//   append_attribute  a double-quoted attribute value: & < > " ' as well;
//   append_json       a JSON string (quotes included) that may stand inside
//                     a <script> element: besides JSON's own escapes, < > &
//                     and U+2028, U+2029 are written as \u escapes, so that
//                     neither "</script" nor "<!--" can appear, and control
//                     characters as \u00XX.
// The texts come from the record files' code page 437 table and are well
// formed UTF-8; other bytes are copied as they are.
#pragma once

#include <string>
#include <string_view>

namespace html {

void append_text(std::string& out, std::string_view s);
void append_attribute(std::string& out, std::string_view s);
void append_json(std::string& out, std::string_view s);

}  // namespace html
