/*
 * Defines the request code, 0 at start, and the shared form message.
 */
#include "tables/tables.h"

std::int16_t REQUEST = 0;
records::Text<30> FORM_MESSAGE;
