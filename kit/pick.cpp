#include "kit/pick.h"

#include "kit/request.h"

namespace kit {

bool pick(Procedure table) {
    const std::int16_t saved = REQUEST;
    REQUEST = PICK;
    table();
    const bool picked = REQUEST == DONE;
    REQUEST = saved;
    return picked;
}

}  // namespace kit
