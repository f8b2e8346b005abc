// Structures the reports share: the bottom margin that ends every roster
// page, and the lone carriage return (the tiny report's structure, the end
// of a roster).
#pragma once

#include "reports/print_structure.h"

namespace reports {

// One carriage return, four line feeds and a carriage return: the bottom
// margin of a roster page, no text.
extern const PrintStructure BOTTOM_MARGIN;
// A single carriage return: prints nothing, no line.
extern const PrintStructure CARRIAGE_RETURN;

}  // namespace reports
