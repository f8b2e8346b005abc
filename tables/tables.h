// The lookup tables and their entry forms, and the globals through which
// tables, forms and pick lists talk.
#pragma once

#include "kit/procedures.h"
#include "kit/request.h"
