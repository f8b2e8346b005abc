// Field types of the record buffers: the value types Text<N> and
// Decimal<I, P>, under the record service's names.
#pragma once

#include "values/decimal.h"
#include "values/text.h"

namespace records {

using values::Decimal;
using values::Text;

}  // namespace records
