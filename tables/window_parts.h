// The window parts as the tables and forms name them: the kit's parts
// (kit/window_parts.h) with the tables' border, page-row and shadow colours.
#pragma once

#include "kit/window_parts.h"

namespace tables {

using kit::frame_line;
using kit::PAGE_ROWS;
using kit::SHADOW;
using kit::TABLE_BORDER;

}  // namespace tables
