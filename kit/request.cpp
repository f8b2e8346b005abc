/*
 * Defines the two shared globals; REQUEST starts as DONE, with no request pending.
 */
#include "kit/request.h"

std::int16_t REQUEST = kit::DONE;
values::Text<30> FORM_MESSAGE;
