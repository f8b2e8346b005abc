// Calling a lookup table as a pick list.
//
// pick(table) saves REQUEST, sets it to PICK, calls the table and puts
// REQUEST back. It returns true when the user picked a record: the table
// returned DONE and the picked record is in the lookup file's buffer. Esc or
// Ctrl+Esc in the table returns false with nothing picked. The overload with
// `to` and `from` also copies the picked value into `to` (exactly as stored)
// when a record was picked, and leaves `to` as it was otherwise.
#pragma once

#include <cstddef>

#include "values/text.h"

namespace kit {

using Procedure = void (*)();

bool pick(Procedure table);

template <std::size_t N>
bool pick(Procedure table, values::Text<N>& to, const values::Text<N>& from) {
    if (!pick(table)) return false;
    to = from;
    return true;
}

}  // namespace kit
