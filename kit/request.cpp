#include "kit/request.h"

std::int16_t REQUEST = kit::DONE;
records::Text<30> FORM_MESSAGE;
