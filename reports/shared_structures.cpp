/*
 * Defines the two shared structures, which hold only control characters.
 */
#include "reports/shared_structures.h"

namespace reports {

const PrintStructure BOTTOM_MARGIN{raw("\r\n\n\n\n\r")};
const PrintStructure CARRIAGE_RETURN{raw("\r")};

}  // namespace reports
